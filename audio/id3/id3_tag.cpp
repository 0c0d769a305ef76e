#include "audio/id3/id3_tag.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/text/utf16.h"

namespace {

constexpr u32 max_tag_size = 0x0FFFFFFF;
constexpr u32 padding_size = 1024;
// Bodies are read in pieces of this size, so that a size field read from a
// damaged file never asks for more memory than the bytes that really came.
constexpr u32 read_piece = 65536;

u32 read_full(InputStream& in, void* destination, u32 n) {
    u8* out = static_cast<u8*>(destination);
    u32 total = 0;
    while (total < n) {
        u32 got = in.read(out + total, n - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool write_full(OutputStream& out, const void* source, u32 n) {
    return n == 0 || out.write(source, n) == n;
}

u32 big_endian32(const u8* p) {
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

// A body of size bytes, or false when the stream ends first or memory runs out.
bool read_body(InputStream& in, u32 size, SharedBuffer& body) {
    try {
        if (size <= read_piece) {
            SharedBuffer bytes(size);
            if (read_full(in, bytes.data(), size) != size)
                return false;
            body = bytes;
            return true;
        }
        std::vector<u8> bytes;
        u32 got = 0;
        while (got < size) {
            u32 step = std::min(size - got, read_piece);
            bytes.resize(size_t(got) + step);
            u32 came = read_full(in, bytes.data() + got, step);
            got += came;
            if (came < step)
                return false;
        }
        body = SharedBuffer(size, bytes.data());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool is_plain_ascii(wchar_t c) {
    auto u = static_cast<u32>(c);
    return u >= 32 && u <= 127;
}

}  // namespace

// ---- ID3Frame ----

ID3Frame::ID3Frame(const u8* header, const SharedBuffer& body) : body_(body) {
    std::memcpy(header_, header, header_size);
}

u8* ID3Frame::reset(const char* id, u32 size) {
    std::memset(header_, 0, header_size);
    size_t length = std::min<size_t>(std::strlen(id), 4);
    std::memcpy(header_, id, length);
    header_[4] = u8(size >> 24);
    header_[5] = u8(size >> 16);
    header_[6] = u8(size >> 8);
    header_[7] = u8(size);
    body_ = SharedBuffer(size);
    body_.fill(0);
    return body_.data();
}

u32 ID3Frame::size() const {
    return big_endian32(header_ + 4);
}

bool ID3Frame::has_id(const char* id) const {
    size_t length = std::min<size_t>(std::strlen(id), 4);
    return std::memcmp(header_, id, length) == 0;
}

// ---- text ----

int decode_id3_text(const u8* bytes, int length, std::wstring& out) {
    out.clear();
    if (!bytes || length <= 0)
        return 0;
    const bool little = length > 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = length > 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (little || big) {
        std::u16string units;
        int i = 2;
        for (; i + 1 < length; i += 2) {
            char16_t unit = little ? char16_t(bytes[i] | (bytes[i + 1] << 8))
                                   : char16_t((bytes[i] << 8) | bytes[i + 1]);
            if (unit == 0) {
                i += 2;
                break;
            }
            units += unit;
        }
        out = os::from_utf16(units);
        // A last single byte is not used.
        return i;
    }
    int i = 0;
    for (; i < length; ++i) {
        if (bytes[i] == 0)
            return i + 1;
        out += wchar_t(bytes[i]);
    }
    return i;
}

// ---- ID3v2Tag ----

u32 ID3v2Tag::read(InputStream& in) {
    frames_.clear();
    major_ = 3;
    revision_ = 0;
    flags_ = 0;

    u8 h[10];
    if (read_full(in, h, 10) != 10)
        return 0;
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3')
        return 0;
    if (h[3] == 0xFF || h[4] == 0xFF || (h[5] & 0x1F) != 0)
        return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
        return 0;
    const u32 tag_size = (((u32(h[6]) * 128 + h[7]) * 128 + h[8]) * 128) + h[9];

    // What is left of the declared size: no frame is read past it, so the audio
    // behind a tag without padding is never taken for frames.
    u32 left = tag_size;
    if (h[5] & 0x40) {
        u8 extended[10];
        if (read_full(in, extended, 10) != 10)
            return 0;
        left -= std::min<u32>(left, 10);
        if (extended[4] & 0x80) {
            in.skip(4);
            left -= std::min<u32>(left, 4);
        }
    }
    major_ = h[3];
    revision_ = h[4];
    flags_ = h[5];

    while (left >= ID3Frame::header_size) {
        u8 header[ID3Frame::header_size];
        if (read_full(in, header, ID3Frame::header_size) != ID3Frame::header_size)
            break;
        left -= ID3Frame::header_size;
        const u32 size = big_endian32(header + 4);
        if (size == 0 || size > max_tag_size || size > left)
            break;
        SharedBuffer body;
        if (!read_body(in, size, body))
            break;
        left -= size;
        try {
            frames_.emplace_back(header, body);
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    return tag_size + 10;
}

bool ID3v2Tag::write(OutputStream& out, u32 existing_size) const {
    u64 total = 0;
    for (const ID3Frame& frame : frames_) total += u64(frame.body().size()) + ID3Frame::header_size;
    if (total == 0 || total > max_tag_size)
        return false;
    u32 room;
    if (existing_size != 0) {
        // In place only over a tag of the kind written here: other versions
        // count frame sizes differently, and unsynchronised bytes would be
        // read back wrongly once the flag is gone.
        if (major_ != 3 || (flags_ & 0x80) != 0)
            return false;
        if (existing_size < 10 || existing_size - 10 > max_tag_size)
            return false;
        room = existing_size - 10;
        if (total > room)
            return false;
    } else {
        room = u32(std::min<u64>(total + padding_size, max_tag_size));
    }

    const u8 header[10] = {'I',
                           'D',
                           '3',
                           3,
                           0,
                           0,
                           u8((room >> 21) & 0x7F),
                           u8((room >> 14) & 0x7F),
                           u8((room >> 7) & 0x7F),
                           u8(room & 0x7F)};
    if (!write_full(out, header, sizeof header))
        return false;
    for (const ID3Frame& frame : frames_) {
        if (!write_full(out, frame.header(), ID3Frame::header_size))
            return false;
        if (!write_full(out, frame.body().bytes(), frame.body().size()))
            return false;
    }
    static const u8 zeros[4096] = {};
    u32 padding = room - u32(total);
    while (padding > 0) {
        u32 step = std::min<u32>(padding, sizeof zeros);
        if (!write_full(out, zeros, step))
            return false;
        padding -= step;
    }
    return true;
}

ID3v2Tag::Frames::iterator ID3v2Tag::find(const char* id) {
    return std::find_if(frames_.begin(), frames_.end(),
                        [id](const ID3Frame& frame) { return frame.has_id(id); });
}

ID3v2Tag::Frames::const_iterator ID3v2Tag::find(const char* id) const {
    return std::find_if(frames_.begin(), frames_.end(),
                        [id](const ID3Frame& frame) { return frame.has_id(id); });
}

std::wstring ID3v2Tag::text(const char* id) const {
    std::wstring out;
    auto frame = find(id);
    if (frame == frames_.end() || frame->body().size() < 1)
        return out;
    const SharedBuffer& body = frame->body();
    decode_id3_text(body.bytes() + 1, int(std::min<u32>(body.size() - 1, 0x7FFFFFFF)), out);
    return out;
}

void ID3v2Tag::set_text(const char* id, const std::wstring& text) {
    auto frame = find(id);
    if (text.empty()) {
        if (frame != frames_.end())
            frames_.erase(frame);
        return;
    }
    if (frame == frames_.end())
        frame = frames_.insert(frames_.end(), ID3Frame());

    size_t n = text.size();
    bool latin1 = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (is_plain_ascii(text[i]))
            continue;
        if (text[i] == 0) {
            n = i;
        } else {
            latin1 = false;
        }
        break;
    }
    if (latin1) {
        u8* body = frame->reset(id, u32(n + 1));
        for (size_t i = 0; i < n; ++i) body[1 + i] = u8(text[i]);
        return;
    }
    // Characters above U+FFFF take two units (a surrogate pair).
    std::string units = os::wide_to_utf16le(text);
    u8* body = frame->reset(id, u32(units.size() + 3));
    body[0] = 1;
    body[1] = 0xFF;
    body[2] = 0xFE;
    std::memcpy(body + 3, units.data(), units.size());
}

const char* picture_mime_type(const SharedBuffer& image) {
    const u8* b = image.bytes();
    const u32 n = image.size();
    static const u8 jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    static const u8 png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= sizeof jpeg && std::memcmp(b, jpeg, sizeof jpeg) == 0)
        return "image/jpeg";
    if (n >= sizeof png && std::memcmp(b, png, sizeof png) == 0)
        return "image/png";
    if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
        return "image/gif";
    }
    return "image/xyz";
}

void ID3v2Tag::set_picture(SharedBuffer image) {
    auto frame = find("APIC");
    if (image.size() < 8) {
        if (frame != frames_.end())
            frames_.erase(frame);
        return;
    }
    if (frame == frames_.end())
        frame = frames_.insert(frames_.end(), ID3Frame());
    const char* mime = picture_mime_type(image);
    const u32 mime_length = u32(std::strlen(mime));
    // encoding 0, MIME type, its 0, picture type 0 ("other"), empty description's 0
    u8* body = frame->reset("APIC", image.size() + mime_length + 4);
    std::memcpy(body + 1, mime, mime_length);
    std::memcpy(body + mime_length + 4, image.bytes(), image.size());
}
