#include "platform/contacts/contact_store.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/contacts/phone_match.h"
#include "platform/contacts/vcard.h"
#include "platform/device/device_config.h"
#include "platform/device/file_system.h"
#include "platform/device/host_file.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {

std::wstring joined(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L"\\" + name;
}

// The contacts of one file; none when it cannot be read or is too large.
std::vector<VCardContact> read_contacts(const std::wstring& path) {
    HostFile file;
    if (!file.open(path, OpenMode::read_existing))
        return {};
    const std::int64_t size = file.size();
    if (size < 0 || std::uint64_t(size) > ContactStore::max_file_bytes) {
        std::fprintf(stderr, "contacts: %s passed over (%lld bytes)\n", to_utf8(path).c_str(),
                     static_cast<long long>(size));
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::int64_t got = file.read(text.data(), text.size());
    if (got < 0)
        return {};
    text.resize(static_cast<std::size_t>(got));
    return parse_vcards(text);
}

ContactStore::Picture decoded_picture(const std::string& photo, std::size_t limit,
                                      std::vector<std::uint8_t>* out) {
    if (photo.empty())
        return ContactStore::Picture::none;
    if (base64_decoded_size(photo) > limit)
        return ContactStore::Picture::too_large;
    if (!decode_base64(photo, out) || out->empty())
        return ContactStore::Picture::none;
    return ContactStore::Picture::ok;
}

}  // namespace

ContactStore::ContactStore(const std::wstring& folder) {
    FileSearch search;
    FindData found;
    for (bool more = search.first(joined(folder, L"*.vcf"), &found); more;
         more = search.next(&found)) {
        if (found.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        files_.push_back(joined(folder, found.name));
    }
    std::sort(files_.begin(), files_.end(), [](const std::wstring& a, const std::wstring& b) {
        return fold_case(a) < fold_case(b);
    });
}

bool ContactStore::find_by_phone(const std::wstring& number, std::uint32_t* id,
                                 std::wstring* name) const {
    found_id_ = 0;
    found_photo_.clear();
    if (phone_digits(number).empty())
        return false;
    std::size_t best = 0;
    std::uint32_t position = 0;
    for (const std::wstring& file : files_) {
        std::vector<VCardContact> contacts = read_contacts(file);
        VCardContact* found = nullptr;  // the best so far, when it is in this file
        for (VCardContact& contact : contacts) {
            ++position;
            for (const std::wstring& phone : contact.phones) {
                // The closest match wins; of equals, the first.
                const std::size_t match = phone_match(number, phone);
                if (match <= best)
                    continue;
                best = match;
                found = &contact;
                found_id_ = position;
                *id = position;
                if (name)
                    *name = contact.name;
            }
        }
        if (found)
            found_photo_ = std::move(found->photo);
    }
    return best > 0;
}

ContactStore::Picture ContactStore::picture(std::uint32_t id, std::size_t limit,
                                            std::vector<std::uint8_t>* out) const {
    out->clear();
    if (id == 0)
        return Picture::none;
    if (id == found_id_)
        return decoded_picture(found_photo_, limit, out);
    // Another id: the files are read in their order up to the one that holds it.
    std::size_t first = 1;
    for (const std::wstring& file : files_) {
        const std::vector<VCardContact> contacts = read_contacts(file);
        if (id - first < contacts.size())
            return decoded_picture(contacts[id - first].photo, limit, out);
        first += contacts.size();
    }
    return Picture::none;
}

ContactStore* open_contact_store() {
    return new ContactStore(device_config()->contacts_folder);
}

void close_contact_store(ContactStore* store) {
    delete store;
}

std::int32_t find_matching_contact(ContactStore* store, const std::wstring& number,
                                   std::uint32_t flags, std::uint32_t* id, std::wstring* name) {
    if (!store || !id || flags != find_matching_phone)
        return contacts_invalid_argument;
    return store->find_by_phone(number, id, name) ? contacts_ok : contacts_not_found;
}

std::int32_t read_contact_picture(ContactStore* store, std::uint32_t id, std::uint32_t limit,
                                  std::vector<std::uint8_t>* out) {
    if (!store || !out)
        return contacts_invalid_argument;
    switch (store->picture(id, limit, out)) {
        case ContactStore::Picture::ok:
            return contacts_ok;
        case ContactStore::Picture::too_large:
            return contacts_too_large;
        case ContactStore::Picture::none:
            break;
    }
    return contacts_not_found;
}

}  // namespace platform
