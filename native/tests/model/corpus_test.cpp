// Every input kept in the fuzz corpus reads to a document or to exactly one message with its
// position, without crashing (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "model/document_reader.h"

namespace model {
namespace {

TEST(model_corpus, EveryKeptInputReadsOrFailsWithOneMessage) {
    const std::regex one_message("[^\n]+ at line [0-9]+ column [0-9]+");
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLOVEX_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        auto doc = read_document(s.str());
        if (!doc) {
            EXPECT_TRUE(std::regex_match(doc.error(), one_message)) << entry.path() << ": " << doc.error();
        }
        ++count;
    }
    EXPECT_GT(count, 10u);
}

}  // namespace
}  // namespace model
