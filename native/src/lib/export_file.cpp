// Exports through the replacement of their file: the checks, the writer on the temporary file and
// the commit, with the texts the export commands answer.
#include "lib/export_file.h"

#include "bridge/error.h"
#include "lib/file_checks.h"
#include "lib/replace_file.h"

namespace lib {

namespace {

std::unexpected<std::string> failure(std::string_view failed, const WriteFailure& why) {
    if (!why.os_error) return std::unexpected(why.text);
    return std::unexpected(std::string(failed) + ": " + why.text);
}

}  // namespace

occt::Done write_export(const std::string& path, std::string_view failed,
                        const std::function<occt::Done(const std::string& temp_path)>& write) {
    if (auto refused = relative_path(path)) return std::unexpected(*refused);
    if (auto usable = occt::cpath(path); !usable) return std::unexpected(usable.error());
    auto replacing = Replacement::begin(path);
    if (!replacing) return failure(failed, replacing.error());
    if (auto written = write(replacing->temp_path()); !written) {
        // the kernel's own text for a file it could not write comes with the system's reason
        const int err = written.error() == failed ? occt::last_os_error() : 0;
        if (err) return failure(failed, WriteFailure{file_error(path, err), err});
        return written;
    }
    if (auto done = replacing->commit(); !done) return failure(failed, done.error());
    return {};
}

}  // namespace lib
