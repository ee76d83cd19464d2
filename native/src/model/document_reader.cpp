// Kernel document reader. (Provisional: checks the JSON text and the top-level shape only.)
#include "model/document_reader.h"

#include "model/json_reader.h"

namespace model {

std::expected<Document, std::string> read_document(std::string_view text) {
    try {
        json::Reader r(text);
        Document doc;
        bool have_features = false;
        r.begin_object("struct Document");
        std::string key;
        while (r.next_key(key)) {
            if (key == "features") {
                have_features = true;
                r.begin_array();
                while (r.next_element()) {
                    Feature f;
                    bool have_id = false;
                    r.begin_object("struct Feature");
                    std::string k;
                    while (r.next_key(k)) {
                        if (k == "id") { f.id = r.read_string(); have_id = true; }
                        else if (k == "suppressed") f.suppressed = r.read_bool();
                        else r.skip_value();
                    }
                    if (!have_id) r.fail("missing field `id`");
                    doc.features.push_back(std::move(f));
                }
            } else {
                r.skip_value();
            }
        }
        if (!have_features) r.fail("missing field `features`");
        r.expect_end();
        return doc;
    } catch (const json::ReadError& e) {
        return std::unexpected(e.text());
    }
}

}  // namespace model
