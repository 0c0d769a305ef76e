#pragma once

#include "core/base/types.h"

// The layout of a compiled skin (.skin), shared by the loader, the checker and
// the tools that write and read the format.
//
// Little-endian throughout. A 92-byte header of 23 u32 words; a pool of names
// (UTF-16LE, zero-terminated) that records refer to by u16 offsets, so it lies
// below 64 KiB; the string area (picture names, font descriptions, plain
// strings, in that order, one after the other); a binary search tree of the
// top-level nodes, each entry {u32 left, u32 right, u32 name} followed by the
// node's record. A node record is seven u16 bounds of its six property arrays
// (node-relative), a u16 child count and u32 absolute offsets of its children;
// each array is sorted by record name, each record starting with the u16
// absolute offset of its name.
//
// Fields are read byte by byte, never through a cast pointer, so that no read
// depends on the alignment the file promises.
namespace skin_format {

constexpr u32 header_size = 92;
constexpr u32 no_entry = 0xFFFFFFFF;

// Byte offsets of the header words the loader reads.
constexpr u32 root_at = 72;
constexpr u32 picture_count_at = 76;
constexpr u32 font_count_at = 80;
constexpr u32 string_area_at = 84;
constexpr u32 string_count_at = 88;

// The first four UTF-16 units of every compiled skin.
constexpr u16 magic[4] = {0x0421, 0x043A, 0x0438, 0x043D};

// A tree entry's bytes before its node record.
constexpr u32 entry_size = 12;
// A node record's bytes before its child offsets.
constexpr u32 node_size = 16;

// The six property arrays of a node, in their order in the record.
enum Kind : int { INTEGERS = 0, FONTS, POINTS, STRINGS, PICTURES, COLORS, KIND_COUNT };

// Bytes per record of each array.
constexpr u32 record_size[KIND_COUNT] = {8, 8, 8, 4, 20, 8};

// A picture record holds a one-byte picture index, a string record a
// two-byte string index.
constexpr u32 max_pictures = 256;
constexpr u32 max_strings = 65536;
// Record names are u16 offsets.
constexpr u32 name_pool_limit = 65536;
// Children deeper than this are refused: elements are built recursively.
constexpr int max_depth = 256;

inline u16 read_u16(const u8* p) {
    return u16(p[0] | p[1] << 8);
}
inline u32 read_u32(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}
inline s16 read_s16(const u8* p) {
    return s16(read_u16(p));
}
inline s32 read_s32(const u8* p) {
    return s32(read_u32(p));
}

}  // namespace skin_format
