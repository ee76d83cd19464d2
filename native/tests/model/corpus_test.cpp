// The document reader's kept inputs (native/fuzz/corpus, which also seeds the fuzzer) against their
// manifest, native/tests/data/model/reader_corpus.tsv: each file reads to a document of so many
// features, or fails with exactly the message and position written there. A file without a line,
// a line without a file and any other answer all fail, so a change to a message or a position
// shows here as a diff that someone has to accept by hand (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "model/document_reader.h"

namespace model {
namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "message at line L column C", on one line
bool one_message(const std::string& text) {
    const std::size_t at = text.rfind(" at line ");
    if (at == std::string::npos || at == 0 || text.find('\n') != std::string::npos) return false;
    unsigned long line = 0, column = 0;
    char rest = 0;
    return std::sscanf(text.c_str() + at, " at line %lu column %lu%c", &line, &column, &rest) == 2 && line >= 1;
}

// What the manifest writes for a reading: "reads N features" or the message.
std::string outcome_of(const std::string& text) {
    auto doc = read_document(text);
    if (!doc) return doc.error();
    return "reads " + std::to_string(doc->features.size()) + " features";
}

// file name -> expected outcome; a malformed or repeated line is a failure of the manifest itself.
std::map<std::string, std::string> read_manifest() {
    std::map<std::string, std::string> manifest;
    std::istringstream in(file_text(PLOVEX_READER_MANIFEST));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
            ADD_FAILURE() << "manifest line " << number << " is not `file<TAB>outcome`: " << line;
            continue;
        }
        if (!manifest.emplace(line.substr(0, tab), line.substr(tab + 1)).second)
            ADD_FAILURE() << "manifest line " << number << " names " << line.substr(0, tab) << " again";
    }
    return manifest;
}

TEST(model_corpus, EveryKeptInputAnswersAsItsManifestLineSays) {
    const auto manifest = read_manifest();
    ASSERT_GT(manifest.size(), 10u) << "manifest not found or empty: " << PLOVEX_READER_MANIFEST;

    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(PLOVEX_FUZZ_CORPUS)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        seen.insert(name);
        const std::string outcome = outcome_of(file_text(entry.path()));
        if (!outcome.starts_with("reads ")) {
            EXPECT_TRUE(one_message(outcome)) << name << ": " << outcome;
        }
        const auto line = manifest.find(name);
        if (line == manifest.end()) {
            ADD_FAILURE() << name << " is not in the manifest; the reader answers:\n" << name << '\t' << outcome;
            continue;
        }
        EXPECT_EQ(outcome, line->second) << name;
    }
    for (const auto& [name, outcome] : manifest)
        EXPECT_TRUE(seen.contains(name)) << "the manifest names " << name << ", which is not in the corpus";
}

TEST(model_corpus, AllKindsInputHoldsEveryKindInOrder) {
    auto doc = read_document(file_text(std::filesystem::path(PLOVEX_FUZZ_CORPUS) / "all_kinds.json"));
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->features.size(), kind_count);
    for (std::size_t i = 0; i < kind_count; ++i) EXPECT_EQ(doc->features[i].kind.index(), i);
}

}  // namespace
}  // namespace model
