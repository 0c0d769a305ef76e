#include "core/files/folder_scanner.h"

#include <deque>

#include "core/active/timer.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "platform/device/file_system.h"

namespace {

constexpr double kTick = 0.001;

}  // namespace

class FolderScannerImpl : public TimerListener {
  public:
    explicit FolderScannerImpl(FolderScanner* owner) : owner_(owner), timer_(this) {}

    void start(const std::wstring& folder, bool recursive) {
        timer_.cancel();
        recursive_ = recursive;
        queue_.push_back(folder);
        search_.close();
        timer_.start(kTick);
    }

    void on_timer(Timer&) override {
        if (step())
            timer_.start(kTick);
    }

  private:
    bool step() {
        if (!search_.is_open()) {
            if (queue_.empty()) {
                owner_->listener()->on_finished(*owner_);
                return false;
            }
            current_ = queue_.front();
            queue_.pop_front();
            if (!search_.first(os::native_path(os::join_path(current_, L"*")), &entry_)) {
                search_.close();
                return true;
            }
        }
        if (!(entry_.attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) {
            owner_->listener()->on_file(*owner_, os::join_path(current_, entry_.name));
        } else if (recursive_ && entry_.name != L"." && entry_.name != L"..") {
            queue_.push_back(os::join_path(current_, entry_.name));
        }
        // The listener may have started another scan, which closed this search.
        if (search_.is_open() && !search_.next(&entry_))
            search_.close();
        return true;
    }

    FolderScanner* owner_;
    platform::FindData entry_;
    platform::FileSearch search_;
    bool recursive_ = false;
    std::deque<std::wstring> queue_;
    std::wstring current_;
    Timer timer_;
};

FolderScanner::FolderScanner(FolderScannerListener* listener)
    : listener_(listener), impl_(std::make_unique<FolderScannerImpl>(this)) {}

FolderScanner::~FolderScanner() = default;

void FolderScanner::start(const std::wstring& folder, bool recursive) {
    impl_->start(folder, recursive);
}
