#pragma once

#include <string>

#include "skin_tools/skin_source.h"

// Writes a skin in the compiled form the store loads (skin_format.h).
//
// The image depends only on what the skin says, not on the order it says it
// in: top-level nodes are sorted by name into a balanced tree, each node's
// properties by key, and names, pictures, fonts and strings are numbered in
// the order of one walk over the sorted skin (same texts share one entry). So
// a skin read back from its image compiles to the same bytes.
//
// Refused, with the reason: an empty or repeated top-level name, a key given
// twice in one array of a node, a zero character in a text, a picture name
// that leaves the skin's folder, more than 256 pictures or 65,536 strings,
// record names beyond the first 64 KiB, a node whose arrays pass 65,535 bytes,
// more children than a record holds (16,379), nesting beyond skin_format::max_depth, or an
// image beyond 4 GiB.
bool compile_skin(const SkinSource& source, std::string* image, std::wstring* reason);
