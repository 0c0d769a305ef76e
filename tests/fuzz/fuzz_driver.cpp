// Runs a fuzz target without libFuzzer: every file of the seed corpus as it
// stands, then a fixed number of seeded mutations of them, so that a run is
// the same every time and short enough for the test command (under ASan and
// UBSan too). A crash, a sanitizer report or a hang of one input fails the test.
//
//   fuzz_NAME CORPUS_FOLDER [MUTATIONS [SEED]]
//
// The target is the libFuzzer entry point, LLVMFuzzerTestOneInput, so a Clang
// build can link the same target with -fsanitize=fuzzer for a long search.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// xorshift64*: small, seeded, the same on every host.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::size_t(next() % n); }
};

// One to four edits: bit flips, bytes set to edge values, a range cut out, a
// range repeated, the tail cut off.
std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> bytes, Random& random) {
    int edits = 1 + int(random.below(4));
    for (int e = 0; e < edits; ++e) {
        std::size_t n = bytes.size();
        switch (random.below(6)) {
            case 0:
                if (n)
                    bytes[random.below(n)] ^= std::uint8_t(1u << random.below(8));
                break;
            case 1:
                if (n) {
                    static const std::uint8_t edges[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
                    bytes[random.below(n)] = edges[random.below(sizeof edges)];
                }
                break;
            case 2:
                if (n) {
                    std::size_t at = random.below(n);
                    std::size_t len = 1 + random.below(std::min<std::size_t>(n - at, 512));
                    bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + len));
                }
                break;
            case 3:
                if (n) {
                    std::size_t at = random.below(n);
                    std::size_t len = 1 + random.below(std::min<std::size_t>(n - at, 512));
                    std::vector<std::uint8_t> piece(bytes.begin() + long(at),
                                                    bytes.begin() + long(at + len));
                    bytes.insert(bytes.begin() + long(random.below(n)), piece.begin(), piece.end());
                }
                break;
            case 4:
                bytes.resize(random.below(n + 1));
                break;
            default:
                if (n)
                    bytes[random.below(n)] = std::uint8_t(random.next());
                break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [MUTATIONS [SEED]]\n", argv[0]);
        return 2;
    }
    long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 200;
    Random random{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0x5eed};
    if (random.state == 0)
        random.state = 1;

    std::vector<std::vector<std::uint8_t>> corpus;
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file())
            names.push_back(entry.path());
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) corpus.push_back(read_file(name));
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz: no seed in %s\n", argv[1]);
        return 2;
    }
    // The empty input is always tried.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (const auto& seed : corpus) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    for (long i = 0; i < mutations; ++i) {
        std::vector<std::uint8_t> input = mutate(corpus[random.below(corpus.size())], random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz: %zu seeds and %ld mutations ran\n", corpus.size(), mutations);
    return 0;
}
