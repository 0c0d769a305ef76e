#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The device's contacts, in place of the handheld's contact store: a folder of
// vCard files, one contact a ".vcf" file, as khard and vdirsyncer keep an
// address book (device.ini's [system] contacts; "\Contacts" by default). The
// files are outside input: a file larger than max_file_bytes is passed over,
// and a picture is decoded only after its decoded size was checked.
//
// A store is opened for one lookup: it lists the folder once. A contact's id
// is its place among all the contacts of that list (1, 2, ... through the
// files in the order of their names, and through each file's cards in their
// order), so that a whole address book in one file gives each of its people
// an id of their own. GUI thread; nothing is shared between stores.
class ContactStore {
  public:
    static constexpr std::size_t max_file_bytes = 16u << 20;

    // The contacts of the device folder; a missing folder is an empty store.
    explicit ContactStore(const std::wstring& folder);

    // The contact with the number that matches it most closely (phone_match.h),
    // of equals the first; false for a number without digits and when no
    // contact has it.
    [[nodiscard]] bool find_by_phone(const std::wstring& number, std::uint32_t* id,
                                     std::wstring* name) const;

    enum class Picture { ok, none, too_large };
    // The picture of the contact: ok with its bytes, none when the contact or its
    // picture is missing or unreadable, too_large (nothing decoded) when it
    // would be more than limit bytes.
    Picture picture(std::uint32_t id, std::size_t limit, std::vector<std::uint8_t>* out) const;

    std::size_t file_count() const { return files_.size(); }

  private:
    std::vector<std::wstring> files_;  // device paths, sorted by name
    // The contact the last find_by_phone found (0 for none) and its picture's
    // base64 text: its picture is asked for next, and its file, up to
    // max_file_bytes, is then not read and parsed a second time.
    mutable std::uint32_t found_id_ = 0;
    mutable std::string found_photo_;
};

// The store as the program reaches it: the module "pimstore.dll" of the
// module table, with these functions by name.
constexpr std::int32_t contacts_ok = 0;
constexpr std::int32_t contacts_not_found = 1;
constexpr std::int32_t contacts_invalid_argument = 2;
constexpr std::int32_t contacts_too_large = 3;
// The only flag: match phone numbers.
constexpr std::uint32_t find_matching_phone = 1;

// "OpenContactStore": the store of the configured folder; "CloseContactStore"
// releases it.
using OpenContactStoreFunction = ContactStore* (*)();
using CloseContactStoreFunction = void (*)(ContactStore*);
// "FindMatchingContact" (store, number, flags, id, name or null): contacts_ok
// with the id filled, contacts_not_found, or contacts_invalid_argument for a
// null store or flags other than find_matching_phone.
using FindMatchingContactFunction = std::int32_t (*)(ContactStore*, const std::wstring&,
                                                     std::uint32_t, std::uint32_t*, std::wstring*);
// "ReadContactPicture" (store, id, limit, bytes): contacts_ok with the bytes,
// contacts_not_found (no such contact or picture), contacts_too_large.
using ReadContactPictureFunction = std::int32_t (*)(ContactStore*, std::uint32_t, std::uint32_t,
                                                    std::vector<std::uint8_t>*);

[[nodiscard]] ContactStore* open_contact_store();
void close_contact_store(ContactStore* store);
std::int32_t find_matching_contact(ContactStore* store, const std::wstring& number,
                                   std::uint32_t flags, std::uint32_t* id, std::wstring* name);
[[nodiscard]] std::int32_t read_contact_picture(ContactStore* store, std::uint32_t id,
                                                std::uint32_t limit,
                                                std::vector<std::uint8_t>* out);

}  // namespace platform
