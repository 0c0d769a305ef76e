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
    [[nodiscard]] virtual bool finish() = 0;
    // Hands to the file what the writer still gathers, so that a recording cut
    // short (the process killed) keeps all but its last moments. Called by the
    // document's tick on the GUI thread while chunks arrive on the ActiveBuffer
    // thread; the writer's own lock keeps the two apart. A writer that writes
    // every chunk as it comes holds nothing back.
    virtual void write_through() {}
    // True when the file being written was open and has lost its last name
    // (its folder deleted or the file unlinked behind the writer's back): the
    // recording goes on into a file no one can find. A writer without an open
    // file answers false; is_ok tells of that.
    virtual bool file_unlinked() { return false; }
};
