#pragma once

#include <string>
#include <vector>

#include "core/base/types.h"
#include "skin/store/skin_format.h"

// A compiled skin image in memory (layout: skin_format.h).
//
// check_skin_image trusts nothing in the bytes: every offset, count, bound and
// index is tried against the image before anything reads through it, strings
// must end inside the image, the tree and the children must not loop, every
// node is reached once only (so what is built from the skin grows with the
// file), and children nest at most skin_format::max_depth deep. The work and the memory it
// takes grow with the image's size, never with a number read from it.
//
// SkinImageView reads an image that passed the check, in place and without
// further tests; on any other bytes its reads may go astray.

// Where each text of the string area lies: picture names, then font
// descriptions, then plain strings.
struct SkinStringTable {
    std::vector<u32> at;     // byte offset of the first unit
    std::vector<u32> units;  // length in UTF-16 units, without the zero
};

// True when the image is sound; otherwise false with the reason in plain words.
// The first two tests, size and magic, are told apart by bad_magic (true when
// the image is too short for its header or does not start with the magic), so
// that the caller may keep quiet about files that are not skins at all.
bool check_skin_image(const u8* data, u32 size, SkinStringTable* strings, std::wstring* reason,
                      bool* bad_magic);

class SkinImageView {
  public:
    explicit SkinImageView(const u8* data) : data_(data) {}

    const u8* data() const { return data_; }
    u32 word(u32 at) const { return skin_format::read_u32(data_ + at); }
    u32 root() const { return word(skin_format::root_at); }
    u32 picture_count() const { return word(skin_format::picture_count_at); }
    u32 font_count() const { return word(skin_format::font_count_at); }
    u32 string_count() const { return word(skin_format::string_count_at); }

    // The zero-terminated UTF-16LE text at the byte offset.
    std::wstring text_at(u32 at) const;

    // The node record of the top-level node of that name; null when none.
    const u8* find_node(const std::wstring& name) const;

    static u16 bound(const u8* node, int k) { return skin_format::read_u16(node + 2 * k); }
    static u32 child_count(const u8* node) { return skin_format::read_u16(node + 14); }
    const u8* child(const u8* node, u32 i) const {
        return data_ + skin_format::read_u32(node + skin_format::node_size + 4 * i);
    }
    static u32 record_count(const u8* node, int kind) {
        return u32(bound(node, kind + 1) - bound(node, kind)) / skin_format::record_size[kind];
    }
    static const u8* record(const u8* node, int kind, u32 i) {
        return node + bound(node, kind) + i * skin_format::record_size[kind];
    }
    // The record of that name in one array, found by halving; null when none.
    const u8* find_record(const u8* node, int kind, const std::wstring& key) const;

  private:
    const u8* data_;
};
