// Language-file bytes (either encoding) through the dictionary as the program
// reads them, then lookups of what was found.

#include <string>

#include "skin/language/dictionary.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Dictionary dict;
    if (!dict.reload(fuzz::input_file(data, size)))
        std::abort();
    // Every entry takes at least one byte of its key.
    fuzz::check_bounded(dict.table().size(), size);
    for (const auto& entry : dict.table()) {
        if (entry.first.empty() || &dict.translate(entry.first) != &entry.second)
            std::abort();
    }
    return 0;
}
