#include "audio/vorbis/ogg_page_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/media.h"
#include "tests/support/memory_stream.h"

namespace {

// The pages of an Ogg file, as they stand one behind the other.
std::vector<std::string> pages_of(const std::string& file) {
    std::vector<size_t> starts;
    for (size_t at = file.find("OggS"); at != std::string::npos; at = file.find("OggS", at + 1))
        starts.push_back(at);
    std::vector<std::string> pages;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : file.size();
        pages.push_back(file.substr(starts[i], end - starts[i]));
    }
    return pages;
}

std::string joined(const std::vector<std::string>& pages) {
    std::string out;
    for (const std::string& page : pages) out += page;
    return out;
}

TEST(OggPageLayout, OnlyWholePagesOneBehindTheOtherCountAsClean) {
    // Twelve seconds: several audio pages.
    const std::string mono = test::read_media("tone_long_44100.ogg");
    const std::string stereo = test::read_media("tone_stereo_44100.ogg");
    const std::vector<std::string> a = pages_of(mono);
    const std::vector<std::string> b = pages_of(stereo);
    ASSERT_GE(a.size(), 6u);
    ASSERT_GE(b.size(), 2u);

    std::vector<std::string> holed = a;
    holed.erase(holed.begin() + 3);
    std::string pattern_inside = mono;
    pattern_inside.replace(a[0].size() + a[1].size() + a[2].size() + 100, 4, "OggS");
    std::vector<std::string> gap = a;
    gap[2] = "garbage" + gap[2];
    std::vector<std::string> interleaved = {b[0], a[0], b[1], a[1]};
    for (size_t i = 2; i < a.size(); ++i) interleaved.push_back(a[i]);

    struct Case {
        const char* name;
        std::string bytes;
        bool clean;
    };
    const std::vector<Case> cases = {
        {"an encoder's file", mono, true},
        {"a page left out", joined(holed), true},
        {"bytes without a page behind the last", mono + "TAG and more", true},
        {"the last page cut short", mono.substr(0, mono.size() - 50), true},
        {"two streams one after the other", mono + stereo, true},
        {"a capture pattern inside a page", pattern_inside, false},
        {"garbage between pages", joined(gap), false},
        {"two streams interleaved", joined(interleaved), false},
        {"a page behind the end of its stream", mono + a.back(), false},
        {"pages that overlap and mix streams", test::read_media("damaged_seek.ogg"), false},
        {"no page", std::string(100, 'x'), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryStream in(c.bytes);
        EXPECT_EQ(ogg_pages_laid_out_cleanly(in), c.clean);
    }
}

// The check runs under the reader's lock while the player waits on it: every
// byte is read once, however long the file, and a pattern is found wherever it
// stands, also far into the file.
TEST(OggPageLayout, ReadsALongFileOnceAndJudgesItsLastPages) {
    const std::string mono = test::read_media("tone_long_44100.ogg");
    const std::string stereo = test::read_media("tone_stereo_44100.ogg");
    std::string chained;
    while (chained.size() < 200000) chained += mono + stereo;
    std::vector<size_t> starts;
    for (size_t at = chained.find("OggS"); at != std::string::npos;
         at = chained.find("OggS", at + 1))
        starts.push_back(at);
    // Patterns inside the pages around every place where a reader in pieces of
    // a power of two might cut, and one in the last page.
    std::vector<size_t> inside;
    for (size_t cut = 4096; cut < chained.size(); cut *= 2)
        for (size_t at = cut - 3; at <= cut + 1; ++at) inside.push_back(at);
    inside.push_back((starts.back() + chained.size()) / 2);

    test::MemoryStream clean(chained);
    EXPECT_TRUE(ogg_pages_laid_out_cleanly(clean));
    u64 read = 0;
    for (u32 n : clean.reads) read += n;
    EXPECT_LE(read, chained.size());

    // A pattern that would touch a page's header or the next page's start is left out.
    const auto near_a_header = [&](size_t at) {
        return std::any_of(starts.begin(), starts.end(),
                           [&](size_t start) { return start < at + 4 && at < start + 27 + 255; });
    };
    for (size_t at : inside) {
        if (near_a_header(at))
            continue;
        SCOPED_TRACE(at);
        std::string bytes = chained;
        bytes.replace(at, 4, "OggS");
        test::MemoryStream in(bytes);
        EXPECT_FALSE(ogg_pages_laid_out_cleanly(in));
    }
}

}  // namespace
