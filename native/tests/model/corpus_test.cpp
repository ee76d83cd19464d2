// Every input kept in the fuzz corpus reads to a document or to exactly one message with its
// position, without crashing (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/document_reader.h"

namespace model {
namespace {

// "message at line L column C", on one line
bool one_message(const std::string& text) {
    const std::size_t at = text.rfind(" at line ");
    if (at == std::string::npos || at == 0 || text.find('\n') != std::string::npos) return false;
    unsigned long line = 0, column = 0;
    char rest = 0;
    return std::sscanf(text.c_str() + at, " at line %lu column %lu%c", &line, &column, &rest) == 2 && line >= 1;
}

TEST(model_corpus, EveryKeptInputReadsOrFailsWithOneMessage) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLOVEX_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        auto doc = read_document(s.str());
        const std::string name = entry.path().filename().string();
        if (name == "all_kinds.json" || name == "design_file.plovex" || name == "document_array_form.json") {
            ASSERT_TRUE(doc) << name << ": " << doc.error();
        }
        if (name == "all_kinds.json") {
            ASSERT_EQ(doc->features.size(), kind_count);
            for (std::size_t i = 0; i < kind_count; ++i) EXPECT_EQ(doc->features[i].kind.index(), i);
        }
        if (!doc) {
            EXPECT_TRUE(one_message(doc.error())) << entry.path() << ": " << doc.error();
        }
        ++count;
    }
    EXPECT_GT(count, 10u);
}

}  // namespace
}  // namespace model
