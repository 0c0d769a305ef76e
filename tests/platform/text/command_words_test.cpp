#include "platform/text/command_words.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandWords, SplitCommandKeepsQuotedBlanks) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"y z\"", {"xy z"}},
        {"\"\"", {""}},
        {"a;rm -rf", {"a;rm", "-rf"}},
        {"\"unclosed a b", {"unclosed a b"}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(platform::split_command(text), words) << text;
}

}  // namespace
