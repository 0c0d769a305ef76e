#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "audio/mp3/file_reader_mp3.h"
#include "audio/mp3/mp3_frame_header.h"
#include "tests/support/log_switch.h"
#include "tests/support/media.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring path = L"\\My Documents\\x.mp3";

// A frame of the given header, zeros behind it: the reader never decodes.
std::string frame(const u8 (&header)[4]) {
    Mp3FrameInfo info;
    EXPECT_TRUE(mp3_frame_header_parse(header, info));
    std::string bytes(size_t(info.length), '\0');
    bytes.replace(0, 4, reinterpret_cast<const char*>(header), 4);
    return bytes;
}

const u8 mpeg1_128k[4] = {0xFF, 0xFB, 0x90, 0x00};      // 417 bytes
const u8 mpeg1_320k[4] = {0xFF, 0xFB, 0xE0, 0x00};      // 1044 bytes
const u8 mpeg2_64k_mono[4] = {0xFF, 0xF3, 0x80, 0xC0};  // another stream
const u8 longest[4] = {0xFF, 0xE5, 0xEA, 0x00};         // 2881 bytes

std::string frames(const u8 (&header)[4], int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += frame(header);
    return out;
}

// Every audible chunk's length until the empty chunk (at most limit chunks);
// warm-up chunks are counted in *warm_up.
std::vector<s32> lengths(FileReaderMP3& reader, std::vector<Mp3Chunk>* chunks = nullptr,
                         int limit = 10000, int* warm_up = nullptr) {
    std::vector<s32> out;
    for (int i = 0; i < limit; ++i) {
        Mp3Chunk chunk;
        reader.get_data(chunk, 1);
        if (chunk.empty())
            break;
        if (chunk.warm_up) {
            if (warm_up)
                ++*warm_up;
            continue;
        }
        out.push_back(chunk.length);
        if (chunks)
            chunks->push_back(chunk);
    }
    return out;
}

class FileReaderMP3Test : public testing::Test {
  protected:
    void write(const std::string& bytes) {
        test::write_host_file(device.host("My Documents/x.mp3"), bytes);
    }
    test::TempDevice device;
};

// A tag of the given size whose body holds a lone frame header, as a picture may.
std::string id3v2_tag(u32 body) {
    std::string tag = "ID3";
    tag += std::string{'\x03', '\0', '\0'};
    for (int shift : {21, 14, 7, 0}) tag += char((body >> shift) & 0x7F);
    std::string content(body, 'p');
    content.replace(100, 4, reinterpret_cast<const char*>(mpeg1_320k), 4);
    return tag + content;
}

TEST_F(FileReaderMP3Test, ReadsALameFileBehindAnId3TagFrameByFrameToTheEnd) {
    std::string mp3 = test::read_media("tones_44100.mp3");
    ASSERT_FALSE(mp3.empty());
    std::string tag = id3v2_tag(3000);
    write(tag + mp3);

    // The frames as they lie in the file, walked header by header, behind
    // lame's Info frame.
    std::vector<s32> expected;
    Mp3FrameInfo info_frame;
    ASSERT_TRUE(mp3_frame_header_parse(reinterpret_cast<const u8*>(mp3.data()), info_frame));
    ASSERT_EQ(mp3.compare(21, 4, "Info"), 0);  // mono: 17 bytes of side information
    for (size_t at = size_t(info_frame.length); at + 4 <= mp3.size();) {
        Mp3FrameInfo info;
        ASSERT_TRUE(mp3_frame_header_parse(reinterpret_cast<const u8*>(mp3.data() + at), info));
        ASSERT_LE(at + size_t(info.length), mp3.size());
        expected.push_back(info.length);
        at += size_t(info.length);
    }

    FileReaderMP3 reader(path);
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.channels(), 1);
    EXPECT_EQ(reader.rate(), 44100);
    EXPECT_EQ(reader.bits(), 16);
    EXPECT_EQ(reader.bitrate(), 64000);
    EXPECT_EQ(reader.length(), s32(mp3.size()) - info_frame.length);
    EXPECT_EQ(reader.position(), 0);
    std::vector<Mp3Chunk> chunks;
    EXPECT_EQ(lengths(reader, &chunks), expected);
    EXPECT_EQ(reader.position(), reader.length());
    // Each chunk holds its frame and the guard bytes: the next frame's or zeros.
    size_t at = tag.size() + size_t(info_frame.length);
    std::string file = tag + mp3;
    for (const Mp3Chunk& c : chunks) {
        ASSERT_EQ(c.data.size(), u32(c.length + mp3_decoder_guard));
        std::string bytes(reinterpret_cast<const char*>(c.data.bytes()), c.data.size());
        std::string want = file.substr(at, bytes.size());
        want.resize(bytes.size(), '\0');
        EXPECT_EQ(bytes, want) << "frame at " << at;
        at += size_t(c.length);
    }
    EXPECT_TRUE(reader.is_eof());
    EXPECT_TRUE(reader.is_open());
}

TEST_F(FileReaderMP3Test, FramesAreFoundWhateverLiesAroundThem) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<s32> lengths;
    };
    const std::string junk =
        std::string(100, '\x55') + std::string("\xFF\xFB\x90", 3) + std::string(50, '\0');
    const auto at_128k = [](int count) { return frames(mpeg1_128k, count); };
    using Lengths = std::vector<s32>;
    // clang-format off
    const Case cases[] = {
        {"junk between frames", at_128k(5) + junk + at_128k(5), Lengths(10, 417)},
        {"another stream's frames between", at_128k(3) + frames(mpeg2_64k_mono, 4) + at_128k(3), Lengths(6, 417)},
        {"bit rates that change", at_128k(2) + frames(mpeg1_320k, 2) + at_128k(1), {417, 417, 1044, 1044, 417}},
        {"a last frame cut short", at_128k(10) + frame(mpeg1_128k).substr(0, 200), Lengths(10, 417)},
        {"frames longer than the old look-ahead", frames(longest, 6), Lengths(6, 2881)},
        {"a long last frame cut short", frames(longest, 3) + frame(longest).substr(0, 2000), Lengths(3, 2881)},
    };
    // clang-format on
    for (const Case& c : cases) {
        write(c.file);
        FileReaderMP3 reader(path);
        ASSERT_TRUE(reader.is_open()) << c.name;
        std::vector<Mp3Chunk> chunks;
        EXPECT_EQ(lengths(reader, &chunks), c.lengths) << c.name;
        for (const Mp3Chunk& chunk : chunks)
            EXPECT_EQ(chunk.data.size(), u32(chunk.length + mp3_decoder_guard)) << c.name;
        EXPECT_TRUE(reader.is_eof()) << c.name;
        EXPECT_LE(reader.position(), reader.length()) << c.name;
        Mp3Chunk after;
        reader.get_data(after, 1);
        EXPECT_TRUE(after.empty()) << c.name << ": stays at the end";
    }
}

TEST_F(FileReaderMP3Test, OpensOnlyWhereTwoEqualHeadersFollowEachOther) {
    struct Case {
        const char* name;
        std::string file;
        bool open;
        s32 channels;
    };
    const Case cases[] = {
        {"an empty file opens and is at its end", "", true, 0},
        {"one header", frame(mpeg1_128k), false, 0},
        {"one long header and a few bytes", frame(longest).substr(0, 1000), false, 0},
        {"a header alone", std::string(reinterpret_cast<const char*>(mpeg1_128k), 4), false, 0},
        {"text", std::string(5000, 'a'), false, 0},
        {"two frames", frames(mpeg1_128k, 2), true, 2},
        {"two frames of different streams", frame(mpeg1_128k) + frame(mpeg2_64k_mono), false, 0},
    };
    for (const Case& c : cases) {
        write(c.file);
        FileReaderMP3 reader(path);
        EXPECT_EQ(reader.is_open(), c.open) << c.name;
        EXPECT_EQ(reader.channels(), c.channels) << c.name;
        Mp3Chunk chunk;
        reader.get_data(chunk, 1);
        if (c.file.empty()) {
            EXPECT_TRUE(chunk.empty()) << c.name;
            EXPECT_TRUE(reader.is_eof()) << c.name;
            EXPECT_EQ(reader.rate(), 0);
            EXPECT_EQ(reader.bitrate(), 0);
            EXPECT_DOUBLE_EQ(reader.length_seconds(), 0.0);
        }
        if (!c.open) {
            EXPECT_TRUE(chunk.empty()) << c.name;
            EXPECT_TRUE(reader.is_eof()) << c.name;
        }
    }
    FileReaderMP3 missing(L"\\My Documents\\none.mp3");
    EXPECT_FALSE(missing.is_open());
}

// An encoder's information frame of the stream of header: "Xing" or "Info"
// behind the side information, with the frame count when count is not negative.
std::string information_frame(const u8 (&header)[4], const char* name, s64 count) {
    std::string bytes = frame(header);
    bytes.replace(36, 4, name, 4);  // MPEG-1 stereo: 4 header bytes and 32 of side information
    if (count >= 0) {
        bytes.replace(40, 4, std::string("\0\0\0\x01", 4));
        for (int i = 0; i < 4; ++i) bytes[size_t(44 + i)] = char(u64(count) >> (24 - 8 * i));
    }
    return bytes;
}

// The audio is what lies between the tags and behind an information frame.
TEST_F(FileReaderMP3Test, MeasuresAndHandsOutOnlyTheAudioBetweenTheTags) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<s32> lengths;
        s32 length;
        double seconds;
    };
    // A tag whose body holds two frames of another stream, one after the other.
    std::string fake_pair = id3v2_tag(3000);
    fake_pair.replace(500, 2 * 208, frames(mpeg2_64k_mono, 2));
    const std::string id3v1 =
        "TAG" + std::string(reinterpret_cast<const char*>(mpeg1_128k), 4) + std::string(121, 'x');
    // A tag header that claims 1 MB: no tag, its bytes are searched.
    const std::string too_large = std::string("ID3\x03\0\0\0\x3F\x7F\x7F", 10);
    const double frame_seconds = 1152.0 / 44100;
    const std::string two_tags = id3v2_tag(200) + id3v2_tag(3000) + std::string(300, '\0');
    // Flags that the ID3 reader does not know do not keep the tag from being
    // passed over by its size: its body is no audio.
    std::string unknown_flags = fake_pair;
    unknown_flags[5] = '\x0F';
    // An Info frame that counts four frames, then bit rates that change.
    const std::string info_file =
        information_frame(mpeg1_320k, "Info", 4) + frames(mpeg1_128k, 2) + frames(mpeg1_320k, 2);
    const std::vector<s32> info_lengths = {417, 417, 1044, 1044};
    // A case whose audio is five frames of 128 kbit/s between before and after.
    const auto five = [](const char* name, const std::string& before, const std::string& after) {
        return Case{name, before + frames(mpeg1_128k, 5) + after, std::vector<s32>(5, 417), 5 * 417,
                    5 * 417 / 16000.0};
    };
    // clang-format off
    const Case cases[] = {
        five("two frames of another stream in a tag", fake_pair, ""),
        five("two tags and padding", two_tags, ""),
        five("a tag with flags the ID3 reader does not know", unknown_flags, ""),
        five("an ID3v1 tag at the end", "", id3v1),
        five("a tag larger than the file", too_large, ""),
        {"an Info frame's count, changing bit rates", info_file, info_lengths, 2 * 417 + 2 * 1044, 4 * frame_seconds},
        five("a Xing frame without a count", information_frame(mpeg1_128k, "Xing", -1), ""),
        five("a count that the audio cannot hold", information_frame(mpeg1_128k, "Xing", 0xFFFFFFFF), ""),
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
        FileReaderMP3 reader(path);
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(reader.channels(), 2);
        EXPECT_EQ(reader.length(), c.length);
        EXPECT_NEAR(reader.length_seconds(), c.seconds, 1e-9);
        EXPECT_EQ(reader.position(), 0);
        std::vector<Mp3Chunk> chunks;
        EXPECT_EQ(lengths(reader, &chunks), c.lengths);
        EXPECT_EQ(reader.position(), c.length);
        EXPECT_TRUE(reader.is_eof());
        // The last frame's guard bytes are zeros, not the ID3v1 tag.
        const Mp3Chunk& last = chunks.back();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.data.bytes()) + last.length,
                              mp3_decoder_guard),
                  std::string(mp3_decoder_guard, '\0'));
    }
}

TEST_F(FileReaderMP3Test, ConvertsBetweenSecondsAndBytesAndSeeksWithinTheFile) {
    write(frames(mpeg1_128k, 100));
    FileReaderMP3 reader(path);
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.seconds_to_position(2.0), 32000);
    EXPECT_DOUBLE_EQ(reader.position_to_seconds(32000), 2.0);
    EXPECT_EQ(reader.seconds_to_position(-1.0), 0);

    reader.seek(417 * 50 + 3);  // inside a frame: the next frame follows
    EXPECT_EQ(reader.position(), 417 * 50 + 3);
    int warm_up = 0;
    EXPECT_EQ(lengths(reader, nullptr, 10000, &warm_up).size(), 49u);
    // The two frames before, and the two before them that hold the 511 bytes
    // that the main data may reach back.
    EXPECT_EQ(warm_up, 4);
    reader.seek(0);
    warm_up = 0;
    EXPECT_EQ(lengths(reader, nullptr, 10000, &warm_up).size(), 100u);
    EXPECT_EQ(warm_up, 0) << "nothing comes before the first frame";

    struct Seek {
        s32 to, position;
    };
    // clang-format off
    for (Seek s : {Seek{1000000, 41700},
                   Seek{-5, 0}}) {
        // clang-format on
        reader.seek(s.to);
        EXPECT_EQ(reader.position(), s.position) << s.to;
    }
    reader.seek(1000000);
    Mp3Chunk chunk;
    reader.get_data(chunk, 1);
    EXPECT_TRUE(chunk.empty());
    EXPECT_TRUE(reader.is_eof());
}

// Bit rates averaged over a large file: the sums and the seek offsets need 64
// bits beyond 107 MB, and only frames that were found count.
TEST_F(FileReaderMP3Test, AveragesTheBitRateOverLargeSparseFiles) {
    struct Case {
        const char* name;
        s64 size;
        bool frames_at_each_twentieth;
        s32 kbps;
    };
    const Case cases[] = {
        {"2 MB, frames only at the start", 2000000, false, 128},
        {"1 MB, frames every 100000 bytes", 1000000, true, (128 + 9 * 320 + 5) / 10},
        {"120 MB, frames every twentieth", 120000000, true, (128 + 19 * 320 + 10) / 20},
    };
    for (const Case& c : cases) {
        std::string host = device.host("My Documents/x.mp3");
        write(frames(mpeg1_128k, 2));
        int fd = ::open(host.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(c.size)), 0);
        s64 steps = std::min<s64>(c.size / 100000, 20);
        if (c.frames_at_each_twentieth) {
            std::string f = frame(mpeg1_320k);
            for (s64 i = 1; i < steps; ++i) {
                off_t at = off_t(c.size * i / steps);
                ASSERT_EQ(::pwrite(fd, f.data(), f.size(), at), ssize_t(f.size()));
            }
        }
        ::close(fd);
        FileReaderMP3 reader(path);
        ASSERT_TRUE(reader.is_open()) << c.name;
        EXPECT_EQ(reader.stream_info().bitrate, c.kbps) << c.name;
        EXPECT_EQ(reader.length(), s32(c.size)) << c.name;
        EXPECT_EQ(reader.position(), 0) << c.name;
        Mp3Chunk first;
        reader.get_data(first, 1);
        EXPECT_EQ(first.length, 417) << c.name;
    }
}

TEST_F(FileReaderMP3Test, AShortReadIsLoggedAndClosesTheReader) {
    test::LogSwitch log_on(device);
    log_on.set(1);
    write(frames(mpeg1_128k, 60));
    FileReaderMP3 reader(path);
    ASSERT_TRUE(reader.is_open());
    ASSERT_EQ(::truncate(device.host("My Documents/x.mp3").c_str(), 417 * 30), 0);
    std::vector<s32> got = lengths(reader);
    EXPECT_LT(got.size(), 60u);
    EXPECT_FALSE(reader.is_open());
    EXPECT_TRUE(reader.is_eof());
    EXPECT_NE(log_on.text().find(L"FileReaderMP3::read_more error="), std::wstring::npos);
}

}  // namespace
