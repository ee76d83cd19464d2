// Exports through the replacement of their file: the checks, the writer on the temporary file and
// the commit, with the texts the export commands answer.
#include "lib/export_file.h"

#include "bridge/error.h"
#include "lib/replace_file.h"

namespace lib {

occt::Done write_export(const std::string& path, std::string_view failed,
                        const std::function<occt::Done(const std::string& temp_path)>& write) {
    if (auto usable = occt::cpath(path); !usable) return std::unexpected(usable.error());
    auto replacing = Replacement::begin(path);
    if (!replacing)
        return std::unexpected(replacing.error().os_error ? std::string(failed) : std::move(replacing.error().text));
    if (auto written = write(replacing->temp_path()); !written) return written;
    if (auto done = replacing->commit(); !done)
        return std::unexpected(done.error().os_error ? std::string(failed) : std::move(done.error().text));
    return {};
}

}  // namespace lib
