// Preset dialog answers for the browser front end under test. Test scripts set
// PLOVEX_TEST_DIALOGS to a JSON object {"open": [...], "save": [...], "ask": [...]}; each dialog of
// a kind then takes the next answer of its list instead of asking anyone. The desktop program
// never reads it.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "lib/answer.h"
#include "platform/dialog_request.h"

namespace platform {

inline constexpr const char* dialog_presets_variable = "PLOVEX_TEST_DIALOGS";

class DialogPresets {
public:
    // A text that does not read makes every dialog answer the reading error.
    explicit DialogPresets(std::string_view json);
    // The next answer for a dialog of `kind` (its JSON text), or an error when none is left.
    lib::Answer next(DialogKind kind);

private:
    std::array<std::deque<std::string>, 3> answers_;
    std::string error_;
};

// The presets of the environment; nothing when the variable is not set. Main thread only.
DialogPresets* environment_dialog_presets();

}  // namespace platform
