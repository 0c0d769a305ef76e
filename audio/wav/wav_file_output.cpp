#include "audio/wav/wav_file_output.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/system/host_error.h"
#include "core/text/text.h"

namespace {

constexpr u64 largest_riff = 0xFFFFFFFFu;

}  // namespace

WavFileOutput::WavFileOutput(WavHeader& header, u32* fact_samples, const char* name)
    : header_(header), fact_samples_(fact_samples), name_(name) {}

WavFileOutput::~WavFileOutput() {
    close();
}

bool WavFileOutput::create(const std::wstring& path, u32 samples_per_unit) {
    file_ = std::make_unique<File>(path, FILE_CREATE);
    if (!file_->is_open()) {
        // The host's error of the failed open, read before the log can change it.
        const u32 error = os::host_error();
        os::log() << name_ << " open {" << path << "} error=" << error << "\n";
        file_.reset();
        return false;
    }
    samples_per_unit_ = std::max<u32>(samples_per_unit, 1);
    header_.riff_size = 0;
    header_.data_size = 0;
    set_counts(0);
    if (!header_.write(*file_)) {
        const u32 error = os::host_error();
        os::log() << name_ << " header write {" << path << "} error=" << error << "\n";
        return false;
    }
    // The samples follow the header wherever it ended.
    header_.data_offset = file_->tell();
    has_header_ = true;
    return true;
}

bool WavFileOutput::open_existing(const std::wstring& path) {
    file_ = std::make_unique<File>(path, FILE_READ_WRITE);
    if (!file_->is_open()) {
        // The host's error of the failed open, read before the log can change it.
        const u32 error = os::host_error();
        os::log() << name_ << " open {" << path << "} error=" << error << "\n";
        file_.reset();
        return false;
    }
    if (!file_->seek(0) || !header_.read(*file_)) {
        os::log() << name_ << " cannot continue {" << path << "}: no header of its kind\n";
        file_.reset();
        return false;
    }
    return true;
}

bool WavFileOutput::continue_behind_data(u32 samples_per_unit) {
    if (!file_)
        return false;
    samples_per_unit_ = std::max<u32>(samples_per_unit, 1);
    const u32 unit = header_.block_align;
    const u64 file_size = file_->size();
    const u64 offset = header_.data_offset;
    const u64 in_file = file_size > offset ? file_size - offset : 0;
    u64 size = header_.data_size;
    // A recording that was never finalised says 0; a size with its top bit set
    // or beyond the file is no size at all. The file's own end holds then.
    if (size == 0 || (size & 0x80000000u) != 0 || offset + size > file_size)
        size = in_file;
    const u64 units = unit == 0 ? 0 : size / unit;
    header_.data_size = u32(units * unit);
    set_counts(units);
    has_header_ = true;
    const u32 end = u32(offset + header_.data_size);
    if (!file_->truncate(end) || !file_->seek(end)) {
        const u32 error = os::host_error();
        os::log() << name_ << " truncate error=" << error << "\n";
        return false;
    }
    return write_sizes();
}

void WavFileOutput::set_counts(u64 units) {
    header_.riff_size =
        u32(std::min<u64>(u64(header_.data_offset) + header_.data_size - 8, largest_riff));
    // The count follows the units in the file, so that audio behind a count
    // that fell short (or was never written) is not left out of the length.
    if (fact_samples_)
        *fact_samples_ = u32(std::min<u64>(units * samples_per_unit_, largest_riff));
    const u32 unit = header_.block_align;
    const u64 rate = header_.format.rate > 0 ? u64(header_.format.rate) : 0;
    bytes_per_second_ = std::max<u64>(u64(unit) * rate / samples_per_unit_, std::max<u32>(unit, 1));
}

bool WavFileOutput::write(const SharedBuffer& bytes) {
    if (!has_file())
        return false;
    const u32 n = bytes.size();
    if (n == 0)
        return true;
    const u32 unit = std::max<u16>(header_.block_align, 1);
    if (u64(header_.data_offset) + header_.data_size + n > largest_riff) {
        os::log() << name_ << " file full: a RIFF file holds 4 GiB\n";
        return false;
    }
    const u32 put = file_->write(bytes.bytes(), n);
    const u32 error = put < n ? os::host_error() : 0;
    const u32 units = put / unit;
    header_.data_size += units * unit;
    set_counts(header_.data_size / unit);
    if (put % unit != 0) {
        // Half a frame or block would shift every sample behind it.
        // Best effort: the sizes written next count whole units only.
        (void)file_->truncate(header_.data_offset + header_.data_size);
    }
    if (put < n) {
        os::log() << name_ << "::write_data error=" << error << " wrote " << put << " of " << n
                  << "\n";
        return false;
    }
    since_sizes_ += put;
    if (since_sizes_ >= bytes_per_second_)
        return write_sizes();
    return true;
}

bool WavFileOutput::write_sizes() {
    if (!has_file())
        return false;
    since_sizes_ = 0;
    const u32 end = header_.data_offset + header_.data_size;
    if (!header_.write_sizes(*file_) || !file_->seek(end)) {
        const u32 error = os::host_error();
        os::log() << name_ << " size write error=" << error << "\n";
        // Already failing: the log line above tells.
        (void)file_->seek(end);
        return false;
    }
    return true;
}

bool WavFileOutput::write_new_sizes() {
    return since_sizes_ == 0 || write_sizes();
}

void WavFileOutput::close() {
    if (has_file())
        (void)write_sizes();
    file_.reset();
    has_header_ = false;
}
