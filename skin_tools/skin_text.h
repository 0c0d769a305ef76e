#pragma once

#include <string>

#include "skin_tools/skin_source.h"

// The text form of a skin, the one its authors write (assets/skins/README.md):
//
//   // a comment runs to the end of the line
//   node FormMain {
//       int    height = -20
//       point  size   = 240 320
//       string id     = "main\n\"quoted\""
//       font   font   = "12 1 0 0 Tahoma"
//       picture frame = "pics/frame" 0 0 4 4 20 20 24 24 flag 1
//       color  fill   = 255 0 255
//       child {
//           string type = "text"
//       }
//   }
//
// Names and keys are bare words of letters, digits and "_#.-", or quoted
// strings. Numbers are decimal with an optional sign, or hexadecimal after
// "0x"; each must fit its field. Strings take the escapes \" \\ \n \r \t and
// \uXXXX or \U00XXXXXX.

// false with "line N: " and the reason; out is left as it was.
bool parse_skin_text(const std::wstring& text, SkinSource* out, std::wstring* error);

// The text form: one property a line, in the order of the compiled arrays.
std::wstring format_skin_text(const SkinSource& source);
