// The untyped parts of the record layer: its messages.
#include "model/fields.h"

namespace model::fields {

std::string missing_message(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string duplicate_message(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string with_elements(std::string_view wanted, std::size_t count) {
    // A count of one takes the singular: with_elements("struct PlaneDef", 1) gives "struct
    // PlaneDef with 1 element", and 0 gives "0 elements".
    return std::string(wanted) + " with " + std::to_string(count) + (count == 1 ? " element" : " elements");
}

void throw_message(std::string message) { throw json::ReadError(std::move(message), 0, 0); }

}  // namespace model::fields
