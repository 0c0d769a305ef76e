#include "audio/mp3/file_reader_mp3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/graph/to_s32.h"
#include "audio/id3/id3_tag.h"
#include "core/log/log.h"
#include "core/system/host_error.h"
#include "core/text/text.h"

namespace {

u32 big_endian(const u8* b) {
    return u32(b[0]) << 24 | u32(b[1]) << 16 | u32(b[2]) << 8 | u32(b[3]);
}

// The bytes of a layer III frame before its main data at most: the header, a
// CRC and the side information.
s32 side_end(const Mp3FrameInfo& info) {
    s32 side = info.version == 1 ? (info.channels == 1 ? 17 : 32) : (info.channels == 1 ? 9 : 17);
    return 4 + 2 + side;
}

// For the frame at frame (its whole length buffered): -1 when it is audio; for
// an encoder's information frame ("Xing" or "Info" behind the side
// information) the number of frames it counts, 0 when it does not count them.
s64 information_frame_count(const u8* frame, const Mp3FrameInfo& info) {
    if (info.layer != 3)
        return -1;
    bool crc = (frame[1] & 1) == 0;
    s32 at = side_end(info) - (crc ? 0 : 2);
    if (at + 8 > info.length)
        return -1;
    if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0)
        return -1;
    if ((big_endian(frame + at + 4) & 1) == 0 || at + 12 > info.length)
        return 0;
    return s64(big_endian(frame + at + 8));
}

// How far back of the frame it lands on a seek starts to look for frames: the
// frames that warm the decoder up and a frame's length to find the first header.
constexpr s64 walk_back = 3 * mp3_max_frame_length;

// The frames seen last while walking up to a seek's target.
struct RecentFrames {
    static constexpr int capacity = 64;
    struct Frame {
        s64 offset;
        s32 length;
    };
    Frame frames[capacity];
    int count = 0;

    void add(s64 offset, s32 length) { frames[count++ % capacity] = Frame{offset, length}; }
    int kept() const { return std::min(count, capacity); }
    // The i-th frame back from the last one (0 is the last).
    const Frame& back(int i) const { return frames[(count - 1 - i) % capacity]; }
};

}  // namespace

FileReaderMP3::FileReaderMP3(const std::wstring& path) : file_(path, FILE_READ) {
    Lock guard(lock_);
    open();
}

void FileReaderMP3::open() {
    if (!file_.is_open()) {
        ok_ = false;
        return;
    }
    size_ = file_.size();
    data_end_ = size_;
    // An empty file opens and reads as ended, with a format of zeros.
    if (size_ == 0)
        return;
    s64 after_tags = skip_id3v2_tags();
    // A trailing ID3v1 tag: the last 128 bytes, starting with "TAG".
    if (ok_ && size_ - after_tags >= 128) {
        seek_to(size_ - 128);
        read_more();
        if (ok_ && fill_ >= 3 && std::memcmp(buffer_, "TAG", 3) == 0)
            data_end_ = size_ - 128;
    }
    s64 first = 0;
    if (ok_)
        seek_to(after_tags);
    if (!ok_ || !synchronise(first)) {
        // A reader that did not open reports no format.
        info_ = Mp3FrameInfo();
        ok_ = false;
        return;
    }
    data_start_ = first;
    // synchronise left the first frame buffered right before pos_, and the
    // header of the next behind it.
    s64 counted = information_frame_count(buffer_ + pos_ - info_.length, info_);
    if (counted >= 0) {
        data_start_ = offset();
        // synchronise confirmed that next header, so it parses.
        (void)mp3_frame_header_parse(buffer_ + pos_, info_);
    }
    average_bitrate();
    bytes_per_second_ = info_.bitrate * 125.0;
    // The information frame's count gives the length, for variable bit rates
    // too; a count that the audio's size cannot hold is not believed.
    s64 data_size = data_end_ - data_start_;
    if (counted > 0 && data_size >= counted * 24 && data_size <= counted * mp3_max_frame_length) {
        double seconds = double(counted) * info_.samples / info_.rate;
        bytes_per_second_ = double(data_size) / seconds;
        info_.bitrate = s32(std::lround(bytes_per_second_ / 125.0));
    }
    seek_to(data_start_);
    resume_ = shown_ = data_start_;
    ok_ = true;
}

// The offset behind the ID3v2 tags at the start of the file. A tag that claims
// more bytes than the file holds is not taken as one: its bytes are searched.
s64 FileReaderMP3::skip_id3v2_tags() {
    s64 at = 0;
    for (int tags = 0; tags < 16 && size_ - at >= 10; ++tags) {
        seek_to(at);
        read_more();
        if (!ok_ || fill_ < 10)
            break;
        s64 size = id3v2_tag_bytes(buffer_);
        if (size == 0 || size > size_ - at)
            break;
        at += size;
    }
    return at;
}

// Accepts the stream where two equal headers follow each other directly; first
// is the first one's offset. Returns with pos_ behind the first frame.
bool FileReaderMP3::synchronise(s64& first_offset) {
    for (;;) {
        Mp3FrameInfo first;
        for (;;) {
            read_more();
            if (!ok_)
                return false;
            if (find_header(first))
                break;
            if (file_position_ >= size_ || at_end())
                return false;
        }
        info_ = first;
        read_more();
        // The audio ends before the next header could follow.
        if (!ok_ || end_index() - pos_ < first.length + 4)
            return false;
        first_offset = offset();
        pos_ += first.length;
        Mp3FrameInfo next;
        if (mp3_frame_header_parse(buffer_ + pos_, next) && next.same_stream(info_))
            return true;
        pos_ -= first.length - 1;
    }
}

// Files whose frames differ in bit rate: the average of the first frame and of
// up to 19 more, one at each twentieth of the audio (one per 100000 bytes in
// smaller files). Only frames that were found count.
void FileReaderMP3::average_bitrate() {
    s64 data_size = data_end_ - data_start_;
    s64 steps = std::min<s64>(data_size / 100000, 20);
    s64 sum = info_.bitrate;
    s64 count = 1;
    for (s64 i = 1; i < steps; ++i) {
        seek_to(data_start_ + data_size * i / steps);
        Mp3FrameInfo frame;
        if (next_frame(frame)) {
            sum += frame.bitrate;
            ++count;
        }
    }
    info_.bitrate = s32((sum + count / 2) / count);
}

// Keeps look_ahead bytes buffered ahead of pos_ while the file has more.
void FileReaderMP3::read_more() {
    if (pos_ <= fill_ - look_ahead || file_position_ >= size_)
        return;
    s32 unread = fill_ - pos_;
    std::memmove(buffer_, buffer_ + pos_, size_t(unread));
    u32 wanted = u32(std::min<s64>(size_ - file_position_, buffer_size - unread));
    u32 got = file_.read(buffer_ + unread, wanted);
    if (ok_ && got < wanted) {
        os::log() << "FileReaderMP3::read_more error=" << os::host_error() << "\n";
        ok_ = false;
    }
    file_position_ += got;
    fill_ = unread + s32(got);
    pos_ = 0;
}

bool FileReaderMP3::find_header(Mp3FrameInfo& out) {
    s32 end = end_index();
    while (pos_ < end - 4) {
        if (mp3_frame_header_parse(buffer_ + pos_, out))
            return true;
        ++pos_;
    }
    return false;
}

bool FileReaderMP3::next_frame(Mp3FrameInfo& out) {
    while (ok_) {
        if (at_end())
            return false;
        read_more();
        if (find_header(out)) {
            if (out.same_stream(info_)) {
                read_more();
                return ok_;
            }
            ++pos_;
        }
    }
    return false;
}

// The frame at pos_ is followed by a header of the stream, or by the audio's end.
bool FileReaderMP3::confirmed(const Mp3FrameInfo& frame) {
    s32 next = pos_ + frame.length;
    if (next > end_index() - 4)
        return true;
    Mp3FrameInfo after;
    return mp3_frame_header_parse(buffer_ + next, after) && after.same_stream(info_);
}

bool FileReaderMP3::at_end() {
    return !ok_ || offset() >= data_end_ - 4;
}

s32 FileReaderMP3::end_index() {
    return s32(std::clamp<s64>(data_end_ - (file_position_ - fill_), 0, fill_));
}

void FileReaderMP3::seek_to(s64 position) {
    file_position_ = std::clamp<s64>(position, 0, size_);
    // A failed seek shows as a short read at the next fill.
    (void)file_.seek(u32(file_position_));
    fill_ = 0;
    pos_ = 0;
}

// Goes to the first frame that starts at or after target, found by walking the
// frames from a little before it. The frames just before it are handed out
// first as warm-up: a frame's first samples carry on from the two frames
// before it (libmad's overlap and synthesis filter), which must decode in
// full, and a layer III frame's main data may begin up to 511 bytes (255 in
// MPEG-2) back in the frames before it. So the two frames before the target
// are warmed up, and as many before them as hold that reach.
void FileReaderMP3::locate(s64 target) {
    shown_ = target;
    resume_ = target;
    if (target <= data_start_) {
        seek_to(data_start_);
        return;
    }
    seek_to(std::max(data_start_, target - walk_back));
    RecentFrames recent;
    Mp3FrameInfo frame;
    for (;;) {
        if (!next_frame(frame)) {
            // No frame follows the target: the reader is at the end.
            seek_to(target);
            return;
        }
        if (!confirmed(frame)) {
            ++pos_;
            continue;
        }
        if (offset() >= target)
            break;
        recent.add(offset(), frame.length);
        pos_ += frame.length;
    }
    resume_ = offset();
    if (recent.kept() == 0)
        return;
    s32 reach = info_.layer != 3 ? 0 : info_.version == 1 ? 511 : 255;
    int first = std::min(1, recent.kept() - 1);
    for (s32 held = 0; held < reach && first + 1 < recent.kept(); ++first)
        held += std::max(recent.back(first + 1).length - side_end(info_), 1);
    seek_to(recent.back(first).offset);
}

void FileReaderMP3::get_data(Mp3Chunk& out, s32 max_frames) {
    (void)max_frames;
    Lock guard(lock_);
    out = Mp3Chunk();
    Mp3FrameInfo frame;
    if (!ok_ || !next_frame(frame))
        return;
    s32 available = end_index() - pos_;
    if (available < frame.length) {
        // The audio ends inside the frame: nothing of it is handed out.
        pos_ = end_index();
        return;
    }
    // The frame and the bytes that the decoder must see after it; the last
    // frame of the audio is followed by zeros.
    s32 size = frame.length + mp3_decoder_guard;
    s32 copied = std::min(available, size);
    SharedBuffer data{u32(size)};
    u8* bytes = data.data();
    std::memcpy(bytes, buffer_ + pos_, size_t(copied));
    std::memset(bytes + copied, 0, size_t(size - copied));
    out.data = data;
    out.length = frame.length;
    out.warm_up = offset() < resume_;
    pos_ += frame.length;
}

bool FileReaderMP3::is_open() {
    Lock guard(lock_);
    return ok_;
}

bool FileReaderMP3::is_eof() {
    Lock guard(lock_);
    return at_end();
}

s32 FileReaderMP3::seconds_to_position(double seconds) {
    double bytes = bytes_per_second_ * seconds;
    if (!(bytes > 0))
        return 0;
    return to_s32(bytes);
}

double FileReaderMP3::position_to_seconds(s32 position) {
    if (!(bytes_per_second_ > 0))
        return 0.0;
    return double(position) / bytes_per_second_;
}

s32 FileReaderMP3::length() {
    Lock guard(lock_);
    return count_to_s32(data_end_ - data_start_);
}

s32 FileReaderMP3::position() {
    Lock guard(lock_);
    s64 at = std::min(std::max(offset(), shown_), data_end_);
    return count_to_s32(at - data_start_);
}

void FileReaderMP3::seek(s32 position) {
    Lock guard(lock_);
    s64 size = data_end_ - data_start_;
    locate(data_start_ + std::clamp<s64>(position, 0, size));
}

bool FileReaderMP3::pump(s32 amount) {
    if (!is_open())
        return false;
    while (amount > 0) {
        Mp3Chunk chunk;
        get_data(chunk, 1);
        if (chunk.empty())
            return false;
        push<Mp3Chunk>(this, chunk);
        if (!chunk.warm_up)
            amount -= chunk.length;
    }
    return true;
}
