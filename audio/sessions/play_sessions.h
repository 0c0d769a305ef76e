#pragma once

#include <memory>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/sessions/play_session.h"

// The concrete play sessions and the factory that picks one by the file's
// content.

// A session whose reader hands out PCM itself: the player pulls the reader.
// R is a Producer<AudioChunk> and a FileReader.
template <class R>
class ReaderPlaySession : public PlaySession {
  public:
    ReaderPlaySession(std::wstring format_name, std::unique_ptr<R> reader)
        : ReaderPlaySession(std::move(format_name), reader.release()) {}

    Producer<AudioChunk>* producer() override { return reader_; }

  private:
    ReaderPlaySession(std::wstring format_name, R* reader)
        : PlaySession(std::move(format_name), std::unique_ptr<FileReader>(reader)),
          reader_(reader) {}

    R* reader_;  // owned by the base
};

// A session whose reader hands out coded chunks to a decoder D (a BlockDecoder
// over the reader's chunk type); the player pulls the decoder. rewind() makes
// the decoder forget what it decoded before the jump, so that no sound of the
// old position plays after it.
template <class R, class D>
class DecoderPlaySession : public PlaySession {
  public:
    DecoderPlaySession(std::wstring format_name, std::unique_ptr<R> reader)
        : DecoderPlaySession(std::move(format_name), reader.release()) {}
    // The decoder goes first (it is a member), the reader after it (the base's).
    ~DecoderPlaySession() override { connect(reader_, nullptr); }

    Producer<AudioChunk>* producer() override { return &decoder_; }
    void rewind() override { decoder_.reset(); }
    D& decoder() { return decoder_; }

  private:
    DecoderPlaySession(std::wstring format_name, R* reader)
        : PlaySession(std::move(format_name), std::unique_ptr<FileReader>(reader)),
          reader_(reader) {
        connect(reader_, &decoder_);
    }

    R* reader_;  // owned by the base
    D decoder_;
};

// Tries the readers in a fixed order (PCM, ADPCM and GSM WAV, Ogg Vorbis,
// Musepack, MP3) and returns the session of the first one that opens the file;
// null when none does. Each reader decides by the content, not by the name; MP3
// comes last because its reader accepts any file in which two equal frame
// headers follow each other (and an empty file).
[[nodiscard]] std::unique_ptr<PlaySession> open_play_session(const std::wstring& path);
