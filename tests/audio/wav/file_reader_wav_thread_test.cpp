#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "audio/wav/file_reader_wav.h"
#include "audio/wav/file_writer_wav.h"
#include "tests/audio/wav/wav_files.h"
#include "tests/support/temp_device.h"

namespace {

// The player thread pulls while the GUI thread seeks and asks for the position:
// every chunk stays whole frames or blocks of the file's own bytes (counting
// bytes, so a chunk's first byte tells where it was read), and the position
// never leaves 0 .. the length.
// position_step: 1 for the block readers, the frame for PCM.
template <class R, class T>
void pull_while_seeking(R& reader, s32 request, u32 unit, s32 position_step) {
    std::atomic<bool> done{false};
    std::atomic<int> bad_chunks{0};
    std::thread player([&] {
        for (int i = 0; i < 3000; ++i) {
            T chunk;
            reader.get_data(chunk, request);
            const u8* b = chunk.data.bytes();
            bool contiguous = chunk.data.size() % unit == 0;
            for (u32 k = 1; k < chunk.data.size(); ++k)
                contiguous = contiguous && b[k] == u8(b[k - 1] + 1);
            if (!contiguous)
                ++bad_chunks;
        }
        done = true;
    });
    int bad_positions = 0;
    for (int i = 0; !done && i < 100000; ++i) {
        reader.seek((i * 7919) % (reader.length() + 20) - 10);
        const s32 at = reader.position();
        if (at < 0 || at > reader.length() || at % position_step != 0)
            ++bad_positions;
        (void)reader.position_seconds();
        (void)reader.is_eof();
    }
    player.join();
    EXPECT_EQ(bad_chunks, 0);
    EXPECT_EQ(bad_positions, 0);
    EXPECT_TRUE(reader.is_open());
}

TEST(FileReaderWAVThreads, APullNeverMeetsASeekHalfWay) {
    test::TempDevice device;
    {
        FileWriterPCM w(L"\\My Documents\\p.wav", false);
        w.on_data(test::pcm_bytes(40000, AudioFormat{2, 16, 8000}));
    }
    {
        FileWriterADPCM w(L"\\My Documents\\a.wav", false);
        w.on_data(test::adpcm_blocks(60, 256));
    }
    {
        FileWriterGSM w(L"\\My Documents\\g.wav", false);
        w.on_data(test::gsm_blocks(50));
    }

    FileReaderPCM pcm(L"\\My Documents\\p.wav");
    ASSERT_TRUE(pcm.is_open());
    pull_while_seeking<FileReaderPCM, AudioChunk>(pcm, 37, 4, 4);
    FileReaderADPCM adpcm(L"\\My Documents\\a.wav");
    ASSERT_TRUE(adpcm.is_open());
    pull_while_seeking<FileReaderADPCM, AdpcmChunk>(adpcm, 3, 256, 1);
    FileReaderGSM gsm(L"\\My Documents\\g.wav");
    ASSERT_TRUE(gsm.is_open());
    pull_while_seeking<FileReaderGSM, GsmChunk>(gsm, 2, 65, 1);
}

}  // namespace
