#pragma once

#include "core/base/types.h"

// The status of a file writer, as the document polls it while a recording runs
// and as the recording's stop asks for it.
class WriterStatus {
  public:
    virtual ~WriterStatus() = default;
    // False for good once a write fell short or the file could not be opened.
    virtual bool is_ok() = 0;
    // Bytes handed to the writer so far (plus the old size of an appended file);
    // safe to read from any thread without the writer's lock.
    virtual s32 bytes_written() = 0;
    // Writes everything the writer still holds and tells whether every byte
    // reached the file. Called when a recording stops, after the nodes upstream
    // were finished, and may be called at a pause (a WAV writer then rewrites
    // its sizes); the writer may still be given chunks afterwards.
    virtual bool finish() = 0;
};
