#include "skin_tools/skin_compiler.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/text/text.h"
#include "core/text/utf16.h"
#include "skin/store/skin_names.h"

using namespace skin_format;

namespace {

// Texts numbered in the order they are first met.
class Numbering {
  public:
    u32 number(const std::wstring& text) {
        const auto found = numbers_.find(text);
        if (found != numbers_.end())
            return found->second;
        numbers_.emplace(text, u32(order_.size()));
        order_.push_back(text);
        return u32(order_.size() - 1);
    }
    const std::vector<std::wstring>& order() const { return order_; }

  private:
    std::map<std::wstring, u32> numbers_;
    std::vector<std::wstring> order_;
};

class Compiler {
  public:
    explicit Compiler(std::string* out) : out_(*out) {}

    bool run(const SkinSource& source) {
        std::vector<const SkinSourceNode*> top;
        for (const SkinSourceNode& node : source.nodes) top.push_back(&node);
        std::stable_sort(top.begin(), top.end(),
                         [](const SkinSourceNode* a, const SkinSourceNode* b) {
                             return compare_skin_names(a->name, b->name) < 0;
                         });
        for (size_t i = 0; i < top.size(); ++i) {
            if (top[i]->name.empty())
                return fail(L"a top-level node without a name");
            if (i > 0 && top[i]->name == top[i - 1]->name)
                return fail(std::wstring()
                            << L"two top-level nodes named {" << top[i]->name << L"}");
            if (!text_ok(top[i]->name, L"node name"))
                return false;
        }
        // Number everything in one walk of the sorted skin, so that the order
        // the source gave does not show in the image.
        for (const SkinSourceNode* node : top)
            if (!number(*node, 0))
                return false;
        for (const SkinSourceNode* node : top) node_names_.number(node->name);
        if (pictures_.order().size() > max_pictures)
            return fail(L"more than 256 pictures");
        if (strings_.order().size() > max_strings)
            return fail(L"more than 65536 strings");

        out_.assign(header_size, '\0');
        for (int i = 0; i < 4; ++i) put16(2 * i, magic[i]);
        for (const std::wstring& key : keys_.order()) {
            if (out_.size() >= name_pool_limit)
                return fail(L"record names pass the first 64 KiB");
            key_at_[key] = u32(out_.size());
            text(key);
        }
        for (const std::wstring& name : node_names_.order()) {
            name_at_[name] = u32(out_.size());
            text(name);
        }
        pad();
        put32(string_area_at, u32(out_.size()));
        put32(picture_count_at, u32(pictures_.order().size()));
        put32(font_count_at, u32(fonts_.order().size()));
        put32(string_count_at, u32(strings_.order().size()));
        for (const auto* table : {&pictures_, &fonts_, &strings_})
            for (const std::wstring& s : table->order()) text(s);
        pad();
        u32 root = no_entry;
        if (!tree(top, 0, top.size(), &root))
            return false;
        put32(root_at, root);
        if (out_.size() > 0xFFFFFFFFull)
            return fail(L"the image passes 4 GiB");
        return true;
    }

    std::wstring reason;

  private:
    bool fail(const std::wstring& why) {
        reason = why;
        return false;
    }

    bool text_ok(const std::wstring& s, const wchar_t* what) {
        if (s.find(L'\0') == std::wstring::npos)
            return true;
        return fail(std::wstring()
                    << what << L" {" << s.substr(0, s.find(L'\0')) << L"} holds a zero character");
    }

    // The node's properties by array, each array sorted by key.
    static std::vector<const SkinProperty*> sorted(const SkinSourceNode& node, int kind) {
        std::vector<const SkinProperty*> list;
        for (const SkinProperty& p : node.properties)
            if (p.kind == kind)
                list.push_back(&p);
        std::stable_sort(list.begin(), list.end(),
                         [](const SkinProperty* a, const SkinProperty* b) {
                             return compare_skin_names(a->key, b->key) < 0;
                         });
        return list;
    }

    bool number(const SkinSourceNode& node, int depth) {
        if (depth > max_depth)
            return fail(L"nodes nest too deep");
        if (node_size + 4 * node.children.size() > 0xFFFF)
            return fail(L"a node with more children than its record holds");
        for (const SkinProperty& p : node.properties)
            if (p.kind < 0 || p.kind >= KIND_COUNT)
                return fail(std::wstring() << L"property {" << p.key << L"} of no known type");
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            const auto list = sorted(node, kind);
            for (size_t i = 0; i < list.size(); ++i) {
                const SkinProperty& p = *list[i];
                if (i > 0 && p.key == list[i - 1]->key)
                    return fail(std::wstring() << L"two " << skin_kind_name(Kind(kind))
                                               << L" properties named {" << p.key << L"}");
                if (!text_ok(p.key, L"key") || !text_ok(p.text, L"text"))
                    return false;
                keys_.number(p.key);
                if (kind == PICTURES) {
                    if (!skin_picture_name_ok(p.text))
                        return fail(std::wstring() << L"picture name {" << p.text
                                                   << L"} leaves the skin's folder");
                    pictures_.number(p.text);
                } else if (kind == FONTS) {
                    fonts_.number(p.text);
                } else if (kind == STRINGS) {
                    strings_.number(p.text);
                }
            }
        }
        for (const SkinSourceNode& child : node.children)
            if (!number(child, depth + 1))
                return false;
        return true;
    }

    // Entries of top[lo, hi) with their middle as the root, in pre-order.
    bool tree(const std::vector<const SkinSourceNode*>& top, size_t lo, size_t hi, u32* at) {
        if (lo == hi) {
            *at = no_entry;
            return true;
        }
        const size_t mid = lo + (hi - lo) / 2;
        const u32 entry = u32(out_.size());
        out_.append(entry_size, '\0');
        put32(entry + 8, name_at_[top[mid]->name]);
        u32 left = no_entry, right = no_entry, node = 0;
        if (!write_node(*top[mid], &node) || !tree(top, lo, mid, &left) ||
            !tree(top, mid + 1, hi, &right))
            return false;
        put32(entry, left);
        put32(entry + 4, right);
        *at = entry;
        return true;
    }

    // The node record and its arrays, then its children's, in pre-order.
    bool write_node(const SkinSourceNode& node, u32* at) {
        const u32 start = u32(out_.size());
        const u32 children = u32(node.children.size());
        out_.append(node_size + 4 * children, '\0');
        u32 bound = node_size + 4 * children;
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            put16(start + 2 * kind, u16(bound));
            for (const SkinProperty* p : sorted(node, kind)) write_record(kind, *p);
            bound = u32(out_.size()) - start;
            if (bound > 0xFFFF)
                return fail(L"a node whose properties pass 65535 bytes");
        }
        put16(start + 12, u16(bound));
        put16(start + 14, u16(children));
        for (u32 i = 0; i < children; ++i) {
            u32 child = 0;
            if (!write_node(node.children[i], &child))
                return false;
            put32(start + node_size + 4 * i, child);
        }
        *at = start;
        return true;
    }

    void write_record(int kind, const SkinProperty& p) {
        const u32 r = u32(out_.size());
        out_.append(record_size[kind], '\0');
        put16(r, u16(key_at_[p.key]));
        switch (kind) {
            case INTEGERS:
                put32(r + 4, u32(p.number));
                break;
            case FONTS:
                put32(r + 4, fonts_.number(p.text));
                break;
            case POINTS:
                put16(r + 4, u16(p.x));
                put16(r + 6, u16(p.y));
                break;
            case STRINGS:
                put16(r + 2, u16(strings_.number(p.text)));
                break;
            case PICTURES:
                for (int i = 0; i < 8; ++i) put16(r + 2 + 2 * i, p.corners[i]);
                out_[r + 18] = char(pictures_.number(p.text));
                out_[r + 19] = char(p.flag);
                break;
            case COLORS:
                out_[r + 4] = char(p.red);
                out_[r + 5] = char(p.green);
                out_[r + 6] = char(p.blue);
                break;
        }
    }

    void put16(size_t at, u16 v) {
        out_[at] = char(v & 0xFF);
        out_[at + 1] = char(v >> 8);
    }
    void put32(size_t at, u32 v) {
        put16(at, u16(v & 0xFFFF));
        put16(at + 2, u16(v >> 16));
    }
    void text(const std::wstring& s) {
        out_ += os::wide_to_utf16le(s);
        out_.append(2, '\0');
    }
    void pad() {
        while (out_.size() % 4 != 0) out_ += '\0';
    }

    std::string& out_;
    Numbering keys_, node_names_, pictures_, fonts_, strings_;
    std::map<std::wstring, u32> key_at_, name_at_;
};

}  // namespace

bool compile_skin(const SkinSource& source, std::string* image, std::wstring* reason) {
    std::string out;
    Compiler compiler(&out);
    if (!compiler.run(source)) {
        *reason = compiler.reason;
        return false;
    }
    *image = std::move(out);
    return true;
}
