#include "audio/id3/id3_tag.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/text/utf16.h"
#include "platform/text/utf8.h"

namespace {

constexpr u32 max_tag_size = 0x0FFFFFFF;
constexpr u32 padding_size = 1024;
// Bodies are read in pieces of this size, so that a size field read from a
// damaged file never asks for more memory than the bytes that really came.
constexpr u32 read_piece = 65536;

bool write_full(OutputStream& out, const void* source, u32 n) {
    return n == 0 || out.write(source, n) == n;
}

u32 big_endian32(const u8* p) {
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

// Seven bits a byte, as the tag size and 2.4's frame sizes are stored.
u32 syncsafe32(const u8* p) {
    return (u32(p[0] & 0x7F) << 21) | (u32(p[1] & 0x7F) << 14) | (u32(p[2] & 0x7F) << 7) |
           u32(p[3] & 0x7F);
}

constexpr u8 flag_footer = 0x10;
// The flags read knows: unsynchronisation, extended header, experimental.
constexpr u8 known_flags = 0xE0;

// Undoes unsynchronisation: every FF 00 becomes FF.
void resynchronise(std::vector<u8>& bytes) {
    size_t out = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[out++] = bytes[i];
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00)
            ++i;
    }
    bytes.resize(out);
}

SharedBuffer resynchronised(const SharedBuffer& body) {
    std::vector<u8> bytes(body.bytes(), body.bytes() + body.size());
    resynchronise(bytes);
    return SharedBuffer(u32(bytes.size()), bytes.data());
}

// The tag's bytes behind its header, up to size or the end of the stream, read
// in pieces so that a damaged size never asks for more than came.
bool read_resynchronised(InputStream& in, u32 size, std::vector<u8>& out) {
    try {
        out.clear();
        u32 got = 0;
        while (got < size) {
            const u32 step = std::min(size - got, read_piece);
            out.resize(size_t(got) + step);
            const u32 came = read_full(in, out.data() + got, step);
            got += came;
            out.resize(got);
            if (came < step)
                break;
        }
        resynchronise(out);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Bytes in memory as a stream.
class MemoryInput : public InputStream {
  public:
    u32 read(void* destination, u32 n) override {
        const u32 step = u32(std::min<size_t>(n, bytes.size() - position));
        // An empty tag's bytes have no storage to copy from at all.
        if (step)
            std::memcpy(destination, bytes.data() + position, step);
        position += step;
        return step;
    }
    u32 skip(u32 n) override {
        const u32 step = u32(std::min<size_t>(n, bytes.size() - position));
        position += step;
        return step;
    }
    bool is_open() override { return true; }
    std::vector<u8> bytes;
    size_t position = 0;
};

// A 2.4 text body in UTF-8 (encoding 3) or UTF-16 big-endian without a mark (2).
std::wstring decode_version4_text(const SharedBuffer& body) {
    const u8* b = body.bytes() + 1;
    const size_t n = body.size() - 1;
    std::wstring text;
    if (body.bytes()[0] == 3) {
        size_t end = 0;
        while (end < n && b[end] != 0) ++end;
        text = platform::from_utf8(std::string(reinterpret_cast<const char*>(b), end));
    } else {
        std::u16string units;
        for (size_t i = 0; i + 1 < n; i += 2) {
            const char16_t unit = char16_t((b[i] << 8) | b[i + 1]);
            if (unit == 0)
                break;
            units += unit;
        }
        text = os::from_utf16(units);
    }
    return text;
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

u32 id3v2_tag_bytes(const u8 header[10]) {
    const u8* h = header;
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] == 0xFF || h[4] == 0xFF)
        return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
        return 0;
    const bool footer = h[3] >= 4 && (h[5] & flag_footer) != 0;
    return 10 + syncsafe32(h + 6) + (footer ? 10 : 0);
}

// ---- ID3v2Tag ----

u32 ID3v2Tag::read(InputStream& in) {
    frames_.clear();
    major_ = 3;
    revision_ = 0;
    flags_ = 0;
    rewritable_ = true;

    u8 h[10];
    if (read_full(in, h, 10) != 10)
        return 0;
    // A flag not known may change how the frames are stored: such a tag is
    // not read (a footer is refused too, so the size never counts one).
    if (id3v2_tag_bytes(h) == 0 || (h[5] & ~known_flags) != 0)
        return 0;
    const u32 tag_size = syncsafe32(h + 6);
    major_ = h[3];
    revision_ = h[4];
    flags_ = h[5];
    // Version 2.2 has frames of another shape: read as they come, never rewritten.
    const bool known = major_ == 3 || major_ == 4;
    rewritable_ = known;

    // An unsynchronised 2.3 tag is undone as a whole before its frames are
    // read, since its frame sizes count the bytes before unsynchronisation;
    // 2.4 counts them after, and each frame is undone by itself.
    MemoryInput plain;
    InputStream* body = &in;
    u32 left = tag_size;
    if (major_ == 3 && (flags_ & 0x80)) {
        if (!read_resynchronised(in, tag_size, plain.bytes))
            return 0;
        body = &plain;
        left = u32(plain.bytes.size());
    }

    // What is left of the declared size: no frame is read past it, so the audio
    // behind a tag without padding is never taken for frames.
    if (flags_ & 0x40) {
        u8 size_bytes[4];
        if (read_full(*body, size_bytes, 4) != 4)
            return 0;
        left -= std::min<u32>(left, 4);
        // 2.3 counts the header without its size, 2.4 with it.
        u32 extended = major_ == 4 ? syncsafe32(size_bytes) : big_endian32(size_bytes);
        if (major_ == 4)
            extended -= std::min<u32>(extended, 4);
        extended = std::min(extended, left);
        if (body->skip(extended) != extended)
            return 0;
        left -= extended;
    }

    while (left >= ID3Frame::header_size) {
        u8 header[ID3Frame::header_size];
        if (read_full(*body, header, ID3Frame::header_size) != ID3Frame::header_size)
            break;
        left -= ID3Frame::header_size;
        const u32 size = major_ == 4 ? syncsafe32(header + 4) : big_endian32(header + 4);
        if (size == 0 || size > max_tag_size || size > left)
            break;
        SharedBuffer bytes;
        if (!read_body(*body, size, bytes))
            break;
        left -= size;
        try {
            ID3Frame frame = major_ == 4 ? as_version3(header, bytes) : ID3Frame(header, bytes);
            // A 2.4 frame of nothing but its data length indicator is empty in
            // the 2.3 form; stored with size 0 it would end the frame list.
            if (frame.body().size() > 0)
                frames_.push_back(frame);
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    return tag_size + 10;
}

ID3Frame ID3v2Tag::as_version3(const u8* header, SharedBuffer body) {
    const u8 status = header[8];
    const u8 format = header[9];
    // Compressed and encrypted frames cannot be carried over without being
    // undone: kept as they are, and the tag is then not rewritten.
    if (format & 0x0C) {
        rewritable_ = false;
        return ID3Frame(header, body);
    }
    if ((format & 0x02) || (flags_ & 0x80))
        body = resynchronised(body);
    if ((format & 0x01) && body.size() >= 4)
        body = SharedBuffer(body, 4, body.size() - 4);
    // Text frames in UTF-8 or UTF-16 without a byte-order mark, which 2.3 lacks,
    // are stored again in UTF-16 with one.
    if (header[0] == 'T' && std::memcmp(header, "TXXX", 4) != 0 && body.size() >= 1 &&
        (body.bytes()[0] == 2 || body.bytes()[0] == 3)) {
        const std::wstring text = decode_version4_text(body);
        std::string units = os::wide_to_utf16le(text);
        SharedBuffer recoded(u32(units.size() + 3));
        u8* out = recoded.data();
        out[0] = 1;
        out[1] = 0xFF;
        out[2] = 0xFE;
        std::memcpy(out + 3, units.data(), units.size());
        body = recoded;
    }
    u8 plain[ID3Frame::header_size];
    std::memcpy(plain, header, 4);
    const u32 size = body.size();
    plain[4] = u8(size >> 24);
    plain[5] = u8(size >> 16);
    plain[6] = u8(size >> 8);
    plain[7] = u8(size);
    // Status: tag and file alteration, read only, one place higher in 2.3.
    plain[8] = u8((status & 0x70) << 1);
    // Format: only grouping is left, at its 2.3 place.
    plain[9] = (format & 0x40) ? 0x20 : 0x00;
    return ID3Frame(plain, body);
}

bool ID3v2Tag::write(OutputStream& out, u32 existing_size) const {
    u64 total = 0;
    for (const ID3Frame& frame : frames_) total += u64(frame.body().size()) + ID3Frame::header_size;
    if (total == 0 || total > max_tag_size)
        return false;
    // The frames were read into the 2.3 form written here; a tag whose frames
    // could not be carried over would read back wrong or empty, new or in place.
    if (!rewritable_)
        return false;
    u32 room;
    if (existing_size != 0) {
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
