#include "audio/mp3/file_reader_mp3.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/log/log.h"
#include "core/system/host_error.h"
#include "core/text/text.h"

namespace {

s32 clamp_s32(s64 value) {
    return s32(std::clamp<s64>(value, 0, std::numeric_limits<s32>::max()));
}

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
    // An empty file opens and reads as ended, with a format of zeros.
    if (size_ == 0)
        return;
    if (!synchronise()) {
        // A reader that did not open reports no format.
        info_ = Mp3FrameInfo();
        ok_ = false;
        return;
    }
    average_bitrate();
    seek_to(0);
    ok_ = true;
}

// Accepts the stream where two equal headers follow each other directly.
bool FileReaderMP3::synchronise() {
    for (;;) {
        Mp3FrameInfo first;
        for (;;) {
            read_more();
            if (!ok_)
                return false;
            if (find_header(first))
                break;
            if (file_position_ >= size_)
                return false;
        }
        info_ = first;
        read_more();
        // The file ends before the next header could follow.
        if (!ok_ || fill_ - pos_ < first.length + 4)
            return false;
        pos_ += first.length;
        Mp3FrameInfo next;
        if (mp3_frame_header_parse(buffer_ + pos_, next) && next.same_stream(info_))
            return true;
    }
}

// Files whose frames differ in bit rate: the average of the first frame and of
// up to 19 more, one at each twentieth of the file (one per 100000 bytes in
// smaller files). Only frames that were found count.
void FileReaderMP3::average_bitrate() {
    s64 steps = std::min<s64>(size_ / 100000, 20);
    s64 sum = info_.bitrate;
    s64 count = 1;
    for (s64 i = 1; i < steps; ++i) {
        seek_to(size_ * i / steps);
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
    while (pos_ < fill_ - 4) {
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

bool FileReaderMP3::at_end() {
    return !ok_ || file_position_ - fill_ + pos_ >= size_ - 4;
}

void FileReaderMP3::seek_to(s64 position) {
    file_position_ = std::clamp<s64>(position, 0, size_);
    file_.seek(u32(file_position_));
    fill_ = 0;
    pos_ = 0;
}

void FileReaderMP3::get_data(Mp3Chunk& out, s32 max_frames) {
    (void)max_frames;
    Lock guard(lock_);
    out = Mp3Chunk();
    Mp3FrameInfo frame;
    if (!ok_ || !next_frame(frame))
        return;
    s32 available = fill_ - pos_;
    if (available < frame.length) {
        // The file ends inside the frame: nothing of it is handed out.
        pos_ = fill_;
        return;
    }
    // The frame and the bytes that the decoder must see after it; the last
    // frame of a file is followed by zeros.
    s32 size = frame.length + mp3_decoder_guard;
    s32 copied = std::min(available, size);
    SharedBuffer data{u32(size)};
    u8* bytes = data.data();
    std::memcpy(bytes, buffer_ + pos_, size_t(copied));
    std::memset(bytes + copied, 0, size_t(size - copied));
    out.data = data;
    out.length = frame.length;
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
    double bytes = double(info_.bitrate) * seconds * 125.0;
    if (!(bytes > 0))
        return 0;
    return bytes >= double(std::numeric_limits<s32>::max()) ? std::numeric_limits<s32>::max()
                                                            : s32(bytes);
}

double FileReaderMP3::position_to_seconds(s32 position) {
    if (info_.bitrate == 0)
        return 0.0;
    return double(position) * 8.0 / double(info_.bitrate) * 0.001;
}

s32 FileReaderMP3::length() {
    Lock guard(lock_);
    return clamp_s32(size_);
}

s32 FileReaderMP3::position() {
    Lock guard(lock_);
    return clamp_s32(file_position_ - fill_ + pos_);
}

void FileReaderMP3::seek(s32 position) {
    Lock guard(lock_);
    seek_to(position);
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
        amount -= chunk.length;
    }
    return true;
}
