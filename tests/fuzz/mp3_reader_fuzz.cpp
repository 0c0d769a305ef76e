// MP3 bytes through the reader and the decoder, every frame pulled to the end,
// then once more after a seek into the middle.

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FileReaderMP3 reader(fuzz::input_file(data, size));
    DecoderMP3 decoder;
    connect<Mp3Chunk>(&reader, &decoder);
    for (int pass = 0; pass < 2; ++pass) {
        // A frame is at least 24 bytes, so no file holds more frames than that.
        std::size_t chunks = 0;
        for (;;) {
            AudioChunk out;
            decoder.get_data(out, 1152);
            if (out.empty())
                break;
            fuzz::check_bounded(++chunks, size / 24 + 1);
        }
        decoder.reset();
        reader.seek(reader.length() / 2);
    }
    connect<Mp3Chunk>(&reader, nullptr);
    return 0;
}
