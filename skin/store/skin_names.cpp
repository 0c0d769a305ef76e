#include "skin/store/skin_names.h"

#include "core/text/utf16.h"
#include "skin/store/skin_format.h"

namespace {

// The UTF-16 units of a wide string, one at a time; 0x10000 past the end.
class UnitCursor {
  public:
    explicit UnitCursor(const std::wstring& s) : s_(s) {}
    u32 next() {
        if (pending_ < count_)
            return units_[pending_++];
        if (at_ == s_.size())
            return 0x10000;
        count_ = os::to_utf16_units(static_cast<char32_t>(s_[at_++]), units_);
        pending_ = 1;
        return units_[0];
    }

  private:
    const std::wstring& s_;
    size_t at_ = 0;
    char16_t units_[2] = {0, 0};
    int count_ = 0;
    int pending_ = 0;
};

}  // namespace

// The end (0x10000) orders after every unit only when the other side goes on,
// hence the explicit checks: a prefix comes first.
int compare_skin_names(const std::wstring& a, const std::wstring& b) {
    UnitCursor ca(a), cb(b);
    for (;;) {
        const u32 ua = ca.next(), ub = cb.next();
        if (ua == 0x10000 || ub == 0x10000)
            return (ua != 0x10000) - (ub != 0x10000);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
}

int compare_skin_name(const std::wstring& key, const u8* name) {
    UnitCursor ck(key);
    for (;; name += 2) {
        const u32 uk = ck.next(), un = skin_format::read_u16(name);
        if (uk == 0x10000 || un == 0)
            return (uk != 0x10000) - (un != 0);
        if (uk != un)
            return uk < un ? -1 : 1;
    }
}

namespace {

bool is_separator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

}  // namespace

bool skin_picture_name_ok(const std::wstring& name) {
    if (name.empty() || is_separator(name[0]))
        return false;
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = begin;
        while (end < name.size() && !is_separator(name[end])) ++end;
        const std::wstring part = name.substr(begin, end - begin);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        begin = end + 1;
    }
    return true;
}
