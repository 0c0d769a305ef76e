#pragma once

#include <string>

#include "core/files/streams.h"

namespace test {

// A log stream that keeps what was written.
class CaptureLogStream : public LogStream {
  public:
    void write(const wchar_t* begin, const wchar_t* end) override { text.append(begin, end); }
    void flush() override { ++flushes; }

    std::wstring text;
    int flushes = 0;
};

}  // namespace test
