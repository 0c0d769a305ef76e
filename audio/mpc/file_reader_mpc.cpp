#include "audio/mpc/file_reader_mpc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/graph/to_s32.h"
#include "platform/sound/pcm_sample.h"

namespace {

File& file_of(mpc_reader* reader) {
    return *static_cast<File*>(reader->data);
}

mpc_int32_t read_file(mpc_reader* reader, void* buffer, mpc_int32_t size) {
    if (size <= 0)
        return 0;
    return mpc_int32_t(file_of(reader).read(buffer, u32(size)));
}

mpc_bool_t seek_file(mpc_reader* reader, mpc_int32_t offset) {
    if (offset < 0)
        return MPC_FALSE;
    return file_of(reader).seek(u32(offset)) ? MPC_TRUE : MPC_FALSE;
}

mpc_int32_t clamp_offset(u32 offset) {
    return mpc_int32_t(std::min<u32>(offset, u32(std::numeric_limits<mpc_int32_t>::max())));
}

mpc_int32_t tell_file(mpc_reader* reader) {
    return clamp_offset(file_of(reader).tell());
}

mpc_int32_t file_size(mpc_reader* reader) {
    return clamp_offset(file_of(reader).size());
}

mpc_bool_t can_seek(mpc_reader*) {
    return MPC_TRUE;
}

}  // namespace

s16 mpc_sample_to_s16(MPC_SAMPLE_FORMAT sample) {
#ifdef MPC_FIXED_POINT
    s32 value = sample >> 14;
#else
    // libmpcdec as Debian builds it gives floats of full scale 1.0.
    float scaled = sample * 32768.0f;
    if (!(scaled > -32768.0f))  // also NaN
        return -32768;
    if (scaled >= 32767.0f)
        return 32767;
    s32 value = s32(std::lrint(scaled));
#endif
    return s16(std::clamp<s32>(value, -32768, 32767));
}

FileReaderMPC::FileReaderMPC(const std::wstring& path) : file_(path, FILE_READ) {
    Lock guard(lock_);
    info_.channels = 0;
    if (!file_.is_open())
        return;
    reader_.read = read_file;
    reader_.seek = seek_file;
    reader_.tell = tell_file;
    reader_.get_size = file_size;
    reader_.canseek = can_seek;
    reader_.data = &file_;
    demux_ = mpc_demux_init(&reader_);
    if (!demux_)
        return;
    mpc_demux_get_info(demux_, &info_);
    // Only streams that make 16-bit chunks of one or two channels are played.
    if (info_.channels < 1 || info_.channels > 2 || info_.sample_freq == 0) {
        mpc_demux_exit(demux_);
        demux_ = nullptr;
        info_ = mpc_streaminfo{};
        return;
    }
    mpc_int64_t samples = mpc_streaminfo_get_length_samples(&info_);
    length_ = count_to_s32(samples);
}

FileReaderMPC::~FileReaderMPC() {
    Lock guard(lock_);
    if (demux_)
        mpc_demux_exit(demux_);
}

// Decodes one library call's worth into pending_; false at the end or on an error.
bool FileReaderMPC::decode_more() {
    if (!demux_)
        return false;
    // A frame may decode to no samples (the silence at the start is skipped);
    // a bounded number of them is passed over.
    for (int tries = 0; tries < 64; ++tries) {
        mpc_frame_info frame{};
        frame.buffer = samples_;
        if (mpc_demux_decode(demux_, &frame) != MPC_STATUS_OK || frame.bits == -1)
            return false;
        u32 frames = std::min<u32>(frame.samples, MPC_FRAME_LENGTH);
        if (frames == 0)
            continue;
        s32 channels = s32(info_.channels);
        u32 count = frames * u32(channels);
        SharedBuffer data{count * 2};
        u8* bytes = data.data();
        for (u32 i = 0; i < count; ++i)
            platform::write_sample16(bytes + 2 * i, mpc_sample_to_s16(samples_[i]));
        pending_ = AudioChunk(data, AudioFormat{channels, 16, s32(info_.sample_freq)});
        position_ = count_to_s32(s64(position_) + frames);
        return true;
    }
    return false;
}

void FileReaderMPC::get_data(AudioChunk& out, s32 max_frames) {
    Lock guard(lock_);
    out = AudioChunk();
    if (max_frames <= 0)
        return;
    if (pending_.empty() && !decode_more())
        return;
    u32 take = u32(std::min<s64>(s64(pending_.frame_bytes()) * max_frames, pending_.data.size()));
    out = AudioChunk(SharedBuffer(pending_.data, 0, take), pending_.format());
    pending_.data = SharedBuffer(pending_.data, take, pending_.data.size() - take);
}

bool FileReaderMPC::is_open() {
    Lock guard(lock_);
    return info_.channels != 0;
}

bool FileReaderMPC::is_eof() {
    Lock guard(lock_);
    return info_.channels == 0 || position_ >= length_;
}

s32 FileReaderMPC::seconds_to_position(double seconds) {
    double samples = std::trunc(double(rate()) * seconds);
    if (!(samples > 0))
        return 0;
    return to_s32(samples);
}

double FileReaderMPC::position_to_seconds(s32 position) {
    return rate() == 0 ? 0.0 : double(position) / rate();
}

s32 FileReaderMPC::length() {
    Lock guard(lock_);
    return length_;
}

s32 FileReaderMPC::position() {
    Lock guard(lock_);
    return position_;
}

void FileReaderMPC::seek(s32 position) {
    Lock guard(lock_);
    if (!demux_)
        return;
    position_ = std::clamp(position, 0, length_);
    // Nothing decoded before the jump plays after it.
    pending_ = AudioChunk();
    mpc_demux_seek_sample(demux_, mpc_uint64_t(position_));
}

bool FileReaderMPC::pump(s32 amount) {
    if (!is_open())
        return false;
    return pump_frames<AudioChunk>(this, amount, amount);
}
