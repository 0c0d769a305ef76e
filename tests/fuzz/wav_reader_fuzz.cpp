// WAV bytes through the three readers (the coded kinds through their
// decoders), every piece pulled to the end, then once more after a seek into
// the middle; then the file is continued by the writer of each kind and read
// back, so that no size in a header misleads the append either.

#include "audio/codecs/decoder_adpcm.h"
#include "audio/codecs/decoder_gsm.h"
#include "audio/codecs/encoder_adpcm.h"
#include "audio/codecs/encoder_gsm.h"
#include "audio/wav/file_reader_wav.h"
#include "audio/wav/file_writer_wav.h"
#include "tests/fuzz/fuzz_file.h"

namespace {

// Pulls producer to its end twice, with a seek to the middle between; no
// input can give more pieces than it has bytes (each piece holds at least one
// frame or block, and a block decodes into at most a few pieces).
template <class R>
void play_twice(R& reader, Producer<AudioChunk>& producer, std::size_t size) {
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t chunks = 0;
        for (;;) {
            AudioChunk out;
            producer.get_data(out, 1000);
            if (out.empty())
                break;
            fuzz::check_bounded(++chunks, 16 * size + 16);
        }
        (void)reader.is_eof();
        (void)reader.length_seconds();
        (void)reader.position_seconds();
        reader.seek(reader.length() / 2);
    }
}

template <class R, class D, class C>
void decode_twice(const std::wstring& path, std::size_t size) {
    R reader(path);
    D decoder;
    connect<C>(&reader, &decoder);
    play_twice(reader, decoder, size);
    connect<C>(&reader, nullptr);
}

void read_all(const std::wstring& path, std::size_t size) {
    FileReaderPCM pcm(path);
    play_twice(pcm, pcm, size);
    decode_twice<FileReaderADPCM, DecoderADPCM, AdpcmChunk>(path, size);
    decode_twice<FileReaderGSM, DecoderGSM, GsmChunk>(path, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring path = fuzz::input_file(data, size);
    read_all(path, size);
    // A tenth of a second of silence in the file's own format, when it has one.
    {
        FileReaderPCM probe(path);
        AudioFormat format{probe.channels(), probe.bits(), probe.rate()};
        FileWriterPCM writer(path, true);
        SharedBuffer silence(800);
        silence.fill(0);
        writer.on_data(AudioChunk(silence, format));
    }
    {
        FileReaderADPCM probe(path);
        EncoderADPCM encoder;
        FileWriterADPCM writer(path, true);
        connect<AdpcmChunk>(&encoder, &writer);
        SharedBuffer silence(8192);
        silence.fill(0);
        encoder.on_data(AudioChunk(silence, AudioFormat{probe.channels(), 16, probe.rate()}));
        connect<AdpcmChunk>(&encoder, nullptr);
    }
    {
        EncoderGSM encoder;
        FileWriterGSM writer(path, true);
        connect<GsmChunk>(&encoder, &writer);
        SharedBuffer silence(1280);
        silence.fill(0);
        encoder.on_data(AudioChunk(silence, AudioFormat{1, 16, 8000}));
        connect<GsmChunk>(&encoder, nullptr);
    }
    read_all(path, size + 16384);
    return 0;
}
