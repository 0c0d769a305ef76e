#include "audio/sessions/play_sessions.h"

#include "audio/codecs/decoder_adpcm.h"
#include "audio/codecs/decoder_gsm.h"
#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/mpc/file_reader_mpc.h"
#include "audio/sessions/format_names.h"
#include "audio/vorbis/file_reader_vorbis.h"
#include "audio/wav/file_reader_wav.h"

namespace {

using Opener = std::unique_ptr<PlaySession> (*)(const std::wstring& path);

template <class R>
std::unique_ptr<PlaySession> reader_session(const std::wstring& name, const std::wstring& path) {
    return std::make_unique<ReaderPlaySession<R>>(name, std::make_unique<R>(path));
}

template <class R, class D>
std::unique_ptr<PlaySession> decoder_session(const std::wstring& name, const std::wstring& path) {
    return std::make_unique<DecoderPlaySession<R, D>>(name, std::make_unique<R>(path));
}

// The readers in the order they are tried.
const Opener openers[] = {
    [](const std::wstring& path) { return reader_session<FileReaderPCM>(format_names::PCM, path); },
    [](const std::wstring& path) {
        return decoder_session<FileReaderADPCM, DecoderADPCM>(format_names::ADPCM, path);
    },
    [](const std::wstring& path) {
        return decoder_session<FileReaderGSM, DecoderGSM>(format_names::GSM, path);
    },
    [](const std::wstring& path) {
        return reader_session<FileReaderVorbis>(format_names::Vorbis, path);
    },
    [](const std::wstring& path) { return reader_session<FileReaderMPC>(format_names::MPC, path); },
    [](const std::wstring& path) {
        return decoder_session<FileReaderMP3, DecoderMP3>(format_names::mp3, path);
    },
};

}  // namespace

std::unique_ptr<PlaySession> open_play_session(const std::wstring& path) {
    for (Opener open : openers) {
        // A session whose reader did not open is deleted before the next is tried.
        std::unique_ptr<PlaySession> session = open(path);
        if (session->reader()->is_open())
            return session;
    }
    return nullptr;
}
