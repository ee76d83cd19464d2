// The one way an export reaches its file: through the replacement of the file
// (lib/replace_file.h). A path that is not absolute is refused as the saves refuse one, and a path
// the kernel cannot take is answered in the kernel's words, before any file is made; a link is
// followed; a named pipe, a device, a socket or a folder is refused before anything is opened, so
// no export waits on one; the writer writes a temporary file beside the target, which takes the
// target's place only once it is whole. Whatever fails, an earlier file stays as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bridge/exchange.h"

namespace lib {

// Runs `write` on the temporary file's path and puts the file in place. A failure of the system
// (a missing folder, a name too long, a link loop, a folder, no space left) answers `failed`
// followed by the system's reason, "could not write the STEP file: <path>: No space left on
// device (os error 28)"; a refusal of the target answers "<path>: <why>"; any other failure of the
// writer answers the writer's own text.
occt::Done write_export(const std::string& path, std::string_view failed,
                        const std::function<occt::Done(const std::string& temp_path)>& write);

}  // namespace lib
