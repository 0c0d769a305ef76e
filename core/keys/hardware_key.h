#pragma once

#include <string>
#include <vector>

// One hardware button's binding: the command line the shell runs when the
// button is pressed. On a Pocket PC the bindings are sub-keys of the shell's
// key "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys" (default value: the
// command; "Name"; "ResetCmd": the command bound before); on a smartphone they
// are the shortcut files for holding a button down in "\Windows". The kind of
// device is os::is_smartphone's; a record keeps the kind it was made for.
class HardwareKey {
  public:
    // A Pocket PC button by the full registry path of its key.
    explicit HardwareKey(const std::wstring& key_path);
    // A smartphone button by its display name and the native path of its shortcut.
    HardwareKey(const std::wstring& name, const std::wstring& shortcut_path);

    // The device's buttons. Pocket PC: one per sub-key, loaded, sorted by less.
    // Smartphone: the shortcut files that exist and open for reading and
    // writing, in the fixed order, loaded.
    static std::vector<HardwareKey> enumerate_keys();
    // How many buttons there are; never creates a shortcut file.
    static int count_keys();
    // The same for the kind of device given.
    static std::vector<HardwareKey> enumerate_keys(bool smartphone);
    static int count_keys(bool smartphone);

    // Reads the binding; assigned is left as it is.
    void load();
    // Binds the button to the command; true when the binding was written. The
    // record changes only then.
    [[nodiscard]] bool assign(const std::wstring& command);
    // Gives the button its previous command back (a smartphone shortcut whose
    // previous command is not known is deleted); true when that was written.
    // The record changes only then.
    [[nodiscard]] bool reset();

    // Whether the command runs a program of the folder: true for an empty
    // folder, false for an empty command; one leading quote (" or ') of each is
    // dropped and the command must begin with the folder.
    static bool same_program(const std::wstring& program_folder, const std::wstring& command);
    // Orders by display name, compared as normalised paths.
    static bool less(const HardwareKey& a, const HardwareKey& b);

    const std::wstring& key_path() const { return key_path_; }
    const std::wstring& name() const { return name_; }
    const std::wstring& command() const { return command_; }
    const std::wstring& reset_command() const { return reset_command_; }
    const std::wstring& shortcut_path() const { return shortcut_path_; }
    bool assigned() const { return assigned_; }
    bool is_shortcut() const { return smartphone_; }

  private:
    [[nodiscard]] bool write_binding(const std::wstring& command, const std::wstring& replaced);

    std::wstring key_path_;
    std::wstring name_;
    std::wstring command_;
    std::wstring reset_command_;
    std::wstring shortcut_path_;
    bool assigned_ = false;
    bool smartphone_ = false;
};

// The shell's key that holds one sub-key per Pocket PC button.
extern const wchar_t* const
    hardware_keys_path;  // "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys"

// The command of a quick-record button: the program's full path in double
// quotes, a blank and record.
std::wstring quick_record_command(const std::wstring& program_file);

// The command of a smartphone shortcut text: the length prefix before the first
// "#" (UTF-16 units; 0 when it is no number or negative) taken of the text behind
// it, never more than is there. False without a "#".
[[nodiscard]] bool parse_shortcut_text(const std::wstring& text, std::wstring* command);
