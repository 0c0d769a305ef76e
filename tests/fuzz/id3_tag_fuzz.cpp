// ID3v2 bytes through the tag reader; the tag read is written as a new tag and
// in place of the old one, and each is read back: every frame survives, byte
// for byte, and the in-place tag keeps its size, so the audio behind it stays.

#include <string>

#include "audio/id3/id3_tag.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/memory_stream.h"

namespace {

bool same_frames(const ID3v2Tag& a, const ID3v2Tag& b) {
    if (a.frames().size() != b.frames().size())
        return false;
    for (std::size_t i = 0; i < a.frames().size(); ++i) {
        const ID3Frame& x = a.frames()[i];
        const ID3Frame& y = b.frames()[i];
        if (std::string(reinterpret_cast<const char*>(x.header()), ID3Frame::header_size) !=
                std::string(reinterpret_cast<const char*>(y.header()), ID3Frame::header_size) ||
            x.body().size() != y.body().size() ||
            std::string(reinterpret_cast<const char*>(x.body().bytes()), x.body().size()) !=
                std::string(reinterpret_cast<const char*>(y.body().bytes()), y.body().size()))
            return false;
    }
    return true;
}

// Reads back what was written: a whole tag of the expected size with the same frames.
void check_read_back(const ID3v2Tag& tag, const std::string& bytes, u32 expected_size) {
    test::MemoryStream in(bytes);
    ID3v2Tag again;
    fuzz::expect(again.read(in) == expected_size, "the tag written reads back whole");
    fuzz::expect(again.major_version() == 3, "the tag written is of version 2.3");
    fuzz::expect(same_frames(tag, again), "every frame survives the write");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), data ? size : 0);
    test::MemoryStream in(input);
    ID3v2Tag tag;
    const u32 tag_size = tag.read(in);
    if (tag_size == 0) {
        fuzz::expect(tag.frames().empty(), "no tag has no frames");
        return 0;
    }
    // Every frame takes its header and at least one byte of the input.
    fuzz::check_bounded(tag.frames().size(), size / (ID3Frame::header_size + 1));
    for (const ID3Frame& frame : tag.frames()) {
        if (frame.header()[0] == 'T')
            (void)tag.text(reinterpret_cast<const char*>(frame.header()));
    }

    // A new tag, with room to spare.
    test::MemoryStream fresh;
    if (tag.write(fresh, 0)) {
        fuzz::expect(tag.major_version() != 2, "frames of version 2.2 are never written");
        check_read_back(tag, fresh.bytes, u32(fresh.bytes.size()));
    }

    // In place, over the input, when the whole tag is in it (a header that
    // promises more than the file holds has no room to write into).
    if (tag_size <= size) {
        test::MemoryStream over(input);
        if (tag.write(over, tag_size)) {
            fuzz::expect(tag.major_version() != 2, "frames of version 2.2 are never rewritten");
            fuzz::expect(over.bytes.size() == input.size() &&
                             over.bytes.compare(tag_size, std::string::npos, input, tag_size) == 0,
                         "a tag written in place leaves what follows it");
            check_read_back(tag, over.bytes, tag_size);
        }
    }
    return 0;
}
