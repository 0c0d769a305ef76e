#pragma once

#include <string>
#include <vector>

#include "core/base/shared_buffer.h"
#include "core/base/types.h"
#include "core/files/streams.h"

// One ID3v2 frame as stored: the 10 header bytes exactly as read or built (id,
// big-endian body size, two flag bytes) and the body. Copies share the body.
class ID3Frame {
  public:
    static constexpr u32 header_size = 10;

    ID3Frame() = default;
    // A frame with these header bytes and body (the body's size is taken as it is).
    ID3Frame(const u8* header, const SharedBuffer& body);

    // Zeroes the header, stores min(strlen(id), 4) id characters and the size,
    // and gives the frame a new zero-filled body of size bytes, returned writable.
    u8* reset(const char* id, u32 size);

    const u8* header() const { return header_; }
    const SharedBuffer& body() const { return body_; }
    // The body size from the header.
    u32 size() const;
    // Whether the id starts with the first min(strlen(id), 4) characters given.
    bool has_id(const char* id) const;

  private:
    u8 header_[header_size] = {};
    SharedBuffer body_;
};

// Decodes ID3 text bytes (a text frame's body after its encoding byte): FF FE
// starts UTF-16 little-endian and FE FF UTF-16 big-endian (surrogate pairs make
// one character), anything else is one character per byte. Stops at the first
// character 0. Returns the bytes consumed, the terminating 0 included.
int decode_id3_text(const u8* bytes, int length, std::wstring& out);

// The bytes of the whole ID3v2 tag whose header is these ten bytes: the header,
// the size it declares and a version 2.4 footer; 0 when they are no ID3v2
// header. Of the flags only the footer's is looked at: a tag with flags that
// ID3v2Tag::read does not know is still passed over by its size.
u32 id3v2_tag_bytes(const u8 header[10]);

// An ID3v2 tag as the ordered list of its raw frames: read from a stream,
// written new or in place (to the size it had), with text and picture frames.
// Only the first frame of an id is ever found, replaced or removed.
class ID3v2Tag {
  public:
    using Frames = std::vector<ID3Frame>;

    // Empties the tag and reads one from the stream's position: the whole tag's
    // size with its header, or 0 when no acceptable ID3v2 header is there. A
    // damaged frame list ends quietly, keeping the frames before; no frame is
    // read beyond the size the header declares. The frames of versions 2.3 and
    // 2.4 are kept in the 2.3 form that write stores: unsynchronisation undone,
    // 2.4's sizes, flags and UTF-8 or unmarked UTF-16 texts turned into 2.3's;
    // a frame left without a body by that is dropped.
    [[nodiscard]] u32 read(InputStream& in);

    // Writes a version 2.3 header, the frames and zero padding. existing_size 0
    // writes a new tag with 1024 bytes of padding; otherwise it is what read
    // returned, and the tag is written anew into exactly that size, so the
    // audio behind it stays where it is. Refused for a version 2.2 tag and for
    // one with compressed or encrypted 2.4 frames. False, writing nothing, when
    // there are no frames, they do not fit, or the rewrite is refused; false
    // also when the stream takes fewer bytes than given at any step.
    [[nodiscard]] bool write(OutputStream& out, u32 existing_size) const;

    // The text of the first frame with the id; empty when there is none.
    std::wstring text(const char* id) const;
    // Builds, replaces or (for an empty text) removes the first frame of the id.
    // Printable ASCII is stored as ISO-8859-1, anything else as UTF-16 with a
    // byte-order mark; a NUL cuts the text.
    void set_text(const char* id, const std::wstring& text);
    // Builds, replaces or (for an image under 8 bytes) removes the "APIC" frame;
    // the MIME type comes from the image's first bytes.
    void set_picture(SharedBuffer image);

    Frames::iterator find(const char* id);
    Frames::const_iterator find(const char* id) const;

    const Frames& frames() const { return frames_; }
    // The version and flag bytes of the tag read last (3, 0 and 0 for a tag never read).
    u8 major_version() const { return major_; }
    u8 flags() const { return flags_; }

  private:
    ID3Frame as_version3(const u8* header, SharedBuffer body);

    Frames frames_;
    bool rewritable_ = true;
    u8 major_ = 3;
    u8 revision_ = 0;
    u8 flags_ = 0;
};

// The MIME type that set_picture stores for the image's first bytes.
const char* picture_mime_type(const SharedBuffer& image);
