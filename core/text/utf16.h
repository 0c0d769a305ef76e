#pragma once

#include <string>

#include "core/base/types.h"
#include "platform/text/utf16.h"

// The system's UTF-16 codec, as the core library and those above it name it;
// the one implementation is the platform's.
namespace os {

using platform::from_utf16;
using platform::to_utf16;
using platform::to_utf16_units;
using platform::utf16_length;
using platform::utf16le_to_wide;
using platform::wide_to_utf16le;

}  // namespace os
