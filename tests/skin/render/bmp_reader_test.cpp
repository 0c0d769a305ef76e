#include "skin/render/bmp_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "skin/render/picture.h"
#include "tests/support/log_switch.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_device.h"

namespace {

void put16(std::string& s, size_t at, u32 v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8 & 0xFF);
}
void put32(std::string& s, size_t at, u32 v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

// The pixel a test BMP holds at (x, y) of the picture (y from the top).
u16 pixel_at(int x, int y) {
    return u16(0x1000 * (y + 1) + x * 0x21 + 3);
}

struct BmpShape {
    s32 width = 3;
    s32 height = 2;  // negative: top-down
    u16 bits = 16;
    u32 offset = 54;
    u32 compression = 0;
};

// A BMP as a painting program writes one: headers, any gap up to the data
// offset (bit-field masks, say), then the rows in file order, each padded to
// 4 bytes. rows_written limits how many rows the file really holds.
std::string make_bmp(const BmpShape& b, int rows_written = -1) {
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    put32(s, 10, b.offset);
    put32(s, 14, 40);
    put32(s, 18, u32(b.width));
    put32(s, 22, u32(b.height));
    put16(s, 26, 1);
    put16(s, 28, b.bits);
    put32(s, 30, b.compression);
    if (b.offset > 54)
        s.append(b.offset - 54, '\x77');
    const long long height = b.height < 0 ? -static_cast<long long>(b.height) : b.height;
    const int rows = rows_written < 0 ? int(height) : rows_written;
    for (int i = 0; i < rows; ++i) {
        const int y = b.height > 0 ? int(height) - 1 - i : i;
        std::string row(size_t((16 * b.width + 31) / 32 * 4), '\x55');
        for (int x = 0; x < b.width; ++x) put16(row, size_t(2 * x), pixel_at(x, y));
        s += row;
    }
    return s;
}

void expect_picture(const Surface* s, int width, int height, const char* name) {
    ASSERT_NE(s, nullptr) << name;
    ASSERT_EQ(s->width(), width) << name;
    ASSERT_EQ(s->height(), height) << name;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(s->row(y)[x], pixel_at(x, y)) << name << " at " << x << "," << y;
}

TEST(ReadBmp16, ReadsRowsInEitherOrderWithPaddingAndAGap) {
    const struct {
        const char* name;
        BmpShape shape;
    } cases[] = {
        {"bottom-up, odd width", {3, 2, 16, 54, 0}},
        {"top-down", {3, -2, 16, 54, 0}},
        {"even width, no padding", {4, 3, 16, 54, 0}},
        {"bit fields with masks, offset 66", {5, 2, 16, 66, 3}},
        {"one pixel", {1, 1, 16, 54, 0}},
    };
    for (const auto& c : cases) {
        test::MemoryStream in(make_bmp(c.shape));
        std::unique_ptr<Surface> s = read_bmp16(in);
        expect_picture(s.get(), c.shape.width,
                       c.shape.height < 0 ? -c.shape.height : c.shape.height, c.name);
    }
}

TEST(ReadBmp16, RefusesMalformedFilesWithALogLine) {
    test::TempDevice device;
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* line;  // null: refused without a line of its own
    } cases[] = {
        {"24 bits", make_bmp({3, 2, 24, 54, 0}), nullptr},
        {"8 bits", make_bmp({3, 2, 8, 54, 0}), nullptr},
        {"width 0", make_bmp({0, 2, 16, 54, 0}), L"read_bmp16 bad width=0\n"},
        {"negative width", make_bmp({-3, 2, 16, 54, 0}, 0), L"read_bmp16 bad width=-3\n"},
        {"height 0", make_bmp({3, 0, 16, 54, 0}), L"read_bmp16 bad height=0\n"},
        {"lowest height", make_bmp({3, INT_MIN, 16, 54, 0}, 0), L"read_bmp16 too large, pixels=6442450944\n"},
        {"too wide", make_bmp({40000, 1, 16, 54, 0}, 0), L"read_bmp16 too large, pixels=40000\n"},
        {"too many pixels", make_bmp({30000, 30000, 16, 54, 0}, 0), L"read_bmp16 too large, pixels=900000000\n"},
        {"data inside the headers", make_bmp({3, 2, 16, 20, 0}), L"read_bmp16 pixel data inside the headers, offset=20\n"},
        {"run-length compression", make_bmp({3, 2, 16, 54, 1}), L"read_bmp16 unknown compression=1\n"},
        {"short header", make_bmp({3, 2, 16, 54, 0}).substr(0, 40), L"read_bmp16 short header\n"},
        {"short rows", make_bmp({3, 4, 16, 54, 0}, 2), L"read_bmp16 short read, row=2\n"},
        {"half a row", make_bmp({3, 1, 16, 54, 0}).substr(0, 57), L"read_bmp16 short read, row=0\n"},
        {"offset past the end", make_bmp({3, 2, 16, 5000, 0}, 0), L"read_bmp16 short read, row=0\n"},
        {"claims many rows, holds one", make_bmp({8000, 8000, 16, 54, 0}, 1), L"read_bmp16 short read, row=1\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        test::LogSwitch log(device);
        log.set(1);
        test::MemoryStream in(c.bytes);
        EXPECT_EQ(read_bmp16(in), nullptr) << c.name;
        EXPECT_EQ(log.text(), c.line ? std::wstring(c.line) : std::wstring()) << c.name;
    }
}

TEST(Load565, NamesTheBitmapAfterThePathOrLogsAndGivesTheDefault) {
    test::TempDevice device;
    test::write_host_file(device.host("Skins/frame.bmp"), make_bmp({5, -3, 16, 66, 3}));
    test::write_host_file(device.host("Skins/deep.bmp"), make_bmp({3, 2, 24, 54, 0}));
    test::LogSwitch log(device);
    log.set(1);

    Bitmap* created = nullptr;
    Picture p = load_565(L"\\Skins\\frame", &created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(p.bitmap.get(), created);
    EXPECT_EQ(created->name(), L"\\Skins\\frame");
    EXPECT_EQ(p.c2, (Point{5, 3}));
    EXPECT_EQ(p.c3, (Point{5, 3}));
    EXPECT_EQ(p.c1, (Point{0, 0}));
    expect_picture(&created->surface(), 5, 3, "loaded");
    EXPECT_EQ(log.text(), L"");

    for (const wchar_t* path : {L"\\Skins\\deep", L"\\Skins\\missing"}) {
        created = nullptr;
        Picture q = load_565(path, &created);
        EXPECT_EQ(created, nullptr);
        EXPECT_TRUE(q == default_picture());
        EXPECT_EQ(q.bitmap->size(), (Point{0, 0}));
    }
    EXPECT_EQ(log.text(),
              L"load_565 \\Skins\\deep is not 16bit bitmap\n"
              L"load_565 \\Skins\\missing is not 16bit bitmap\n");
}

}  // namespace
