// vCard bytes through the parser, then every contact's picture through the
// bounded decoder.

#include <string>
#include <vector>

#include "platform/contacts/vcard.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const platform::VCardContact& contact : platform::parse_vcards(text)) {
        for (const std::wstring& phone : contact.phones) platform::phone_digits(phone);
        const std::size_t expected = platform::base64_decoded_size(contact.photo);
        fuzz::check_bounded(expected, size);
        std::vector<std::uint8_t> bytes;
        if (platform::decode_base64(contact.photo, &bytes))
            fuzz::check_bounded(bytes.size(), expected);
    }
    return 0;
}
