#pragma once

#include <vector>

#include "audio/graph/audio_chunk.h"
#include "core/base/types.h"
#include "core/files/streams.h"

// The header of a RIFF WAVE file: the fields of its "fmt " chunk and the size and
// position of its "data" chunk. Reading starts at the stream's current position
// (0 in every use); writing starts at position 0 and always gives this system's
// own layout: 44 bytes before the samples for PCM, 90 for Microsoft ADPCM, 60
// for GSM 6.10. Any File does as the stream. Every failure (a short read or
// write, a wrong identifier, a header the system cannot play) is false; nothing
// is logged, and the fields read before the failure stay in the header.
class WavHeader {
  public:
    // "fmt " format tags.
    static constexpr u16 tag_pcm = 1;
    static constexpr u16 tag_adpcm = 2;
    static constexpr u16 tag_gsm = 49;

    virtual ~WavHeader() = default;

    // read_riff_fmt, read_extension, find_data.
    [[nodiscard]] bool read(SeekableInputStream& in);
    // write_riff_fmt, write_extension, write_data_header, from position 0.
    [[nodiscard]] bool write(SeekableOutputStream& out);

    // "RIFF", its size, "WAVE" and the 16 common bytes of "fmt ", which must be
    // the first chunk; the stream then stands behind those 16 bytes.
    [[nodiscard]] bool read_riff_fmt(SeekableInputStream& in);
    // Finds the "data" chunk from the current position: its size and the
    // position of its first byte.
    [[nodiscard]] bool find_data(SeekableInputStream& in);
    [[nodiscard]] bool write_riff_fmt(SeekableOutputStream& out);
    [[nodiscard]] bool write_data_header(SeekableOutputStream& out);

    // Rewrites in place only the fields that grow as samples are added: the
    // RIFF size (at 4), the data size (just before data_offset) and, for the
    // coded kinds, the "fact" value where it was read. A file read in another
    // layout than this system writes (a longer "fmt ", chunks before "data")
    // keeps that layout, where write() would put its own header over the first
    // samples.
    [[nodiscard]] virtual bool write_sizes(SeekableOutputStream& out);

    // The rest of "fmt " and the kind's own fields, checked; the base skips what
    // is left of "fmt " and accepts it.
    [[nodiscard]] virtual bool read_extension(SeekableInputStream& in);
    // The kind's own fields; the base writes none.
    [[nodiscard]] virtual bool write_extension(SeekableOutputStream& out);

    AudioFormat format;
    u16 format_tag = 0;
    u32 avg_bytes_per_sec = 0;
    u16 block_align = 0;
    u32 riff_size = 0;
    u32 fmt_size = 0;
    u32 data_size = 0;
    // Position of the first sample byte, right behind the "data" chunk head.
    u32 data_offset = 0;

  protected:
    // Skips what is left of "fmt " after the extension bytes read: false when
    // the chunk is shorter than that or reaches past the end of the stream.
    [[nodiscard]] bool skip_rest_of_fmt(SeekableInputStream& in, u32 extension_read);
};

// PCM: 1 or 2 channels of 8 or 16 bits at a rate above 0, with block_align one
// frame; any other "fmt " is refused, so nothing later divides by a zero frame.
class WavHeaderPCM : public WavHeader {
  public:
    [[nodiscard]] bool read_extension(SeekableInputStream& in) override;
    [[nodiscard]] bool write_extension(SeekableOutputStream& out) override;
};

// Microsoft ADPCM: the coefficient pairs of the "fmt " extension and "fact".
class WavHeaderADPCM : public WavHeader {
  public:
    // Accepts tag 2, 1 or 2 channels, 4 bits, 7 coefficient pairs, and blocks
    // whose samples_per_block matches block_align (which leaves room for the
    // block header of every channel). A "fact" that does not come before "data"
    // is taken as missing: fact_samples and fact_offset are then 0.
    [[nodiscard]] bool read_extension(SeekableInputStream& in) override;
    [[nodiscard]] bool write_extension(SeekableOutputStream& out) override;
    [[nodiscard]] bool write_sizes(SeekableOutputStream& out) override;

    // The seven pairs of the Microsoft ADPCM standard, with coefficient_count.
    void set_standard_coefficients();

    u16 samples_per_block = 1;
    // coefficient_count pairs, first and second of each pair in turn.
    std::vector<s32> coefficients;
    u32 coefficient_count = 0;
    u32 fact_samples = 0;
    // Position of the "fact" value in the file read or written; 0 before either.
    u32 fact_offset = 0;
};

// GSM 6.10 in WAV49 framing: mono 8000 Hz, 65-byte blocks of 320 samples.
// "fact" is read as for ADPCM.
class WavHeaderGSM : public WavHeader {
  public:
    [[nodiscard]] bool read_extension(SeekableInputStream& in) override;
    [[nodiscard]] bool write_extension(SeekableOutputStream& out) override;
    [[nodiscard]] bool write_sizes(SeekableOutputStream& out) override;

    u16 samples_per_block = 1;
    u32 fact_samples = 0;
    // Position of the "fact" value in the file read or written; 0 before either.
    u32 fact_offset = 0;
};

// Moves the stream to the body of the next chunk with identifier id, from the
// current position, and gives its size. A chunk of odd size may be followed by
// RIFF's pad byte or not: the padded walk is tried first, then the unpadded
// one. False at the end of the stream, and at a chunk whose size reaches past
// it.
[[nodiscard]] bool find_chunk(SeekableInputStream& in, u32& size, const char id[4]);

// Reads 4 bytes and compares them with id.
[[nodiscard]] bool expect_fourcc(SeekableInputStream& in, const char id[4]);
