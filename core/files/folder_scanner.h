#pragma once

#include <memory>
#include <string>

class FolderScanner;
class FolderScannerImpl;

class FolderScannerListener {
  public:
    virtual void on_file(FolderScanner& scanner, const std::wstring& path) = 0;
    virtual void on_finished(FolderScanner& scanner) = 0;

  protected:
    ~FolderScannerListener() = default;
};

// Scans folders on the GUI thread without blocking it: one directory entry per
// 0.001 s timer tick, breadth first by folder, reporting files (hidden ones too)
// and then on_finished. The listener may start a new scan from its callbacks but
// must not destroy the scanner there.
class FolderScanner {
  public:
    explicit FolderScanner(FolderScannerListener* listener);
    ~FolderScanner();
    FolderScanner(const FolderScanner&) = delete;
    FolderScanner& operator=(const FolderScanner&) = delete;

    // Queues the folder and (re)starts the ticks. The rest of the folder being
    // scanned is dropped; folders already queued stay queued.
    void start(const std::wstring& folder, bool recursive);
    FolderScannerListener* listener() const { return listener_; }

  private:
    FolderScannerListener* listener_;
    std::unique_ptr<FolderScannerImpl> impl_;
};
