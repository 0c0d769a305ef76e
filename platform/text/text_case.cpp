#include "platform/text/text_case.h"

#include <cwctype>
#include <locale>
#include <utility>

namespace platform {
namespace {

// The C locale maps only ASCII; its UTF-8 variant knows every script.
const std::ctype<wchar_t>* unicode_ctype() {
    static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale unicode("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(unicode);
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return facet;
}

}  // namespace

std::wstring lower_case(std::wstring text) {
    if (const auto* facet = unicode_ctype()) {
        facet->tolower(text.data(), text.data() + text.size());
    } else {
        for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return text;
}

std::wstring upper_case(std::wstring text) {
    if (const auto* facet = unicode_ctype()) {
        facet->toupper(text.data(), text.data() + text.size());
    } else {
        for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return text;
}

std::wstring fold_case(std::wstring text) {
    return lower_case(std::move(text));
}

}  // namespace platform
