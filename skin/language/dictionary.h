#pragma once

#include <map>
#include <string>

// A key/value table of visible texts, read from a language file such as
// "%app_path%/english.lng" (or "keyboard.txt"). Every text the user sees is
// looked up here by its key; a key the table lacks shows as itself.
//
// The file is UTF-16LE when its size is even and it begins with the bytes
// FF FE; otherwise every byte is one character (no code-page conversion). Each
// entry is a key and a value on one line:
//   key=value         value up to the line end, trailing blanks and "=" kept
//   key value         the blanks between are skipped (so "key = v" gives "= v")
//   key               an empty value
// White space and empty lines between entries are skipped; there are no
// escapes and no comments. An empty key is dropped; a later key replaces an
// earlier one. Nothing in the text is trusted: any bytes give some table.
//
// GUI thread only. reload swaps the whole table only after the file opened, so
// a failed switch leaves the previous language in force.
class Dictionary {
  public:
    Dictionary() = default;
    // path is kept; a file that cannot be opened leaves the table empty.
    explicit Dictionary(const std::wstring& path);
    virtual ~Dictionary() = default;
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    // Adds the file's entries to the table; false only when it cannot be
    // opened (an empty or unparsable file gives true).
    bool parse_file(const std::wstring& path);
    // Adds the entries of a text in the format above.
    void parse_text(const std::wstring& text);
    // A fresh table from the file replaces the table whole and path becomes
    // the argument; on failure nothing changes.
    bool reload(const std::wstring& path);

    // The value of key, or key itself when missing (then the reference is the
    // argument's, valid as long as it is).
    const std::wstring& translate(const std::wstring& key) const;
    // The value of key, or fallback (which may be null) when missing.
    const std::wstring* get(const std::wstring& key, const std::wstring* fallback) const;

    const std::map<std::wstring, std::wstring>& table() const { return table_; }
    // The file the table was last loaded from; empty for an empty dictionary.
    const std::wstring& path() const { return path_; }

  protected:
    std::map<std::wstring, std::wstring> table_;
    std::wstring path_;
};
