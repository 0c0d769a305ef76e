#include "skin/store/skin_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "skin/store/properties_impl.h"
#include "skin_tools/skin_decompiler.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/fake_font.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

using namespace skin_format;

// One node with one record of each kind and one child, so that every field
// has a known place.
const wchar_t* const kSkin =
    LR"(
node A {
    int i = 1
    font f = "12 0 0 0 Tahoma"
    point p = 1 2
    string s = "text"
    picture q = "pics/frame" 0 0 1 1 2 2 3 3
    color c = 1 2 3
    child { string s = "child" }
}
node B { int i = 2 }
)";

struct Image {
    std::string bytes;
    u32 word(u32 at) const { return read_u32(reinterpret_cast<const u8*>(bytes.data()) + at); }
    u16 half(u32 at) const { return read_u16(reinterpret_cast<const u8*>(bytes.data()) + at); }
    void put16(u32 at, u32 v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char(v >> 8 & 0xFF);
    }
    void put32(u32 at, u32 v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    }
    u32 root() const { return word(root_at); }
    u32 node() const { return root() + entry_size; }
};

struct Mutation {
    const char* name;
    std::function<void(Image&)> apply;
    // Empty when the file is refused without a word (not a skin at all).
    const wchar_t* reason;
};

class SkinImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::write_host_file(device.host("Skins/pics/frame.bmp"), test::small_bmp(4, 4));
        image.bytes = test::compile_text(kSkin);
        // The root is the entry of "B" (the middle of two); "A" is its left.
        ASSERT_NE(image.word(image.root()), no_entry);
    }

    test::TempDevice device;
    test::FakeFontBackend fonts;
    Image image;
};

TEST_F(SkinImageTest, TheUnchangedImageLoads) {
    test::write_host_file(device.host("Skins/x.skin"), image.bytes);
    PropertiesImpl store(L"\\Skins\\x.skin", ScreenInfo());
    EXPECT_TRUE(store.is_valid());
}

TEST_F(SkinImageTest, EveryMalformedImageGivesAnInvalidStore) {
    const u32 a_entry = image.word(image.root());
    const u32 a_node = a_entry + entry_size;
    const auto a_record = [a_node](const Image& m, int kind) {
        return a_node + m.half(a_node + 2 * kind);
    };
    // A mutation of two steps.
    const auto unterminated_string = [](Image& m) {
        m.put32(string_area_at, u32(m.bytes.size()));
        m.bytes += std::string(64, 'A');
    };
    // clang-format off
    const Mutation mutations[] = {
        {"91 bytes", [](Image& m) { m.bytes.resize(91); }, nullptr},
        {"bad magic", [](Image& m) { m.put16(0, 0x0420); }, nullptr},
        {"string area past the end", [](Image& m) { m.put32(string_area_at, 0x7FFFFFF0); }, L"string area outside the file"},
        {"odd string area", [](Image& m) { m.put32(string_area_at, m.word(string_area_at) + 1); }, L"string area outside the file"},
        {"huge string count", [](Image& m) { m.put32(string_count_at, 0xFFFFFFFF); }, L"more strings"},
        {"huge picture count", [](Image& m) { m.put32(picture_count_at, 0x40000000); }, L"more strings"},
        {"unterminated string", unterminated_string, L"string past the end"},
        {"root past the end", [](Image& m) { m.put32(root_at, 0x00FFFFF0); }, L"tree entry outside the file"},
        {"misaligned root", [](Image& m) { m.put32(root_at, m.root() + 2); }, L"tree entry outside the file"},
        {"tree cycle", [&](Image& m) { m.put32(a_entry + 4, m.root()); }, L"tree entry reached twice"},
        {"entry is its own child", [](Image& m) { m.put32(m.root(), m.root()); }, L"tree entry reached twice"},
        {"entry name above 64 KiB", [](Image& m) { m.put32(m.root() + 8, 0x10000); }, L"bad name of the tree entry"},
        {"entry name odd", [](Image& m) { m.put32(m.root() + 8, m.word(m.root() + 8) + 1); }, L"bad name of the tree entry"},
        {"falling bounds", [&](Image& m) { m.put16(a_node + 2, 0); }, L"bounds fall"},
        {"odd bound", [&](Image& m) { m.put16(a_node, m.half(a_node) + 1); }, L"odd bound"},
        {"arrays past the end", [&](Image& m) { m.put16(a_node + 12, 0xFFFE); }, L"records past the end"},
        {"huge child count", [&](Image& m) { m.put16(a_node + 14, 0xFFFF); }, L"children past the end"},
        {"child past the end", [&](Image& m) { m.put32(a_node + 16, 0x7FFFFFF0); }, L"node outside the file"},
        {"misaligned child", [&](Image& m) { m.put32(a_node + 16, m.word(a_node + 16) + 2); }, L"node outside the file"},
        {"node its own child", [&](Image& m) { m.put32(a_node + 16, a_node); }, L"node is its own descendant"},
        {"child shared with the tree", [&](Image& m) { m.put32(a_node + 16, m.node()); }, L"node reached twice"},
        {"record name past the end", [&](Image& m) { m.put16(a_node + m.half(a_node), 0xFFFE); }, L"bad record name"},
        {"font index", [&](Image& m) { m.put32(a_record(m, FONTS) + 4, 1); }, L"index out of range"},
        {"string index", [&](Image& m) { m.put16(a_record(m, STRINGS) + 2, 2); }, L"index out of range"},
        {"picture index", [&](Image& m) { m.bytes[a_record(m, PICTURES) + 18] = 1; }, L"index out of range"},
    };
    // clang-format on
    test::LogSwitch log(device);
    for (const Mutation& mutation : mutations) {
        SCOPED_TRACE(mutation.name);
        log.set(0);
        log.set(1);  // a fresh log for each case
        Image m = image;
        mutation.apply(m);
        test::write_host_file(device.host("Skins/x.skin"), m.bytes);
        PropertiesImpl store(L"\\Skins\\x.skin", ScreenInfo());
        EXPECT_FALSE(store.is_valid());
        const std::wstring text = log.text();
        if (mutation.reason) {
            EXPECT_NE(text.find(std::wstring(L"Error: skin [\\Skins\\x.skin] malformed: ") +
                                mutation.reason),
                      std::wstring::npos)
                << std::string(text.begin(), text.end());
        } else {
            EXPECT_EQ(text.find(L"malformed"), std::wstring::npos);
        }
    }
}

TEST_F(SkinImageTest, AFailedLoadKeepsTheSkinOfTheStore) {
    test::write_host_file(device.host("Skins/good.skin"), image.bytes);
    PropertiesImpl store;
    ASSERT_TRUE(Properties::load_skin(store, L"\\Skins\\good.skin", ScreenInfo()));
    Image m = image;
    m.put32(m.root(), m.root());
    test::write_host_file(device.host("Skins/bad.skin"), m.bytes);
    EXPECT_FALSE(Properties::load_skin(store, L"\\Skins\\bad.skin", ScreenInfo()));
    EXPECT_EQ(store.get_int(store.find_node(L"B"), L"i", 0), 2);
}

TEST_F(SkinImageTest, APictureNameThatLeavesTheFolderIsRefused) {
    // Same length as "pics/frame", so that nothing else moves.
    const std::string from = std::string("p\0i\0c\0s\0/\0f\0", 12);
    const std::string to = std::string(".\0.\0/\0.\0.\0/\0", 12);
    const size_t at = image.bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    image.bytes.replace(at, to.size(), to);
    test::write_host_file(device.host("Skins/x.skin"), image.bytes);
    test::LogSwitch log(device);
    log.set(1);
    PropertiesImpl store(L"\\Skins\\x.skin", ScreenInfo());
    EXPECT_FALSE(store.is_valid());
    EXPECT_NE(log.text().find(L"leaves the skin's folder"), std::wstring::npos);
}

// Seeded mutations of a sound image: whatever the checker lets through must
// read without leaving the image (AddressSanitizer watches), and a decompiled
// image compiles again.
TEST(SkinImageMutations, NoMutationReadsOutsideTheImage) {
    const std::string base = test::compile_text(kSkin);
    std::mt19937 random(20240611);
    int passed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = base;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const u32 at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = char(random());
                    break;
                case 1:
                    bytes[at] ^= char(1u << (random() % 8));
                    break;
                case 2:
                    bytes.resize(at);
                    break;
                default:
                    bytes[at & ~3u] = char(random() % 0x80);
                    break;
            }
            if (bytes.empty())
                break;
        }
        // A heap copy of exactly the bytes, so that reading one past is caught.
        std::vector<u8> heap(bytes.begin(), bytes.end());
        SkinStringTable table;
        std::wstring reason;
        bool not_a_skin = false;
        if (!check_skin_image(heap.data(), u32(heap.size()), &table, &reason, &not_a_skin))
            continue;
        ++passed;
        SkinSource source;
        ASSERT_TRUE(decompile_skin(heap.data(), u32(heap.size()), &source, &reason));
        const SkinImageView view(heap.data());
        for (const SkinSourceNode& node : source.nodes) {
            // A mutated name may break the order of the tree: not found then.
            const u8* found = view.find_node(node.name);
            if (found)
                for (const SkinProperty& p : node.properties)
                    view.find_record(found, p.kind, p.key);
        }
    }
    EXPECT_GT(passed, 0) << "some mutations keep the image sound";
}

}  // namespace
