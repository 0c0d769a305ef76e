#pragma once

#include <string>

#include "core/base/types.h"
#include "core/time/date_time.h"

// The facts of one file as they were when the object was made.
class FileInfo {
  public:
    // Looks the file up at the native form of the path (a trailing separator is
    // ignored); times are local.
    explicit FileInfo(const std::wstring& path);

    bool exists() const;
    u32 size() const { return size_; }
    const std::wstring& path() const { return path_; }
    u32 attributes() const { return attributes_; }
    u32 last_error() const { return last_error_; }
    const DateTime& created() const { return created_; }
    const DateTime& modified() const { return modified_; }

    // Moves the file to the new path; an existing file there is never replaced,
    // and between volumes the file is copied and then deleted. The object keeps
    // describing the old place; last_error is the move's.
    [[nodiscard]] bool move_to(const std::wstring& new_path);

  private:
    std::wstring path_;
    u32 attributes_;
    u32 last_error_;
    u32 size_ = 0;
    DateTime created_;
    DateTime modified_;
};
