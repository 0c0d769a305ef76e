#include "audio/wav/wav_header.h"

#include <algorithm>
#include <cstring>

#include "audio/codecs/adpcm_codec.h"
#include "platform/sound/riff_walker.h"

namespace {

// A stream of the system as the RIFF walker reads it.
class StreamRiffSource : public platform::RiffSource {
  public:
    explicit StreamRiffSource(SeekableInputStream& in) : in_(in) {}
    u32 read(void* destination, u32 n) override { return in_.read(destination, n); }
    bool seek(u64 position) override { return position <= 0xFFFFFFFFu && in_.seek(u32(position)); }
    u64 tell() override { return in_.tell(); }
    u64 size() override { return in_.size(); }

  private:
    SeekableInputStream& in_;
};

bool read_u16(SeekableInputStream& in, u16& value) {
    u8 b[2];
    if (in.read(b, 2) != 2)
        return false;
    value = u16(b[0] | b[1] << 8);
    return true;
}

bool read_u32(SeekableInputStream& in, u32& value) {
    u8 b[4];
    if (in.read(b, 4) != 4)
        return false;
    value = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    return true;
}

bool write_bytes(SeekableOutputStream& out, const void* bytes, u32 n) {
    return out.write(bytes, n) == n;
}

bool write_u16(SeekableOutputStream& out, u32 value) {
    const u8 b[2] = {u8(value), u8(value >> 8)};
    return write_bytes(out, b, 2);
}

bool write_u32(SeekableOutputStream& out, u32 value) {
    const u8 b[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    return write_bytes(out, b, 4);
}

bool write_u32_at(SeekableOutputStream& out, u32 position, u32 value) {
    return out.seek(position) && write_u32(out, value);
}

// "fact" and its value, remembering where the value stands, when it comes
// before "data"; the search for "data" then goes on behind it. Without such a
// chunk the count is 0 (the readers then count the blocks of the data) and the
// stream stays where it was. False only when the stream cannot be moved back.
bool read_fact(SeekableInputStream& in, u32& samples, u32& offset) {
    const u32 start = in.tell();
    u32 size = 0;
    if (find_chunk(in, size, "fact") && size >= 4) {
        const u32 value = in.tell();
        u32 data_size = 0;
        if (read_u32(in, samples) && in.seek(u32(std::min<u64>(u64(value) + size, 0xFFFFFFFFu))) &&
            find_chunk(in, data_size, "data")) {
            offset = value;
            return in.seek(value + size);
        }
    }
    samples = 0;
    offset = 0;
    return in.seek(start);
}

bool write_fact(SeekableOutputStream& out, u32 samples, u32& offset) {
    if (!write_bytes(out, "fact", 4) || !write_u32(out, 4))
        return false;
    offset = out.tell();
    return write_u32(out, samples);
}

}  // namespace

bool expect_fourcc(SeekableInputStream& in, const char id[4]) {
    char got[4];
    return in.read(got, 4) == 4 && std::memcmp(got, id, 4) == 0;
}

bool find_chunk(SeekableInputStream& in, u32& size, const char id[4]) {
    StreamRiffSource source(in);
    platform::RiffChunkHead head;
    const u32 start = in.tell();
    // RIFF pads a chunk of odd size with one byte, as other writers do; this
    // system's older files have no pad. A walk of the wrong kind lands one byte
    // off and finds no chunk, so the other kind is tried from the same start.
    bool found = platform::find_riff_chunk(source, id, platform::RiffPadding::word, &head);
    if (!found) {
        found = in.seek(start) &&
                platform::find_riff_chunk(source, id, platform::RiffPadding::none, &head);
    }
    // The last head read gives the size even when the search fails.
    size = head.size;
    return found;
}

bool WavHeader::read(SeekableInputStream& in) {
    return read_riff_fmt(in) && read_extension(in) && find_data(in);
}

bool WavHeader::write(SeekableOutputStream& out) {
    return out.seek(0) && write_riff_fmt(out) && write_extension(out) && write_data_header(out);
}

bool WavHeader::read_riff_fmt(SeekableInputStream& in) {
    if (!in.is_open())
        return false;
    if (!expect_fourcc(in, "RIFF") || !read_u32(in, riff_size) || !expect_fourcc(in, "WAVE") ||
        !expect_fourcc(in, "fmt "))
        return false;
    u16 channels = 0, bits = 0;
    u32 rate = 0;
    if (!read_u32(in, fmt_size) || !read_u16(in, format_tag) || !read_u16(in, channels) ||
        !read_u32(in, rate) || !read_u32(in, avg_bytes_per_sec) || !read_u16(in, block_align) ||
        !read_u16(in, bits))
        return false;
    format.channels = channels;
    format.bits = bits;
    // A rate beyond what an int32 holds is no rate the system plays.
    format.rate = rate > 0x7FFFFFFFu ? 0 : s32(rate);
    return true;
}

bool WavHeader::skip_rest_of_fmt(SeekableInputStream& in, u32 extension_read) {
    u64 used = 16 + u64(extension_read);
    if (fmt_size < used)
        return false;
    u64 rest = fmt_size - used;
    if (rest == 0)
        return true;
    // A size beyond the stream is refused rather than skipped, so no size in a
    // file can move the search backwards or off the end.
    u64 target = u64(in.tell()) + rest;
    if (target > in.size())
        return false;
    return in.skip(u32(rest)) == rest;
}

bool WavHeader::read_extension(SeekableInputStream& in) {
    return skip_rest_of_fmt(in, 0);
}

bool WavHeader::write_extension(SeekableOutputStream& out) {
    (void)out;
    return true;
}

bool WavHeader::find_data(SeekableInputStream& in) {
    if (!find_chunk(in, data_size, "data"))
        return false;
    data_offset = in.tell();
    return true;
}

bool WavHeader::write_riff_fmt(SeekableOutputStream& out) {
    if (!out.is_open())
        return false;
    return write_bytes(out, "RIFF", 4) && write_u32(out, riff_size) &&
           write_bytes(out, "WAVE", 4) && write_bytes(out, "fmt ", 4) && write_u32(out, fmt_size) &&
           write_u16(out, format_tag) && write_u16(out, u32(format.channels)) &&
           write_u32(out, u32(format.rate)) && write_u32(out, avg_bytes_per_sec) &&
           write_u16(out, block_align) && write_u16(out, u32(format.bits));
}

bool WavHeader::write_data_header(SeekableOutputStream& out) {
    return write_bytes(out, "data", 4) && write_u32(out, data_size);
}

bool WavHeader::write_sizes(SeekableOutputStream& out) {
    if (!out.is_open() || data_offset < 8)
        return false;
    return write_u32_at(out, 4, riff_size) && write_u32_at(out, data_offset - 4, data_size);
}

bool WavHeaderPCM::read_extension(SeekableInputStream& in) {
    if (!skip_rest_of_fmt(in, 0) || format_tag != tag_pcm)
        return false;
    const bool channels_ok = format.channels == 1 || format.channels == 2;
    const bool bits_ok = format.bits == 8 || format.bits == 16;
    return channels_ok && bits_ok && format.rate > 0 &&
           block_align == format.channels * format.bits / 8;
}

bool WavHeaderPCM::write_extension(SeekableOutputStream& out) {
    (void)out;
    return true;
}

bool WavHeaderADPCM::read_extension(SeekableInputStream& in) {
    u16 extension_size = 0, count = 0;
    if (fmt_size < 16 + 6 || !read_u16(in, extension_size) || !read_u16(in, samples_per_block) ||
        !read_u16(in, count))
        return false;
    // The pairs must lie inside "fmt ", so a count read from the file never
    // sizes more than the chunk holds.
    if (u64(count) * 4 > fmt_size - 16 - 6)
        return false;
    std::vector<s32> pairs(size_t(count) * 2);
    for (s32& value : pairs) {
        u16 raw = 0;
        if (!read_u16(in, raw))
            return false;
        value = s16(raw);
    }
    coefficients.swap(pairs);
    coefficient_count = count;
    if (!skip_rest_of_fmt(in, 6 + u32(count) * 4) || !read_fact(in, fact_samples, fact_offset))
        return false;
    const s32 c = format.channels;
    if (format_tag != tag_adpcm || (c != 1 && c != 2) || format.bits != 4 || coefficient_count != 7)
        return false;
    // Every block starts with 7 header bytes per channel and holds at least the
    // two samples those give; the count of samples must be what the block holds.
    if (block_align <= 7 * c || samples_per_block < 2)
        return false;
    return samples_per_block == adpcm_samples_per_block(block_align, c);
}

bool WavHeaderADPCM::write_extension(SeekableOutputStream& out) {
    if (!write_u16(out, (coefficient_count + 1) * 4) || !write_u16(out, samples_per_block) ||
        !write_u16(out, coefficient_count))
        return false;
    for (u32 i = 0; i < coefficient_count; ++i) {
        s32 first = 2 * i < coefficients.size() ? coefficients[2 * i] : 0;
        s32 second = 2 * i + 1 < coefficients.size() ? coefficients[2 * i + 1] : 0;
        if (!write_u16(out, u16(s16(first))) || !write_u16(out, u16(s16(second))))
            return false;
    }
    return write_fact(out, fact_samples, fact_offset);
}

bool WavHeaderADPCM::write_sizes(SeekableOutputStream& out) {
    // A file read without "fact" gets none: its readers count the data.
    return WavHeader::write_sizes(out) &&
           (fact_offset == 0 || write_u32_at(out, fact_offset, fact_samples));
}

void WavHeaderADPCM::set_standard_coefficients() {
    coefficients.clear();
    for (const AdpcmCoefficients& pair : adpcm_coefficients) {
        coefficients.push_back(pair.first);
        coefficients.push_back(pair.second);
    }
    coefficient_count = adpcm_coefficient_count;
}

bool WavHeaderGSM::read_extension(SeekableInputStream& in) {
    u16 extension_size = 0;
    if (fmt_size < 16 + 4 || !read_u16(in, extension_size) || !read_u16(in, samples_per_block))
        return false;
    if (!skip_rest_of_fmt(in, 4) || !read_fact(in, fact_samples, fact_offset))
        return false;
    return format_tag == tag_gsm && format.channels == 1 && format.rate == 8000 &&
           samples_per_block == 320 && block_align == 65;
}

bool WavHeaderGSM::write_extension(SeekableOutputStream& out) {
    return write_u16(out, 2) && write_u16(out, samples_per_block) &&
           write_fact(out, fact_samples, fact_offset);
}

bool WavHeaderGSM::write_sizes(SeekableOutputStream& out) {
    // A file read without "fact" gets none: its readers count the data.
    return WavHeader::write_sizes(out) &&
           (fact_offset == 0 || write_u32_at(out, fact_offset, fact_samples));
}
