#include "audio/graph/audio_chunk.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioChunk, FramesFollowTheFormat) {
    struct Case {
        u32 bytes;
        s32 channels, bits;
        s32 frames;
    };
    const Case cases[] = {
        {0, 1, 16, 0},        // the empty chunk
        {6400, 1, 16, 3200},  // 16-bit mono
        {6400, 2, 16, 1600},  // 16-bit stereo
        {6400, 1, 8, 6400},   // 8-bit mono
        {6401, 2, 8, 3200},   // a trailing part frame is not counted
        {4, 1, 4, 4},         // 4 bits take a byte each
        {6400, 0, 16, 0},     // data without channels
        {6400, 1, 0, 0},      // data without bits
        {6400, -2, 16, 0},    // a format read from a bad file
        {6400, 2, 0x7fffffff, 0},
    };
    for (const Case& c : cases) {
        AudioChunk chunk(SharedBuffer(c.bytes), AudioFormat{c.channels, c.bits, 8000});
        EXPECT_EQ(chunk.frames(), c.frames)
            << c.bytes << " bytes, " << c.channels << " channels, " << c.bits << " bits";
    }
}

TEST(AudioChunk, EmptyValuesHaveNoFormat) {
    AudioChunk audio;
    EXPECT_TRUE(audio.empty());
    EXPECT_EQ(audio.format(), (AudioFormat{0, 0, 0}));
    AdpcmChunk adpcm;
    EXPECT_TRUE(adpcm.empty());
    EXPECT_EQ(adpcm.format(), (AudioFormat{0, 0, 0}));
    EXPECT_EQ(adpcm.block_align, 0);
    EXPECT_TRUE(GsmChunk().empty());
    Mp3Chunk mp3;
    EXPECT_TRUE(mp3.empty());
    EXPECT_EQ(mp3.length, 0);
}

TEST(AudioChunk, FormatsDifferInAnyField) {
    const AudioFormat base{1, 16, 22050};
    EXPECT_EQ(base, (AudioFormat{1, 16, 22050}));
    EXPECT_NE(base, (AudioFormat{2, 16, 22050}));
    EXPECT_NE(base, (AudioFormat{1, 8, 22050}));
    EXPECT_NE(base, (AudioFormat{1, 16, 44100}));
}

}  // namespace
