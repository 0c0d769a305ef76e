#include "audio/vorbis/file_reader_vorbis.h"

#include "audio/vorbis/ogg_page_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/graph/to_s32.h"

namespace {

File& file_of(void* source) {
    return *static_cast<File*>(source);
}

size_t read_file(void* buffer, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0)
        return 0;
    u64 wanted = std::min<u64>(u64(count), std::numeric_limits<u32>::max() / size) * size;
    return file_of(source).read(buffer, u32(wanted)) / size;
}

// 0 when the file is now at the place asked for; -1 when it cannot be.
int seek_file(void* source, ogg_int64_t offset, int whence) {
    File& file = file_of(source);
    s64 base = 0;
    if (whence == SEEK_CUR)
        base = file.tell();
    else if (whence == SEEK_END)
        base = file.size();
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base || offset > s64(std::numeric_limits<u32>::max()) - base)
        return -1;
    return file.seek(u32(base + offset)) ? 0 : -1;
}

// The reader closes its file itself.
int close_file(void*) {
    return 0;
}

long tell_file(void* source) {
    return long(file_of(source).tell());
}

// Whether the packets that Ogg's stream state still holds lie inside the body
// bytes it holds. Tremor's seek on a file whose pages overlap or mix streams
// can page in a page header with the body of another page; the lacing then
// claims more bytes than the body has, and the next page taken in moves a
// negative size. Such a state is never handed to Tremor again.
bool stream_state_holds(const ogg_stream_state& os) {
    if (!os.body_data || !os.lacing_vals || os.body_returned < 0 ||
        os.body_returned > os.body_fill || os.body_fill > os.body_storage ||
        os.lacing_returned < 0 || os.lacing_returned > os.lacing_fill ||
        os.lacing_fill > os.lacing_storage)
        return false;
    long held = 0;
    for (long i = os.lacing_returned; i < os.lacing_fill; ++i) held += os.lacing_vals[i] & 0xff;
    return held <= os.body_fill - os.body_returned;
}

}  // namespace

FileReaderVorbis::FileReaderVorbis(const std::wstring& path) : file_(path, FILE_READ) {
    Lock guard(lock_);
    if (!file_.is_open())
        return;
    ov_callbacks callbacks{read_file, seek_file, close_file, tell_file};
    if (ov_open_callbacks(&file_, &vf_, nullptr, 0, callbacks) < 0)
        return;
    vorbis_info* info = ov_info(&vf_, -1);
    // The speaker takes one or two channels, as the other readers know.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
        info->rate > std::numeric_limits<s32>::max()) {
        ov_clear(&vf_);
        return;
    }
    info_ = info;
    channels_ = info->channels;
    rate_ = s32(info->rate);
    // Tremor's ov_bitrate divides by the stream's duration without looking at
    // it, so a stream of no duration is not given to it. Debian's Tremor answers
    // it with 0 for a whole file; the stream's nominal rate then stands in.
    long bitrate = ov_time_total(&vf_, -1) > 0 ? ov_bitrate(&vf_, -1) : 0;
    if (bitrate <= 0)
        bitrate = info->bitrate_nominal;
    bitrate_ = count_to_s32(bitrate);
}

FileReaderVorbis::~FileReaderVorbis() {
    Lock guard(lock_);
    if (info_)
        ov_clear(&vf_);
}

void FileReaderVorbis::get_data(AudioChunk& out, s32 max_frames) {
    Lock guard(lock_);
    out = AudioChunk();
    if (!playable_locked() || max_frames <= 0)
        return;
    s32 frames = std::min(max_frames, max_chunk_frames);
    SharedBuffer data{u32(channels_) * u32(frames) * 2};
    int bitstream = 0;
    long got = 0;
    // A hole (pages lost between two parts of the stream) is passed over; only
    // a run of them gives up, so a damaged file cannot keep the player here.
    for (int holes = 0; holes <= max_holes; ++holes) {
        got = ov_read(&vf_, reinterpret_cast<char*>(data.data()), int(data.size()), &bitstream);
        if (got != OV_HOLE)
            break;
    }
    if (!stream_state_holds(vf_.os)) {
        broken_ = true;
        return;
    }
    if (got <= 0)
        return;
    u32 bytes = std::min<u32>(u32(got), data.size());
    out = AudioChunk(SharedBuffer(data, 0, bytes), AudioFormat{channels_, 16, rate_});
}

bool FileReaderVorbis::is_open() {
    Lock guard(lock_);
    return info_ != nullptr;
}

bool FileReaderVorbis::playable_locked() {
    return info_ && !ended_ && !broken_;
}

bool FileReaderVorbis::is_eof() {
    Lock guard(lock_);
    return !playable_locked() || count_to_s32(ov_pcm_tell(&vf_)) >= length_locked();
}

s32 FileReaderVorbis::seconds_to_position(double seconds) {
    double samples = std::trunc(double(rate_) * seconds);
    if (!(samples > 0))
        return 0;
    return to_s32(samples);
}

double FileReaderVorbis::position_to_seconds(s32 position) {
    return rate_ == 0 ? 0.0 : double(position) / rate_;
}

s32 FileReaderVorbis::length_locked() {
    return info_ ? count_to_s32(ov_pcm_total(&vf_, -1)) : 0;
}

s32 FileReaderVorbis::length() {
    Lock guard(lock_);
    return length_locked();
}

s32 FileReaderVorbis::position() {
    Lock guard(lock_);
    return info_ ? count_to_s32(ov_pcm_tell(&vf_)) : 0;
}

void FileReaderVorbis::seek(s32 position) {
    Lock guard(lock_);
    if (!info_ || broken_)
        return;
    if (!layout_checked_) {
        // Tremor reads on from the file's position: it is put back.
        const u32 at = file_.tell();
        seekable_ = ogg_pages_laid_out_cleanly(file_);
        layout_checked_ = true;
        if (!file_.seek(at))
            seekable_ = false;
    }
    if (!seekable_) {
        // A damaged file is never given to Tremor's seek: the stream ends.
        broken_ = true;
        return;
    }
    ended_ = ov_pcm_seek(&vf_, std::clamp(position, 0, length_locked())) != 0;
    broken_ = !stream_state_holds(vf_.os);
}

bool FileReaderVorbis::pump(s32 amount) {
    if (!is_open())
        return false;
    return pump_frames<AudioChunk>(this, amount, amount);
}
