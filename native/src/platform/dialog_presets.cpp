/*
 * Parses a JSON object of answer lists into one queue per dialog kind and hands the answers out
 * first in, first out; a text that fails to read keeps the error, which every later request
 * answers instead.
 */
#include "platform/dialog_presets.h"

#include <cstdlib>
#include <memory>

#include "model/json_reader.h"

namespace platform {

DialogPresets::DialogPresets(std::string_view json) {
    using model::json::Reader;
    try {
        Reader r(json);
        r.begin_object("a map of dialog answers");
        std::string key;
        while (r.next_key(key)) {
            // Keys that name no dialog kind are skipped; a repeated kind appends to the same
            // queue.
            auto kind = dialog_kind(key);
            if (!kind) {
                r.skip_value();
                continue;
            }
            auto& list = answers_[static_cast<std::size_t>(*kind)];
            r.begin_array();
            while (r.next_element()) list.emplace_back(r.capture_value());
        }
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        error_ = std::string(dialog_presets_variable) + ": " + e.text();
    }
}

lib::Answer DialogPresets::next(DialogKind kind) {
    if (!error_.empty()) return lib::Answer::error(error_);
    auto& list = answers_[static_cast<std::size_t>(kind)];
    if (list.empty())
        return lib::Answer::error("no preset answer left for the " + std::string(dialog_name(kind)) + " dialog");
    // Each answer is the raw JSON text of one list element.
    std::string answer = std::move(list.front());
    list.pop_front();
    return lib::Answer::json(std::move(answer));
}

DialogPresets* environment_dialog_presets() {
    // Read once, on the first call; changing the variable afterwards has no effect.
    static std::unique_ptr<DialogPresets> presets = []() -> std::unique_ptr<DialogPresets> {
        const char* text = std::getenv(dialog_presets_variable);
        if (!text) return nullptr;
        return std::make_unique<DialogPresets>(text);
    }();
    return presets.get();
}

}  // namespace platform
