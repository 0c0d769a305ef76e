#pragma once

#include <memory>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/graph/writer_status.h"
#include "core/base/types.h"

// The tail of the record chain for one file: the nodes that turn PCM chunks
// into the bytes of one file of one format, owned together. The document links
// the ActiveBuffer to head(), polls writer_status(), calls finish() when the
// recording stops and deletes the session after unlinking head().
//
// Made, polled and deleted on the GUI thread; its nodes run on the ActiveBuffer
// thread while head() is linked. Deleting a coded session deletes the encoder
// first and the writer second, so what the encoder hands on as it goes (MP3's
// last frames) still reaches the file.
class RecordSession {
  public:
    virtual ~RecordSession() = default;
    RecordSession() = default;
    RecordSession(const RecordSession&) = delete;
    RecordSession& operator=(const RecordSession&) = delete;

    // The node the ActiveBuffer feeds.
    virtual Consumer<AudioChunk>* head() = 0;
    // The file writer's status.
    virtual WriterStatus* writer_status() = 0;
    // Ends the file: the encoder hands on what it still gathers (MP3 codes its
    // last frames; the block coders keep a partial block back, as they always
    // do), then the writer's finish. True when every byte reached the file.
    [[nodiscard]] virtual bool finish() = 0;
};

// A session for one of the recorded formats (format_names: "mp3", "PCM",
// "ADPCM", "GSM", compared exactly); null for any other name. Every writer takes
// its format from the first chunk, so channels, bits and rate are not used
// here; bit_rate (bits per second) matters only to MP3. append continues the
// file: the MP3 writer behind its last byte, the WAV writers behind their
// sample data. A file that cannot be opened still gives a session, whose writer
// is then not ok.
[[nodiscard]] std::unique_ptr<RecordSession> make_record_session(const std::wstring& path,
                                                                 const std::wstring& format,
                                                                 s32 channels, s32 bits, s32 rate,
                                                                 s32 bit_rate, bool append);
