#include "audio/wav/file_reader_wav.h"

FileReaderPCM::FileReaderPCM(const std::wstring& path) : FileReaderWAV(path) {}

void FileReaderPCM::get_data(AudioChunk& out, s32 max_frames) {
    Lock guard(lock_);
    out = AudioChunk();
    if (!open_)
        return;
    out.set_format(header_.format);
    const u32 frame = header_.block_align;
    const s64 remaining = s64(length_locked()) - position_locked();
    const s64 n = std::min<s64>(s64(frame) * std::max<s32>(max_frames, 0), remaining);
    if (n <= 0 || frame == 0)
        return;
    // No buffer beyond the bytes the file still holds, whatever the header says.
    const u64 at = file_.tell();
    const u64 size = file_.size();
    const u32 want = u32(std::min<u64>(u64(n), size > at ? size - at : 0));
    SharedBuffer data(want);
    const u32 got = want == 0 ? 0 : file_.read(data.data(), want);
    if (got < u64(n)) {
        // The data ends before the header said: this is the end of the reader.
        open_ = false;
    }
    const u32 whole = got - got % frame;
    if (whole > 0)
        out.data = SharedBuffer(data, 0, whole);
}

bool FileReaderPCM::is_eof() {
    Lock guard(lock_);
    return !open_ || position_locked() >= length_locked();
}

s32 FileReaderPCM::bits() {
    Lock guard(lock_);
    return header_.format.bits;
}

s32 FileReaderPCM::seconds_to_position(double seconds) {
    Lock guard(lock_);
    const double frames = std::trunc(header_.format.rate * seconds);
    return wav_detail::to_s32(frames * header_.block_align);
}

double FileReaderPCM::position_to_seconds(s32 position) {
    Lock guard(lock_);
    const s32 rate = header_.format.rate;
    const u32 frame = header_.block_align;
    if (rate == 0 || frame == 0)
        return 0.0;
    return double(position) / frame / rate;
}

s32 FileReaderPCM::length() {
    Lock guard(lock_);
    return length_locked();
}

s32 FileReaderPCM::length_locked() {
    const u32 size = header_.data_size;
    if (size == 0 || (size & 0x80000000u) != 0)
        return wav_detail::to_s32(bytes_in_file());
    return s32(size);
}

s32 FileReaderPCM::position() {
    Lock guard(lock_);
    return position_locked();
}

s32 FileReaderPCM::position_locked() {
    const u32 at = file_.tell();
    return at > header_.data_offset ? wav_detail::to_s32(u64(at - header_.data_offset)) : 0;
}

void FileReaderPCM::seek(s32 position) {
    Lock guard(lock_);
    const s64 frame = header_.block_align;
    if (frame == 0)
        return;
    const s64 end = std::min<s64>(length_locked(), s64(bytes_in_file()));
    s64 to = std::clamp<s64>(position, 0, std::max<s64>(end, 0));
    to -= to % frame;
    // A failed seek shows as a short read next.
    (void)file_.seek(u32(header_.data_offset + to));
}

bool FileReaderPCM::pump(s32 amount) {
    s32 frames = 0;
    {
        Lock guard(lock_);
        if (!open_ || header_.block_align == 0)
            return false;
        frames = amount / header_.block_align;
    }
    return pump_frames<AudioChunk>(this, frames, 5000);
}
