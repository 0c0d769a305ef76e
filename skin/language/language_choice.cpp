#include "skin/language/language_choice.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "core/system/platform_facts.h"
#include "core/text/text.h"

namespace {

const std::wstring kMenuName = L"Language";
const std::wstring kItemPrefix = L"Language#";
const std::wstring kValueName = L"Language";

std::wstring settings_key(const std::wstring& product) {
    return L"HKEY_CURRENT_USER\\Software\\DORV\\" + product;
}

bool reload_language(Dictionary& dict, const std::wstring& name) {
    const std::wstring path = language_file(name);
    return !path.empty() && dict.reload(path);
}

}  // namespace

bool FileListCollector::on_file(const std::wstring& path) {
    files.push_back(path);
    return true;
}

bool FileListCollector::on_folder(const std::wstring& path) {
    folders.push_back(path);
    return true;
}

std::wstring language_file(const std::wstring& name) {
    if (name.find_first_of(L"\\/") != std::wstring::npos)
        return std::wstring();
    return L"%app_path%/" + name + L".lng";
}

std::vector<std::wstring> language_files() {
    FileListCollector collector;
    os::walk_directory(collector, L"%app_path%", L"*.lng", L"do_not_search", false);
    return collector.files;
}

bool load_language(Dictionary& dict, const std::wstring& product) {
    std::wstring chosen;
    // No stored choice: the default language.
    (void)os::reg_get_string(settings_key(product), kValueName, &chosen);
    for (const std::wstring& name :
         {chosen, os::get_system_language(nullptr), std::wstring(L"english")}) {
        if (reload_language(dict, name))
            return true;
    }
    for (const std::wstring& path : language_files()) {
        if (dict.reload(path))
            return true;
    }
    os::log() << "load_language: no language file in %app_path%\n";
    return false;
}

bool has_several_languages() {
    return language_files().size() > 1;
}

bool language_menu(Dictionary& dict, const std::wstring& product, const std::wstring& name,
                   std::vector<MenuItem>& items, const std::wstring& style) {
    if (name == kMenuName) {
        std::vector<std::wstring> files = language_files();
        std::sort(files.begin(), files.end());
        const std::wstring current = os::to_upper(os::base_name(dict.path()));
        for (const std::wstring& file : files) {
            const std::wstring stem = os::base_name(file);
            MenuItem item(kItemPrefix + stem, stem);
            item.checked = os::to_upper(stem) == current;
            items.push_back(item);
        }
        MenuItem cancel(L"Cancel", L"");
        cancel.style = style;
        items.push_back(cancel);
        return false;
    }
    std::wstring chosen;
    if (!os::strip_prefix(name, kItemPrefix, &chosen))
        return false;
    const std::wstring path = language_file(chosen);
    // The current language, however its name was cased or its path spelled,
    // is not loaded again and writes nothing.
    if (path.empty() || os::same_path(path, dict.path()) || !dict.reload(path))
        return false;
    // Only the choice is lost: the language is loaded already.
    (void)os::reg_set_string(settings_key(product), kValueName, chosen);
    return true;
}
