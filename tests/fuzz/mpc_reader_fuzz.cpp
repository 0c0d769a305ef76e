// Musepack bytes through the reader, pulled to the end, then again after a seek.

#include "audio/mpc/file_reader_mpc.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FileReaderMPC reader(fuzz::input_file(data, size));
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t chunks = 0;
        for (;;) {
            AudioChunk out;
            reader.get_data(out, 4096);
            if (out.empty())
                break;
            // Each chunk is a whole frame of 1152 samples or what was left of one.
            fuzz::check_bounded(++chunks, std::size_t(reader.length()) / 1152 * 2 + 16);
        }
        reader.seek(reader.length() / 2);
    }
    return 0;
}
