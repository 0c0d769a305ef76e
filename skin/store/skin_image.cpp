#include "skin/store/skin_image.h"

#include <unordered_map>
#include <unordered_set>

#include "core/text/text.h"
#include "core/text/utf16.h"
#include "skin/store/skin_names.h"

using namespace skin_format;

namespace {

class Checker {
  public:
    Checker(const u8* data, u32 size, SkinStringTable* strings)
        : data_(data), size_(size), strings_(strings) {}

    bool run() { return strings() && tree(); }
    std::wstring reason;

  private:
    bool fail(const std::wstring& why) {
        reason = why;
        return false;
    }
    static std::wstring at_text(const wchar_t* what, u64 at) {
        return std::wstring() << what << L" at " << static_cast<unsigned long long>(at);
    }

    // The units of the zero-terminated string at the offset, or -1 when it
    // does not start at an even offset inside the image or runs past its end.
    long long string_units(u64 at) const {
        if (at % 2 != 0 || at >= size_)
            return -1;
        for (u64 p = at; p + 1 < size_; p += 2)
            if (data_[p] == 0 && data_[p + 1] == 0)
                return static_cast<long long>((p - at) / 2);
        return -1;
    }

    // Names are shared by many records: each offset is scanned once.
    bool name_ok(u32 at) {
        if (good_names_.count(at) != 0)
            return true;
        if (string_units(at) < 0)
            return false;
        good_names_.insert(at);
        return true;
    }

    bool strings() {
        const u32 area = read_u32(data_ + string_area_at);
        pictures_ = read_u32(data_ + picture_count_at);
        fonts_ = read_u32(data_ + font_count_at);
        texts_ = read_u32(data_ + string_count_at);
        if (area > size_ || area % 2 != 0)
            return fail(at_text(L"string area outside the file", area));
        const u64 total = u64(pictures_) + fonts_ + texts_;
        // Every text takes at least its zero unit.
        if (total > (size_ - area) / 2)
            return fail(std::wstring()
                        << L"more strings (" << static_cast<unsigned long long>(total)
                        << L") than the string area holds");
        strings_->at.clear();
        strings_->units.clear();
        strings_->at.reserve(total);
        strings_->units.reserve(total);
        u64 cursor = area;
        for (u64 i = 0; i < total; ++i) {
            const long long units = string_units(cursor);
            if (units < 0)
                return fail(at_text(L"string past the end", cursor));
            strings_->at.push_back(u32(cursor));
            strings_->units.push_back(u32(units));
            cursor += 2 * u64(units) + 2;
        }
        return true;
    }

    bool tree() {
        std::unordered_set<u32> entries;
        std::vector<u32> pending;
        if (read_u32(data_ + root_at) != no_entry)
            pending.push_back(read_u32(data_ + root_at));
        while (!pending.empty()) {
            const u32 e = pending.back();
            pending.pop_back();
            if (!entries.insert(e).second)
                return fail(at_text(L"tree entry reached twice", e));
            if (e % 4 != 0 || u64(e) + entry_size + node_size > size_)
                return fail(at_text(L"tree entry outside the file", e));
            if (!name_ok(read_u32(data_ + e + 8)))
                return fail(at_text(L"bad name of the tree entry", e));
            for (u32 side : {read_u32(data_ + e), read_u32(data_ + e + 4)})
                if (side != no_entry)
                    pending.push_back(side);
            if (!nodes(e + entry_size))
                return false;
        }
        return true;
    }

    // The node and everything below it, depth first, without recursion. Each
    // node is reached once: a shared child would make the elements built from
    // the skin grow beyond the file's size.
    bool nodes(u32 top) {
        struct Step {
            u32 at;
            u32 next_child;
        };
        std::vector<Step> stack;
        if (!enter(top, 0))
            return false;
        stack.push_back({top, 0});
        while (!stack.empty()) {
            Step& step = stack.back();
            const u8* node = data_ + step.at;
            if (step.next_child == read_u16(node + 14)) {
                state_[step.at] = DONE;
                stack.pop_back();
                continue;
            }
            const u32 child = read_u32(node + node_size + 4 * step.next_child++);
            if (!enter(child, int(stack.size())))
                return false;
            stack.push_back({child, 0});
        }
        return true;
    }

    // Checks a node's own record and puts it on the path.
    bool enter(u32 at, int depth) {
        const auto seen = state_.find(at);
        if (seen != state_.end())
            return fail(at_text(
                seen->second == ON_PATH ? L"node is its own descendant" : L"node reached twice",
                at));
        if (depth > max_depth)
            return fail(at_text(L"nodes nest too deep", at));
        if (!record(at))
            return false;
        state_[at] = ON_PATH;
        return true;
    }

    bool record(u32 at) {
        if (at % 4 != 0 || u64(at) + node_size > size_)
            return fail(at_text(L"node outside the file", at));
        const u8* node = data_ + at;
        const u32 children = read_u16(node + 14);
        if (u64(at) + node_size + 4 * u64(children) > size_)
            return fail(at_text(L"children past the end of node", at));
        for (int k = 0; k < KIND_COUNT; ++k) {
            const u16 lo = read_u16(node + 2 * k), hi = read_u16(node + 2 * k + 2);
            if (lo > hi)
                return fail(at_text(L"bounds fall in node", at));
            if (lo % 2 != 0)
                return fail(at_text(L"odd bound in node", at));
        }
        if (u64(at) + read_u16(node + 12) > size_)
            return fail(at_text(L"records past the end of node", at));
        for (int k = 0; k < KIND_COUNT; ++k) {
            const u32 count = SkinImageView::record_count(node, k);
            for (u32 i = 0; i < count; ++i) {
                const u8* r = SkinImageView::record(node, k, i);
                if (!name_ok(read_u16(r)))
                    return fail(at_text(L"bad record name in node", at));
                if (!index_ok(k, r))
                    return fail(at_text(L"index out of range in node", at));
            }
        }
        return true;
    }

    bool index_ok(int kind, const u8* r) const {
        switch (kind) {
            case FONTS:
                return read_u32(r + 4) < fonts_;
            case STRINGS:
                return read_u16(r + 2) < texts_;
            case PICTURES:
                return r[18] < pictures_;
            default:
                return true;
        }
    }

    enum State : u8 { ON_PATH, DONE };

    const u8* data_;
    u32 size_;
    SkinStringTable* strings_;
    u32 pictures_ = 0, fonts_ = 0, texts_ = 0;
    std::unordered_set<u32> good_names_;
    std::unordered_map<u32, State> state_;
};

}  // namespace

bool check_skin_image(const u8* data, u32 size, SkinStringTable* strings, std::wstring* reason,
                      bool* bad_magic) {
    *bad_magic = size < header_size;
    for (int i = 0; i < 4 && !*bad_magic; ++i) *bad_magic = read_u16(data + 2 * i) != magic[i];
    if (*bad_magic) {
        *reason = size < header_size ? L"shorter than its header" : L"not a compiled skin";
        return false;
    }
    Checker checker(data, size, strings);
    if (checker.run())
        return true;
    *reason = checker.reason;
    return false;
}

std::wstring SkinImageView::text_at(u32 at) const {
    const u8* p = data_ + at;
    size_t units = 0;
    while (read_u16(p + 2 * units) != 0) ++units;
    return os::utf16le_to_wide(p, 2 * units);
}

const u8* SkinImageView::find_node(const std::wstring& name) const {
    u32 e = root();
    while (e != no_entry) {
        const int c = compare_skin_name(name, data_ + word(e + 8));
        if (c == 0)
            return data_ + e + entry_size;
        e = c < 0 ? word(e) : word(e + 4);
    }
    return nullptr;
}

const u8* SkinImageView::find_record(const u8* node, int kind, const std::wstring& key) const {
    u32 lo = 0, hi = record_count(node, kind);
    while (lo < hi) {
        const u32 mid = (lo + hi) / 2;
        const u8* r = record(node, kind, mid);
        const int c = compare_skin_name(key, data_ + read_u16(r));
        if (c == 0)
            return r;
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}
