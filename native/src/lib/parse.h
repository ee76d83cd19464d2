// The service's document entry: every job that takes a kernel document reads it here.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "model/document.h"

namespace lib {

// The document, or "document error: " followed by the reader's message.
std::expected<model::Document, std::string> parse(std::string_view text);

}  // namespace lib
