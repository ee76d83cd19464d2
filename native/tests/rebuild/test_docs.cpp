// Replaying a test's kernel document.
#include "test_docs.h"

#include <gtest/gtest.h>

#include "lib/parse.h"

namespace rt {

rebuild::Model replay(const std::string& document) {
    auto parsed = lib::parse(document);
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error()) << "\n" << document;
    if (!parsed) return {};
    return rebuild::rebuild_depth(*parsed, 0);
}

}  // namespace rt
