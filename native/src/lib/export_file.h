// The one way an export reaches its file: through the replacement of the file
// (lib/replace_file.h). A path the kernel cannot take is answered in the kernel's words before any
// file is made; a link is followed; a named pipe, a device, a socket or a folder is refused before
// anything is opened, so no export waits on one; the writer writes a temporary file beside the
// target, which takes the target's place only once it is whole. Whatever fails, an earlier file
// stays as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bridge/exchange.h"

namespace lib {

// Runs `write` on the temporary file's path and puts the file in place. A failure of the system
// (a missing folder, no permission, a full disk) answers `failed`, the writer's as its own text and
// a refusal of the target as "<path>: <why>".
occt::Done write_export(const std::string& path, std::string_view failed,
                        const std::function<occt::Done(const std::string& temp_path)>& write);

}  // namespace lib
