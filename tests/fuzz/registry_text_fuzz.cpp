// Registry text through the parser, then written and parsed again: what the
// parser kept is written as a text that reads back without a problem, into the
// same text.

#include <string>
#include <vector>

#include "platform/registry/registry_text.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    platform::RegistryRoots roots;
    std::vector<std::string> problems;
    platform::parse_registry(bytes, &roots, &problems);
    for (const auto& root : roots) fuzz::expect(root != nullptr, "every root is there");
    const std::string text = platform::format_registry(roots);

    platform::RegistryRoots again;
    std::vector<std::string> again_problems;
    platform::parse_registry(text, &again, &again_problems);
    fuzz::expect(again_problems.empty(), "the written text reads back without a problem");
    fuzz::expect(platform::format_registry(again) == text,
                 "the text read back is written the same");
    return 0;
}
