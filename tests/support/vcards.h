#pragma once

#include <string>

#include "tests/support/temp_device.h"

namespace test {

// The base64 text of bytes.
std::string base64(const std::string& bytes);

// A vCard 3.0 with a name, a number and, when given, a picture of those bytes
// (base64, folded at 75 characters).
std::string vcard(const std::string& name, const std::string& number,
                  const std::string& picture = std::string());

// Writes the text as "\Contacts\FILE" of the device.
void write_contact(const TempDevice& device, const std::string& file, const std::string& text);

}  // namespace test
