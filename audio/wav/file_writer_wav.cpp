#include "audio/wav/file_writer_wav.h"

#include "audio/codecs/adpcm_codec.h"

FileWriterPCM::FileWriterPCM(const std::wstring& path, bool append)
    : FileWriterWAV(path, "FileWriterPCM") {
    {
        Lock guard(lock());
        header_.format_tag = WavHeader::tag_pcm;
        header_.fmt_size = 16;
        header_.data_offset = 44;
    }
    start(append);
}

bool FileWriterPCM::set_format(const AudioChunk& first) {
    // Only what the readers play back: a file of any other format would be a
    // recording nobody can open.
    const bool channels_ok = first.channels == 1 || first.channels == 2;
    const bool bits_ok = first.bits == 8 || first.bits == 16;
    if (!channels_ok || !bits_ok || first.rate <= 0)
        return false;
    header_.format = first.format();
    header_.block_align = u16((first.bits + 7) / 8 * first.channels);
    header_.avg_bytes_per_sec = u32(header_.block_align) * u32(first.rate);
    return true;
}

bool FileWriterPCM::takes(const AudioChunk& chunk) {
    return chunk.format() == header_.format;
}

FileWriterADPCM::FileWriterADPCM(const std::wstring& path, bool append)
    : FileWriterWAV(path, "FileWriterADPCM") {
    {
        Lock guard(lock());
        header_.format_tag = WavHeader::tag_adpcm;
        header_.format.bits = 4;
        header_.fmt_size = 50;
        header_.data_offset = 90;
        header_.set_standard_coefficients();
    }
    start(append);
}

bool FileWriterADPCM::set_format(const AdpcmChunk& first) {
    const s32 c = first.channels;
    if ((c != 1 && c != 2) || first.bits != 4 || first.rate <= 0 ||
        first.block_align != adpcm_block_size(first.rate, c))
        return false;
    header_.format = first.format();
    header_.block_align = u16(first.block_align);
    header_.samples_per_block = u16(adpcm_samples_per_block(first.block_align, c));
    header_.avg_bytes_per_sec =
        u32(u64(header_.block_align) * u64(first.rate) / header_.samples_per_block);
    return true;
}

bool FileWriterADPCM::takes(const AdpcmChunk& chunk) {
    return chunk.format() == header_.format && chunk.block_align == header_.block_align;
}

bool FileWriterADPCM::can_continue() {
    return header_.block_align == adpcm_block_size(header_.format.rate, header_.format.channels);
}

FileWriterGSM::FileWriterGSM(const std::wstring& path, bool append)
    : FileWriterWAV(path, "FileWriterGSM") {
    {
        Lock guard(lock());
        header_.format_tag = WavHeader::tag_gsm;
        header_.format = AudioFormat{1, 0, 8000};
        header_.block_align = 65;
        header_.avg_bytes_per_sec = 1625;
        header_.samples_per_block = 320;
        header_.fmt_size = 20;
        header_.data_offset = 60;
    }
    start(append);
}

bool FileWriterGSM::set_format(const GsmChunk& first) {
    (void)first;
    return true;
}

bool FileWriterGSM::takes(const GsmChunk& chunk) {
    (void)chunk;
    return true;
}
