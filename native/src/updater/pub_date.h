// The release date of a manifest ("2026-12-20T09:05:07Z", RFC 3339) as the workbench receives it:
// "2026-12-20 9:05:07.0 +00:00:00" (hour without a leading zero, at least one fractional digit,
// the offset as signed hours:minutes:seconds).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace updater {

std::optional<std::string> date_text(std::string_view rfc3339);

}  // namespace updater
