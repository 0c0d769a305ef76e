// Ogg Vorbis bytes through the reader, pulled to the end, then again after a seek.

#include "audio/vorbis/file_reader_vorbis.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FileReaderVorbis reader(fuzz::input_file(data, size));
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t chunks = 0;
        for (;;) {
            AudioChunk out;
            reader.get_data(out, 4096);
            if (out.empty())
                break;
            // Vorbis packets hold at most 8192 samples; a run of one-sample
            // chunks would be a decoder looping.
            fuzz::check_bounded(++chunks, size * 8 + 1024);
        }
        reader.seek(reader.length() / 2);
    }
    return 0;
}
