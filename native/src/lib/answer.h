// One answer to one command call: a JSON value, raw bytes, null, or an error text.
#pragma once

#include <functional>
#include <string>

namespace lib {

struct Answer {
    enum class Form { Json, Bytes, Null, Error };
    Form form = Form::Null;
    // JSON text for Json, the bytes for Bytes, the error text for Error; empty for Null.
    std::string body;

    static Answer json(std::string text) { return {Form::Json, std::move(text)}; }
    static Answer bytes(std::string data) { return {Form::Bytes, std::move(data)}; }
    static Answer null() { return {Form::Null, {}}; }
    static Answer error(std::string text) { return {Form::Error, std::move(text)}; }
    bool ok() const { return form != Form::Error; }
};

// Delivers the answer of one call; called exactly once, on the main thread.
using Reply = std::function<void(Answer)>;

}  // namespace lib
