#include "document/names/file_names.h"

#include "core/files/file_info.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "platform/text/utf8.h"

namespace {

// The whole path, in characters, as the handheld's shell keeps it.
constexpr size_t longest_path = 250;
// The host's limit on one file name, in bytes of UTF-8.
constexpr size_t longest_host_name = 255;
// Room kept for the "~N" that makes a name unique.
constexpr size_t unique_suffix_room = 8;

bool is_forbidden(wchar_t c) {
    static const std::wstring forbidden = L"<>:\"/\\|?*";
    return c < 0x20 || c == 0x7F || forbidden.find(c) != std::wstring::npos;
}

size_t utf8_length(const std::wstring& text) {
    return platform::to_utf8(text).size();
}

}  // namespace

std::wstring make_file_name(const std::wstring& folder, const std::wstring& name,
                            const std::wstring& ext) {
    const std::wstring dot_ext = L"." + ext;
    std::wstring cut = name;
    const size_t length = os::join_path(folder, name + dot_ext).size();
    if (length > longest_path) {
        const size_t excess = length - longest_path;
        cut.resize(cut.size() > excess ? cut.size() - excess : 0);
    }
    // Characters are whole code points here, so cutting one at a time stays on
    // a character boundary in UTF-8 too.
    const size_t ext_bytes = utf8_length(dot_ext);
    while (!cut.empty() && utf8_length(cut) + ext_bytes + unique_suffix_room > longest_host_name)
        cut.pop_back();
    for (wchar_t& c : cut) {
        if (is_forbidden(c))
            c = L' ';
    }
    // A name that starts with a dot is a hidden file on the host: the dots it
    // starts with become blanks too, and an empty name one blank, so that no
    // recording hides.
    for (wchar_t& c : cut) {
        if (c != L'.')
            break;
        c = L' ';
    }
    if (cut.empty())
        cut = L" ";

    std::wstring path = os::join_path(folder, cut + dot_ext);
    for (unsigned n = 1; FileInfo(path).exists(); ++n) {
        std::wstring numbered = cut;
        numbered << L"~" << n << dot_ext;
        path = os::join_path(folder, numbered);
    }
    return path;
}

bool is_audio_file(const std::wstring& path) {
    if (path.size() < 4)
        return false;
    const std::wstring end = os::to_lower(path.substr(path.size() - 4));
    return end == L".mp3" || end == L".wav";
}

bool is_in_main_memory(const std::wstring& path) {
    static const std::wstring main_memory = os::native_path(L"%my_documents%");
    return path.size() >= main_memory.size() &&
           path.compare(0, main_memory.size(), main_memory) == 0;
}
