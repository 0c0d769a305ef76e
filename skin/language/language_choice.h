#pragma once

#include <string>
#include <vector>

#include "core/files/directory_walk.h"
#include "skin/framework/menu_item.h"
#include "skin/language/dictionary.h"

// The choice of language. A language is a file "<name>.lng" in the program's
// folder "%app_path%", named after the English name of the language
// ("english.lng", "german.lng"); names are found without regard to case, so
// the system language "GERMAN" finds "german.lng". The choice survives
// restarts as the string value "Language" under
// "HKEY_CURRENT_USER\Software\DORV\<product>". GUI thread only.

// Collects what a walk finds, in the walk's order.
class FileListCollector : public DirectoryVisitor {
  public:
    bool on_file(const std::wstring& path) override;
    bool on_folder(const std::wstring& path) override;

    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

// "%app_path%/<name>.lng"; empty for a name that holds a path separator, so
// that no name reaches outside the program's folder.
std::wstring language_file(const std::wstring& name);

// The language files of the program's folder, in the walk's order.
std::vector<std::wstring> language_files();

// Loads the first language that opens: the registry's choice, the system
// language, "english", then every language file in the walk's order. False,
// with dict unchanged, when none opens.
bool load_language(Dictionary& dict, const std::wstring& product);

// More than one language file is there to choose from.
bool has_several_languages();

// The "Language" menu and its choices. For name "Language": appends one item
// "Language#<stem>" per language file (sorted by path, the current language
// checked without regard to case), then "Cancel" in style; returns false.
// For "Language#<stem>": switches to that language unless it is the current
// one, stores the choice and returns true. Anything else: false.
bool language_menu(Dictionary& dict, const std::wstring& product, const std::wstring& name,
                   std::vector<MenuItem>& items, const std::wstring& style);
