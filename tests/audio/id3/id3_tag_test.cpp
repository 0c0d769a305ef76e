#include "audio/id3/id3_tag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/files/buffered_streams.h"
#include "core/files/file.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_device.h"

namespace {

using Bytes = std::string;

Bytes b(const char* literal, size_t n) {
    return Bytes(literal, n);
}

// A frame as stored: id, big-endian size, flags, body.
Bytes frame(const char* id, const Bytes& body, u8 flag0 = 0, u8 flag1 = 0) {
    u32 n = u32(body.size());
    Bytes out(id, 4);
    out += char(n >> 24);
    out += char(n >> 16);
    out += char(n >> 8);
    out += char(n);
    out += char(flag0);
    out += char(flag1);
    return out + body;
}

// A tag header declaring size bytes after it.
Bytes header(u32 size, u8 major = 3, u8 flags = 0, u8 revision = 0) {
    Bytes out = "ID3";
    out += char(major);
    out += char(revision);
    out += char(flags);
    out += char((size >> 21) & 0x7F);
    out += char((size >> 14) & 0x7F);
    out += char((size >> 7) & 0x7F);
    out += char(size & 0x7F);
    return out;
}

Bytes body_of(const ID3v2Tag& tag, const char* id) {
    auto f = tag.find(id);
    if (f == tag.frames().end())
        return "<none>";
    return Bytes(reinterpret_cast<const char*>(f->body().bytes()), f->body().size());
}

ID3v2Tag new_recording_tag() {
    ID3v2Tag tag;
    tag.set_text("TPE1", L"Record");
    tag.set_text("TIT2", L"21.12.2026 20:43");
    tag.set_text("TALB", L"Incoming");
    tag.set_text("TCON", L"Speech");
    tag.set_text("TYER", L"2026");
    tag.set_text("TDAT", L"2112");
    return tag;
}

TEST(ID3v2Tag, WritesANewTagWithItsFramesInOrderAndPadding) {
    test::MemoryStream out;
    ASSERT_TRUE(new_recording_tag().write(out, 0));
    const Bytes frames = b("TPE1\0\0\0\x07\0\0\0Record", 17) +
                         b("TIT2\0\0\0\x11\0\0\0"
                           "21.12.2026 20:43",
                           27) +
                         b("TALB\0\0\0\x09\0\0\0Incoming", 19) +
                         b("TCON\0\0\0\x07\0\0\0Speech", 17) +
                         b("TYER\0\0\0\x05\0\0\0"
                           "2026",
                           15) +
                         b("TDAT\0\0\0\x05\0\0\0"
                           "2112",
                           15);
    // 110 bytes of frames + 1024 of padding = 1134, synch-safe 08 6E
    const Bytes expected = b("ID3\x03\0\0\0\0\x08\x6E", 10) + frames + Bytes(1024, '\0');
    EXPECT_EQ(out.bytes, expected);
}

TEST(ID3v2Tag, WritesNothingWithoutFrames) {
    test::MemoryStream out;
    ID3v2Tag tag;
    EXPECT_FALSE(tag.write(out, 0));
    tag.set_text("TIT2", L"x");
    tag.set_text("TIT2", L"");
    EXPECT_FALSE(tag.write(out, 0));
    EXPECT_TRUE(out.writes.empty());
}

TEST(ID3v2Tag, ARewriteInPlaceReproducesTheTagAndZeroesOnlyThePadding) {
    // Frames as another program may store them: flags set, a frame of an id the
    // system does not use, a duplicate; padding that is not zero.
    const Bytes frames = frame("TIT2", b("\0Old title", 10), 0x40, 0x00) +
                         frame("COMM", b("\0eng\0hello", 10)) +
                         frame("TIT2", b("\0dup", 4), 0, 0x01);
    const u32 room = u32(frames.size()) + 40;
    const Bytes original = header(room) + frames + Bytes(40, '\x55') + "\xFF\xFB audio";
    test::MemoryStream in(original);
    ID3v2Tag tag;
    const u32 size = tag.read(in);
    ASSERT_EQ(size, room + 10);
    ASSERT_EQ(tag.frames().size(), 3u);

    test::MemoryStream out(original);
    ASSERT_TRUE(tag.write(out, size));
    EXPECT_EQ(out.bytes, header(room) + frames + Bytes(40, '\0') + "\xFF\xFB audio");

    // A shorter title keeps the size; the frame is rebuilt where it stood.
    tag.set_text("TIT2", L"New");
    test::MemoryStream shorter(original);
    ASSERT_TRUE(tag.write(shorter, size));
    const Bytes rebuilt = frame("TIT2", b("\0New", 4)) + frame("COMM", b("\0eng\0hello", 10)) +
                          frame("TIT2", b("\0dup", 4), 0, 0x01);
    EXPECT_EQ(shorter.bytes,
              header(room) + rebuilt + Bytes(room - rebuilt.size(), '\0') + "\xFF\xFB audio");

    // A title that needs more room than the tag has writes nothing.
    tag.set_text("TIT2", std::wstring(60, L'x'));
    test::MemoryStream longer(original);
    EXPECT_FALSE(tag.write(longer, size));
    EXPECT_TRUE(longer.writes.empty());
    EXPECT_EQ(longer.bytes, original);
}

TEST(ID3v2Tag, RenamesARecordingInPlaceOrLeavesTheFileUntouched) {
    test::TempDevice device;
    const std::wstring path = L"\\My Documents\\Record.mp3";
    const Bytes audio = "\xFF\xFB\x90\x64 the audio behind the tag";
    {
        File file(path, FILE_CREATE);
        {
            BufferedWriter writer(&file, 65536);
            ASSERT_TRUE(new_recording_tag().write(writer, 0));
            ASSERT_TRUE(writer.flush());
        }
        ASSERT_EQ(file.write(audio.data(), u32(audio.size())), audio.size());
    }
    const Bytes before = test::read_host_file(device.host("My Documents/Record.mp3"));

    struct Case {
        std::wstring title;
        bool fits;
    };
    // clang-format off
    for (const Case& c : {Case{std::wstring(1200, L'y'), false},
                          Case{L"Meeting é", true}}) {
        // clang-format on
        File file(path, FILE_READ_WRITE);
        ID3v2Tag tag;
        u32 size;
        {
            BufferedReader reader(&file, 4096);
            size = tag.read(reader);
        }
        ASSERT_EQ(size, 1144u);
        tag.set_text("TIT2", c.title);
        ASSERT_TRUE(file.seek(0));
        bool written;
        {
            BufferedWriter writer(&file, 4096);
            written = tag.write(writer, size);
            EXPECT_TRUE(writer.flush());
        }
        EXPECT_EQ(written, c.fits);
    }
    const Bytes after = test::read_host_file(device.host("My Documents/Record.mp3"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(1144), audio);
    test::MemoryStream in(after);
    ID3v2Tag tag;
    EXPECT_EQ(tag.read(in), 1144u);
    EXPECT_EQ(tag.text("TIT2"), L"Meeting é");
    EXPECT_EQ(tag.text("TPE1"), L"Record");
}

TEST(ID3v2Tag, StoresPlainAsciiAsLatin1AndEverythingElseAsUtf16) {
    struct Case {
        const char* name;
        std::wstring text;
        Bytes body;
        std::wstring read_back;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"plain ASCII", L"Record", b("\0Record", 7), L"Record"},
        {"blank and DEL are plain", L" a~\x7F", b("\0 a~\x7F", 5), L" a~\x7F"},
        {"an accented letter", L"é", b("\x01\xFF\xFE\xE9\0", 5), L"é"},
        {"one letter above 127 makes all UTF-16", L"Café", b("\x01\xFF\xFE" "C\0a\0f\0\xE9\0", 11), L"Café"},
        {"a tab is not plain", L"a\tb", b("\x01\xFF\xFE" "a\0\t\0b\0", 9), L"a\tb"},
        {"a NUL first", std::wstring(L"\0abc", 4), b("\0", 1), L""},
        {"a NUL cuts", std::wstring(L"ab\0cd", 5), b("\0ab", 3), L"ab"},
        {"above U+FFFF: a surrogate pair", L"\U0001F600!", b("\x01\xFF\xFE\x3D\xD8\x00\xDE!\0", 9), L"\U0001F600!"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3v2Tag tag;
        tag.set_text("TIT2", c.text);
        auto f = tag.find("TIT2");
        ASSERT_NE(f, tag.frames().end());
        EXPECT_EQ(body_of(tag, "TIT2"), c.body);
        EXPECT_EQ(f->size(), c.body.size());
        EXPECT_EQ(tag.text("TIT2"), c.read_back);

        // and the same after a trip through a stream
        test::MemoryStream io;
        ASSERT_TRUE(tag.write(io, 0));
        io.position = 0;
        ID3v2Tag read;
        ASSERT_GT(read.read(io), 0u);
        EXPECT_EQ(read.text("TIT2"), c.read_back);
    }
}

TEST(ID3v2Tag, DecodesTextOfEveryForm) {
    struct Case {
        const char* name;
        Bytes bytes;  // after the encoding byte
        std::wstring text;
        int consumed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"Latin-1", b("Caf\xE9", 4), L"Café", 4},
        {"Latin-1 stops at NUL", b("ab\0cd", 5), L"ab", 3},
        {"UTF-16LE", b("\xFF\xFE" "a\0b\0", 6), L"ab", 6},
        {"UTF-16BE", b("\xFE\xFF\0a\0b", 6), L"ab", 6},
        {"UTF-16 stops at NUL", b("\xFF\xFE" "a\0\0\0b\0", 8), L"a", 6},
        {"a last single byte is not used", b("\xFF\xFE" "a\0b", 5), L"a", 4},
        {"surrogate pair big-endian", b("\xFE\xFF\xD8\x3D\xDE\x00", 6), L"\U0001F600", 6},
        {"a lone surrogate", b("\xFF\xFE\x3D\xD8" "a\0", 6), L"\xFFFD" L"a", 6},
        {"a BOM alone is Latin-1", b("\xFF\xFE", 2), L"\xFF\xFE", 2},
        {"nothing", Bytes(), L"", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring text = L"old";
        EXPECT_EQ(
            decode_id3_text(reinterpret_cast<const u8*>(c.bytes.data()), int(c.bytes.size()), text),
            c.consumed);
        EXPECT_EQ(text, c.text);
    }
    // The encoding byte is not looked at: the byte-order mark decides.
    test::MemoryStream in(header(40) + frame("TIT2", b("\0\xFE\xFF\0h\0i", 7)) + Bytes(23, '\0'));
    ID3v2Tag tag;
    ASSERT_EQ(tag.read(in), 50u);
    EXPECT_EQ(tag.text("TIT2"), L"hi");
    EXPECT_EQ(tag.text("TALB"), L"");
}

TEST(ID3v2Tag, FindsReplacesAndRemovesOnlyTheFirstFrameOfAnId) {
    const Bytes frames =
        frame("TIT2", b("\0one", 4)) + frame("TPE1", b("\0me", 3)) + frame("TIT2", b("\0two", 4));
    test::MemoryStream in(header(u32(frames.size())) + frames);
    ID3v2Tag tag;
    ASSERT_GT(tag.read(in), 0u);
    EXPECT_EQ(tag.find("TIT"), tag.frames().begin()) << "a shorter id matches as a prefix";
    EXPECT_EQ(tag.find("TIT2xyz"), tag.frames().begin()) << "only four characters count";
    tag.set_text("TIT2", L"uno");
    ASSERT_EQ(tag.frames().size(), 3u);
    EXPECT_EQ(body_of(tag, "TIT2"), b("\0uno", 4));
    tag.set_text("TIT2", L"");
    ASSERT_EQ(tag.frames().size(), 2u);
    EXPECT_EQ(tag.text("TIT2"), L"two");
    EXPECT_EQ(tag.text("TPE1"), L"me");
    tag.set_text("TALB", L"new");
    EXPECT_EQ(tag.frames().back().header()[0], 'T');
    EXPECT_EQ(tag.text("TALB"), L"new");
    EXPECT_EQ(tag.frames().size(), 3u);
}

TEST(ID3v2Tag, AcceptsOnlyAnId3v2Header) {
    struct Case {
        const char* name;
        Bytes bytes;
        u32 size;
    };
    const Bytes body = frame("TIT2", b("\0t", 2)) + Bytes(10, '\0');
    // clang-format off
    const std::vector<Case> cases = {
        {"plain", header(22) + body, 32},
        {"version 4 is read", header(22, 4) + body, 32},
        {"unsynchronisation flag", header(22, 3, 0x80) + body, 32},
        {"experimental flag", header(22, 3, 0x20) + body, 32},
        {"extended header", header(32, 3, 0x40) + b("\0\0\0\x06\0\0\0\0\0\0", 10) + body, 42},
        {"extended header with CRC", header(36, 3, 0x40) + b("\0\0\0\x0A\x80\0\0\0\0\0", 10) + "CRC!" + body, 46},
        {"not ID3", "ID2" + header(22).substr(3) + body, 0},
        {"version 0xFF", header(22, 0xFF) + body, 0},
        {"revision 0xFF", header(22, 3, 0, 0xFF) + body, 0},
        {"flag 0x10", header(22, 3, 0x10) + body, 0},
        {"flag 0x01", header(22, 3, 0x01) + body, 0},
        {"size byte 0x80", b("ID3\x03\0\0\0\0\x80\x16", 10) + body, 0},
        {"short header", header(22).substr(0, 9), 0},
        {"short extended header", header(22, 3, 0x40) + b("\0\0\0", 3), 0},
        {"empty", Bytes(), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryStream in(c.bytes);
        ID3v2Tag tag;
        tag.set_text("TALB", L"stale");
        EXPECT_EQ(tag.read(in), c.size);
        EXPECT_EQ(tag.text("TALB"), L"") << "read empties the tag";
        EXPECT_EQ(tag.text("TIT2"), c.size ? L"t" : L"");
    }
}

// What a reader of the audio behind a tag passes over: the whole tag, whatever
// its flags (read refuses the flags it does not know, see above).
TEST(ID3v2Tag, MeasuresTheWholeTagWithItsFooterWhateverItsFlags) {
    struct Case {
        const char* name;
        Bytes bytes;
        u32 size;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"plain",                             header(22),                        32},
        {"the largest size",                  header(0x0FFFFFFF),                0x0FFFFFFF + 10},
        {"version 4 with a footer",           header(22, 4, 0x10),               42},
        {"version 3 has no footer",           header(22, 3, 0x10),               32},
        {"flags read does not know",          header(22, 3, 0x0F),               32},
        {"version 4, every flag",             header(22, 4, 0xFF),               42},
        {"not ID3",                           "ID2" + header(22).substr(3),      0},
        {"version 0xFF",                      header(22, 0xFF),                  0},
        {"revision 0xFF",                     header(22, 3, 0, 0xFF),            0},
        {"size byte 0x80",                    b("ID3\x03\0\0\0\0\x80\x16", 10), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(id3v2_tag_bytes(reinterpret_cast<const u8*>(c.bytes.data())), c.size);
    }
}

TEST(ID3v2Tag, ReadsFramesOnlyWithinTheDeclaredSize) {
    struct Case {
        const char* name;
        Bytes bytes;
        u32 size;
        std::vector<std::wstring> titles;  // texts of the frames read, in order
    };
    const Bytes one = frame("TIT2", b("\0one", 4));
    const Bytes two = frame("TALB", b("\0two", 4));
    // Audio right behind a tag without padding: taken as a frame header, its
    // size would be 256, and 600 bytes follow.
    const Bytes mp3 = b("\xFF\xFB\x90\x64\0\0\x01\0\0\0", 10) + Bytes(600, '\x42');
    const u32 full = u32(one.size() + two.size());
    // clang-format off
    const std::vector<Case> cases = {
        {"padding ends the list", header(full + 30) + one + Bytes(10, '\0') + two + Bytes(10, '\0'), full + 40, {L"one"}},
        {"a full tag followed by MP3 bytes", header(full) + one + two + mp3, full + 10, {L"one", L"two"}},
        {"a frame header passing the end", header(full + 5) + one + two + mp3, full + 15, {L"one", L"two"}},
        {"a body passing the end", header(full - 1) + one + two + mp3, full + 9, {L"one"}},
        {"a truncated body", header(full + 100) + one + two.substr(0, 12), full + 110, {L"one"}},
        {"a huge size in a short file", header(0x0FFFFFFF) + one + b("TALB\x0F\xFF\xFF\xF0\0\0\0x", 11), 0x0FFFFFFF + 10, {L"one"}},
        {"a size above the limit", header(0x0FFFFFFF) + one + b("TALB\x10\0\0\0\0\0\0x", 11), 0x0FFFFFFF + 10, {L"one"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryStream in(c.bytes);
        ID3v2Tag tag;
        EXPECT_EQ(tag.read(in), c.size);
        EXPECT_EQ(tag.frames().size(), c.titles.size());
        for (size_t i = 0; i < std::min(c.titles.size(), tag.frames().size()); ++i) {
            std::wstring text;
            const SharedBuffer& body = tag.frames()[i].body();
            decode_id3_text(body.bytes() + 1, int(body.size() - 1), text);
            EXPECT_EQ(text, c.titles[i]);
        }
        for (u32 n : in.reads) EXPECT_LE(n, 65536u) << "no read asks for more than a piece";
    }
}

TEST(ID3v2Tag, RewritesInPlaceAsVersion23WhenTheFramesCanBeCarriedOver) {
    struct Case {
        const char* name;
        u8 major, flags, frame_format;
        bool rewritten;
    };
    const std::vector<Case> cases = {
        {"version 2.3", 3, 0x00, 0, true},
        {"version 2.3 with an extended header", 3, 0x40, 0, true},
        {"version 2.4", 4, 0x00, 0, true},
        {"version 2.4 with an extended header", 4, 0x40, 0, true},
        {"unsynchronised", 3, 0x80, 0, true},
        {"version 2.2", 2, 0x00, 0, false},
        {"version 2.4, a compressed frame", 4, 0x00, 0x09, false},
        {"version 2.4, an encrypted frame", 4, 0x00, 0x04, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes original = header(60, c.major, c.flags);
        if (c.flags & 0x40) {
            original += c.major == 4 ? b("\0\0\0\x06\x01\0", 6) + b("\0\0\0\0", 4)
                                     : b("\0\0\0\x06\0\0\0\0\0\0", 10);
        }
        original += frame("TIT2", b("\0old", 4), 0, c.frame_format);
        original.resize(70, '\0');
        original += "audio";
        test::MemoryStream in(original);
        ID3v2Tag tag;
        const u32 size = tag.read(in);
        ASSERT_EQ(size, 70u);
        tag.set_text("TIT2", L"new");
        test::MemoryStream out(original);
        EXPECT_EQ(tag.write(out, size), c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(out.bytes,
                      header(60) + frame("TIT2", b("\0new", 4)) + Bytes(46, '\0') + "audio");
        } else {
            EXPECT_EQ(out.bytes, original);
            EXPECT_TRUE(out.writes.empty());
        }
        // Frames that cannot be carried over would read back as garbage or
        // not at all: no new tag is made of them either.
        test::MemoryStream fresh;
        EXPECT_EQ(tag.write(fresh, 0), c.rewritten);
        EXPECT_EQ(fresh.bytes.empty(), !c.rewritten);
    }
}

// A damaged tag that holds a compressed 2.4 frame: neither written anew nor in
// place, so a rename leaves the file as it is.
TEST(ID3v2Tag, ATagWithACompressedFrameIsNeverWritten) {
    const Bytes original = test::read_media("id3_compressed_frames.bin");
    ASSERT_FALSE(original.empty());
    test::MemoryStream in(original);
    ID3v2Tag tag;
    const u32 size = tag.read(in);
    ASSERT_NE(size, 0u);
    for (u32 existing : {0u, size}) {
        SCOPED_TRACE(existing);
        test::MemoryStream out(original);
        EXPECT_FALSE(tag.write(out, existing));
        EXPECT_TRUE(out.writes.empty());
    }
}

// A 2.4 frame of only its data length indicator has no body once converted: a
// frame of size 0 would end the frame list, so it is dropped and the frames
// behind it survive a rewrite in place.
TEST(ID3v2Tag, AFrameEmptyAfterTheConversionIsDroppedNotWritten) {
    Bytes made = header(80, 4);
    made += b("TPE1\0\0\0\x04\0\x01", 10) + b("\0\0\0\0", 4);
    made += b("TIT2\0\0\0\x06\0\0", 10) + b("\0title", 6);
    made.resize(90, '\0');
    made += "audio";
    struct Case {
        const char* name;
        Bytes file;
        std::wstring title;
    };
    const std::vector<Case> cases = {
        {"made", made, L"title"},
        {"found by fuzzing", test::read_media("id3_empty_frame.bin"), L"27\u00d010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        test::MemoryStream in(c.file);
        ID3v2Tag tag;
        const u32 size = tag.read(in);
        ASSERT_NE(size, 0u);
        for (const ID3Frame& f : tag.frames()) EXPECT_NE(f.size(), 0u);
        EXPECT_EQ(tag.find("TPE1"), tag.frames().end());
        EXPECT_EQ(tag.text("TIT2"), c.title);

        test::MemoryStream out(c.file);
        ASSERT_TRUE(tag.write(out, size));
        test::MemoryStream again(out.bytes);
        ID3v2Tag reread;
        EXPECT_EQ(reread.read(again), size);
        ASSERT_EQ(reread.frames().size(), tag.frames().size());
        EXPECT_EQ(reread.text("TIT2"), tag.text("TIT2"));
    }
}

// A tag that claims no bytes at all, yet an extended header and
// unsynchronisation: nothing to read, and nothing read from nowhere.
TEST(ID3v2Tag, AnEmptyUnsynchronisedTagWithAnExtendedHeaderHoldsNoFrames) {
    Bytes made = b("ID3\x03\x00\xC0\0\0\0\0", 10);
    made.resize(100, '\0');
    test::MemoryStream in(made);
    ID3v2Tag tag;
    (void)tag.read(in);  // what it read, if anything, holds no frame
    EXPECT_TRUE(tag.frames().empty());
}

// Version 2.4 counts frame sizes in seven bits a byte and allows UTF-8;
// unsynchronisation puts a 00 behind every FF that could look like a sync.
TEST(ID3v2Tag, ReadsVersion24AndUnsynchronisedTagsIntoTheVersion23Form) {
    const Bytes long_title(200, 'x');  // 202 bytes: 0x00 0x00 0x01 0x4A in seven bits
    Bytes v24 = header(300, 4);
    v24 += b("TIT2\0\0\x01\x4A\0\0", 10) + b("\x03", 1) + long_title + b("\0", 1);
    v24 += b("TPE1\0\0\0\x06\0\0", 10) + b("\x03", 1) + "\xD0\x98\xD0\xB2" + b("\0", 1);
    // Per-frame unsynchronisation with a data length indicator.
    v24 += b("APIC\0\0\0\x0B\0\x03", 10) + b("\0\0\0\x06", 4) + b("\xFF\x00\xE0\x01\x02\x03", 6) +
           b("\x01", 1);
    v24.resize(310, '\0');
    v24 += "audio";

    Bytes v23u = header(40, 3, 0x80);
    // A body of FF E0 01 02 is stored as FF 00 E0 01 02; the frame size counts 4.
    v23u +=
        frame("TIT2", b("\0ab", 3)) + b("APIC\0\0\0\x04\0\0", 10) + b("\xFF\x00\xE0\x01\x02", 5);
    v23u.resize(50, '\0');
    v23u += "audio";

    struct Case {
        const char* name;
        Bytes file;
        std::wstring title, artist;
        Bytes picture;
    };
    const std::vector<Case> cases = {
        {"version 2.4", v24, std::wstring(200, L'x'), L"Ив", b("\xFF\xE0\x01\x02\x03\x01", 6)},
        {"unsynchronised 2.3", v23u, L"ab", L"", b("\xFF\xE0\x01\x02", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryStream in(c.file);
        ID3v2Tag tag;
        const u32 size = tag.read(in);
        ASSERT_EQ(size, c.file.size() - 5);
        EXPECT_EQ(tag.text("TIT2"), c.title);
        EXPECT_EQ(tag.text("TPE1"), c.artist);
        EXPECT_EQ(body_of(tag, "APIC"), c.picture);

        tag.set_text("TIT2", L"new");
        test::MemoryStream out(c.file);
        ASSERT_TRUE(tag.write(out, size));
        EXPECT_EQ(out.bytes.size(), c.file.size());
        EXPECT_EQ(out.bytes.substr(0, 6), b("ID3\x03\0\0", 6));
        EXPECT_EQ(out.bytes.substr(out.bytes.size() - 5), "audio");

        test::MemoryStream again(out.bytes);
        ID3v2Tag reread;
        EXPECT_EQ(reread.read(again), size);
        EXPECT_EQ(reread.text("TIT2"), L"new");
        EXPECT_EQ(reread.text("TPE1"), c.artist);
        EXPECT_EQ(body_of(reread, "APIC"), c.picture);
    }
}

TEST(ID3v2Tag, FailsWhenTheStreamTakesFewerBytesAtAnyStep) {
    // header 10, frames 17 + 27 + 19 + 17 + 15 + 15, padding 1024
    for (long long room : {0LL, 5LL, 10LL, 20LL, 119LL, 120LL, 500LL, 1143LL}) {
        SCOPED_TRACE(room);
        test::MemoryStream out;
        out.write_room = room;
        EXPECT_FALSE(new_recording_tag().write(out, 0));
    }
    test::MemoryStream exact;
    exact.write_room = 1144;
    EXPECT_TRUE(new_recording_tag().write(exact, 0));
}

TEST(ID3v2Tag, NamesThePictureTypeFromItsFirstBytes) {
    struct Case {
        const char* name;
        Bytes image;
        const char* mime;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"JPEG", b("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), "image/jpeg"},
        {"PNG", b("\x89PNG\r\n\x1A\n\0\0", 10), "image/png"},
        {"GIF87a", "GIF87a....", "image/gif"},
        {"GIF89a", "GIF89a....", "image/gif"},
        {"BMP", "BM........", "image/xyz"},
        {"JPEG without JFIF marker", b("\xFF\xD8\xFF\xE1\0\x10" "Exif", 10), "image/xyz"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3v2Tag tag;
        tag.set_text("TIT2", L"t");
        tag.set_picture(SharedBuffer(u32(c.image.size()), c.image.data()));
        const Bytes mime = c.mime;
        EXPECT_EQ(body_of(tag, "APIC"), Bytes(1, '\0') + mime + Bytes(3, '\0') + c.image);
        EXPECT_EQ(tag.find("APIC")->size(), c.image.size() + mime.size() + 4);
        EXPECT_EQ(tag.frames().back().header()[0], 'A') << "appended behind the text frames";
    }
    ID3v2Tag tag;
    tag.set_picture(SharedBuffer(10, "GIF89a...."));
    tag.set_picture(SharedBuffer(10, "\x89PNG\r\n\x1A\n\0\0"));
    EXPECT_EQ(tag.frames().size(), 1u) << "replaced, not added";
    EXPECT_EQ(body_of(tag, "APIC").substr(1, 9), "image/png");
    tag.set_picture(SharedBuffer(5, "\x89PNG\r"));
    EXPECT_TRUE(tag.frames().empty()) << "an image under 8 bytes removes the picture";
}

// A tag as the lame command-line encoder writes it, read back and renamed.
TEST(ID3v2Tag, ReadsAndRenamesATagThatLameWrites) {
    if (!test::require_tool("lame"))
        return;
    test::TempDevice device;
    const std::string raw = device.host("tone.raw");
    test::write_host_file(raw, Bytes(44100 / 2 * 2, '\0'));
    struct Case {
        const char* name;
        const char* option;
        std::wstring title;
    };
    const std::vector<Case> cases = {
        {"Latin-1", "--id3v2-latin1", L"A title"},
        {"UTF-16", "--id3v2-utf16", L"Caf\u00e9 \U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mp3 = device.host("lame.mp3");
        std::string title;
        for (wchar_t ch : c.title) {
            // UTF-8 for lame's command line
            u32 u = u32(ch);
            if (u < 0x80)
                title += char(u);
            else if (u < 0x800) {
                title += char(0xC0 | (u >> 6));
                title += char(0x80 | (u & 0x3F));
            } else {
                title += char(0xF0 | (u >> 18));
                title += char(0x80 | ((u >> 12) & 0x3F));
                title += char(0x80 | ((u >> 6) & 0x3F));
                title += char(0x80 | (u & 0x3F));
            }
        }
        ASSERT_EQ(test::run_program({"lame",
                                     "--quiet",
                                     "-r",
                                     "-s",
                                     "44.1",
                                     "-m",
                                     "m",
                                     "--bitwidth",
                                     "16",
                                     "--signed",
                                     "--little-endian",
                                     "-b",
                                     "64",
                                     "--id3v2-only",
                                     c.option,
                                     "--tt",
                                     title,
                                     "--ta",
                                     "Artist",
                                     "--tl",
                                     "Album",
                                     "--ty",
                                     "2026",
                                     raw,
                                     mp3}),
                  0);
        const Bytes before = test::read_host_file(mp3);
        File file(L"\\lame.mp3", FILE_READ_WRITE);
        ID3v2Tag tag;
        u32 size;
        {
            BufferedReader reader(&file, 4096);
            size = tag.read(reader);
        }
        ASSERT_GT(size, 10u);
        EXPECT_EQ(tag.major_version(), 3);
        EXPECT_EQ(tag.text("TIT2"), c.title);
        EXPECT_EQ(tag.text("TPE1"), L"Artist");
        EXPECT_EQ(tag.text("TALB"), L"Album");
        EXPECT_EQ(tag.text("TYER"), L"2026");

        tag.set_text("TIT2", L"Renamed");
        ASSERT_TRUE(file.seek(0));
        {
            BufferedWriter writer(&file, 4096);
            ASSERT_TRUE(tag.write(writer, size));
            ASSERT_TRUE(writer.flush());
        }
        const Bytes after = test::read_host_file(mp3);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.substr(size), before.substr(size)) << "the audio did not move";
        test::MemoryStream in(after);
        ID3v2Tag again;
        EXPECT_EQ(again.read(in), size);
        EXPECT_EQ(again.text("TIT2"), L"Renamed");
        EXPECT_EQ(again.text("TPE1"), L"Artist");
    }
}

}  // namespace
