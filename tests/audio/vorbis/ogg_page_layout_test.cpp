#include "audio/vorbis/ogg_page_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
