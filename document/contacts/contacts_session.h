#pragma once

#include <string>

#include "core/base/shared_buffer.h"
#include "core/base/types.h"
#include "core/system/dynamic_library.h"

namespace platform {
class ContactStore;
}

// The caller's contact and its picture, for the tag of a call recording. The
// contact store is the library "pimstore.dll", loaded by name: a session opens
// the store for one lookup and closes it when it goes. Every failure ends the
// lookup quietly (no contact, an empty picture); a failed step skips every
// later one, so nothing is asked of a store that is not there. GUI thread.
class ContactsSession {
  public:
    // A picture larger than this is not read.
    static constexpr u32 picture_limit = 200000;

    // The process's "pimstore.dll", loaded at the first session and kept.
    ContactsSession();
    // The session over a library of the caller's (tests).
    explicit ContactsSession(const DynamicLibrary& library);
    ~ContactsSession();
    ContactsSession(const ContactsSession&) = delete;
    ContactsSession& operator=(const ContactsSession&) = delete;

    // The store opened; false when the library or its store is missing.
    bool is_open() const { return store_ != nullptr; }
    const DynamicLibrary& library() const { return library_; }
    platform::ContactStore* store() const { return store_; }

    // The picture of the contact: its bytes, or an empty buffer when the session
    // is not open, the contact has none, or it is larger than picture_limit.
    void read_picture(SharedBuffer& picture, u32 object_id);

  private:
    const DynamicLibrary& library_;
    platform::ContactStore* store_ = nullptr;
};

// True when the store found a contact for the number; object_id is then its
// id. Logs why when it is false.
[[nodiscard]] bool find_contact_by_phone(ContactsSession& session, const std::wstring& number,
                                         u32& object_id);

// The whole lookup as a recording makes it: a session, the contact of the
// number and its picture; an empty buffer when any step finds nothing.
SharedBuffer caller_picture(const std::wstring& number);
