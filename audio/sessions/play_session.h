#pragma once

#include <memory>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/sessions/file_reader.h"

// The head of the play chain for one file: the file's reader and, for coded
// formats, the decoder behind it, owned together. The document links producer()
// to the player, reads the format and position through reader(), and seeks by
// rewind() followed by reader()->seek(). Made, used and destroyed on the GUI
// thread; the reader and decoder run on the player thread while linked.
//
// Unlink producer() from the player before deleting a session. Deleting it
// deletes the decoder (a member of the derived session) first and the reader
// second.
class PlaySession {
  public:
    PlaySession(std::wstring format_name, std::unique_ptr<FileReader> reader)
        : format_name_(std::move(format_name)), reader_(std::move(reader)) {}
    virtual ~PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // The node the player pulls from.
    virtual Producer<AudioChunk>* producer() = 0;
    virtual FileReader* reader() { return reader_.get(); }
    // One of format_names.
    virtual std::wstring format_name() { return format_name_; }
    // Prepares the chain for a jump to another position; nothing by default.
    virtual void rewind() {}

  private:
    std::wstring format_name_;
    std::unique_ptr<FileReader> reader_;
};
