#include "skin_tools/skin_decompiler.h"

#include "skin/store/skin_image.h"

using namespace skin_format;

namespace {

class Decompiler {
  public:
    Decompiler(const u8* data, const SkinStringTable& table) : image_(data), table_(table) {}

    // In order, so that the nodes come sorted by name; without recursion, as
    // the tree of another compiler may be as deep as it has nodes.
    void entries(u32 root, std::vector<SkinSourceNode>& out) const {
        std::vector<u32> path;
        u32 entry = root;
        while (entry != no_entry || !path.empty()) {
            for (; entry != no_entry; entry = image_.word(entry)) path.push_back(entry);
            entry = path.back();
            path.pop_back();
            out.emplace_back();
            out.back().name = image_.text_at(image_.word(entry + 8));
            node(image_.data() + entry + entry_size, out.back());
            entry = image_.word(entry + 4);
        }
    }

  private:
    std::wstring table_text(u32 index) const { return image_.text_at(table_.at[index]); }

    void node(const u8* at, SkinSourceNode& out) const {
        const u32 fonts = image_.picture_count();
        const u32 strings = fonts + image_.font_count();
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            for (u32 i = 0; i < SkinImageView::record_count(at, kind); ++i) {
                const u8* r = SkinImageView::record(at, kind, i);
                SkinProperty p;
                p.kind = Kind(kind);
                p.key = image_.text_at(read_u16(r));
                switch (kind) {
                    case INTEGERS:
                        p.number = read_s32(r + 4);
                        break;
                    case FONTS:
                        p.text = table_text(fonts + read_u32(r + 4));
                        break;
                    case POINTS:
                        p.x = read_s16(r + 4);
                        p.y = read_s16(r + 6);
                        break;
                    case STRINGS:
                        p.text = table_text(strings + read_u16(r + 2));
                        break;
                    case PICTURES:
                        for (int c = 0; c < 8; ++c) p.corners[c] = read_u16(r + 2 + 2 * c);
                        p.text = table_text(r[18]);
                        p.flag = r[19];
                        break;
                    case COLORS:
                        p.red = r[4];
                        p.green = r[5];
                        p.blue = r[6];
                        break;
                }
                out.properties.push_back(std::move(p));
            }
        }
        const u32 children = SkinImageView::child_count(at);
        out.children.resize(children);
        for (u32 i = 0; i < children; ++i) node(image_.child(at, i), out.children[i]);
    }

    SkinImageView image_;
    const SkinStringTable& table_;
};

}  // namespace

bool decompile_skin(const u8* data, u32 size, SkinSource* out, std::wstring* reason) {
    SkinStringTable table;
    bool not_a_skin = false;
    if (!check_skin_image(data, size, &table, reason, &not_a_skin))
        return false;
    SkinSource source;
    const SkinImageView image(data);
    Decompiler(data, table).entries(image.root(), source.nodes);
    *out = std::move(source);
    return true;
}
