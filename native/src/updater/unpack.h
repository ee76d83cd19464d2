// Unpacks a verified update package (a gzip-compressed tar) into an empty folder. Every member
// passes MemberCheck first; libarchive writes with its own guards against links and "..", and
// neither owners nor set-id bits are restored.
#pragma once

#include <expected>
#include <string>

#include "updater/members.h"

namespace updater {

// `folder` must exist, be empty and have no link in its path. Stops at the first refused member;
// what was written by then stays for the caller to remove.
std::expected<void, std::string> unpack(const std::string& package, const std::string& folder,
                                        const MemberLimits& limits);

}  // namespace updater
