#include "document/contacts/contacts_session.h"

#include <vector>

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/contacts/contact_store.h"

namespace {

const DynamicLibrary& pim_library() {
    static const DynamicLibrary library(L"pimstore.dll");
    return library;
}

}  // namespace

ContactsSession::ContactsSession() : ContactsSession(pim_library()) {}

ContactsSession::ContactsSession(const DynamicLibrary& library) : library_(library) {
    auto open = library_.function<platform::OpenContactStoreFunction>("OpenContactStore");
    auto close = library_.function<platform::CloseContactStoreFunction>("CloseContactStore");
    // Without the close the store could not be given back: not opened at all.
    if (open && close)
        store_ = open();
}

ContactsSession::~ContactsSession() {
    if (!store_)
        return;
    auto close = library_.function<platform::CloseContactStoreFunction>("CloseContactStore");
    if (close)
        close(store_);
}

void ContactsSession::read_picture(SharedBuffer& picture, u32 object_id) {
    picture = SharedBuffer();
    if (!store_ || object_id == 0)
        return;
    auto read = library_.function<platform::ReadContactPictureFunction>("ReadContactPicture");
    if (!read)
        return;
    std::vector<u8> bytes;
    if (read(store_, object_id, picture_limit, &bytes) != platform::contacts_ok)
        return;
    if (bytes.empty() || bytes.size() > picture_limit)
        return;
    picture = SharedBuffer(u32(bytes.size()), bytes.data());
}

bool find_contact_by_phone(ContactsSession& session, const std::wstring& number, u32& object_id) {
    const DynamicLibrary& library = session.library();
    if (!library.is_loaded()) {
        os::log() << "find_contact_by_phone: library not valid\n";
        return false;
    }
    auto find = library.function<platform::FindMatchingContactFunction>("FindMatchingContact");
    if (!find) {
        os::log() << "find_contact_by_phone: no function\n";
        return false;
    }
    u32 id = 0;
    if (!session.is_open() || find(session.store(), number, platform::find_matching_phone, &id,
                                   nullptr) != platform::contacts_ok) {
        os::log() << "find_contact_by_phone: bad result\n";
        return false;
    }
    object_id = id;
    return true;
}

SharedBuffer caller_picture(const std::wstring& number) {
    SharedBuffer picture;
    ContactsSession session;
    u32 object_id = 0;
    if (find_contact_by_phone(session, number, object_id))
        session.read_picture(picture, object_id);
    return picture;
}
