#include "platform/sound/pcm_converter.h"

#include <SDL.h>

#include <vector>

namespace platform {
namespace {

// Frames of silence that flush() puts behind the sound.
constexpr std::size_t kTailFrames = 1024;

SDL_AudioFormat sdl_format(const WaveFormat& f) {
    return f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

}  // namespace

struct PcmConverter::Stream {
    SDL_AudioStream* stream = nullptr;
    ~Stream() {
        if (stream)
            SDL_FreeAudioStream(stream);
    }
};

std::unique_ptr<PcmConverter> PcmConverter::make(const WaveFormat& from, const WaveFormat& to,
                                                 std::string* error) {
    if (!from.valid() || !to.valid()) {
        *error = "no conversion between these formats";
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    stream->stream =
        SDL_NewAudioStream(sdl_format(from), static_cast<Uint8>(from.channels), from.rate,
                           sdl_format(to), static_cast<Uint8>(to.channels), to.rate);
    if (!stream->stream) {
        *error = std::string("SDL_NewAudioStream failed: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<PcmConverter>(new PcmConverter(std::move(stream), from, to));
}

PcmConverter::PcmConverter(std::unique_ptr<Stream> stream, const WaveFormat& from,
                           const WaveFormat& to)
    : stream_(std::move(stream)), from_(from), to_(to) {}

PcmConverter::~PcmConverter() = default;

bool PcmConverter::put(const std::uint8_t* bytes, std::uint32_t count) {
    const auto block = static_cast<std::uint32_t>(from_.block_align());
    count -= count % block;
    if (count == 0)
        return true;
    if (SDL_AudioStreamPut(stream_->stream, bytes, static_cast<int>(count)) != 0)
        return false;
    in_frames_ += count / block;
    return true;
}

bool PcmConverter::flush() {
    // SDL's stream keeps the last packet of its resampler back even when
    // flushed; silence behind the sound pushes it out, and get() gives no more
    // than the sound itself makes.
    std::vector<std::uint8_t> silence(kTailFrames * static_cast<std::size_t>(from_.block_align()),
                                      from_.bits == 8 ? std::uint8_t(0x80) : std::uint8_t(0));
    return SDL_AudioStreamPut(stream_->stream, silence.data(), static_cast<int>(silence.size())) ==
               0 &&
           SDL_AudioStreamFlush(stream_->stream) == 0;
}

std::uint32_t PcmConverter::get(std::uint8_t* out, std::uint32_t count) {
    const auto block = static_cast<std::uint32_t>(to_.block_align());
    const std::uint64_t made = (in_frames_ * static_cast<std::uint64_t>(to_.rate) +
                                static_cast<std::uint64_t>(from_.rate) / 2) /
                               static_cast<std::uint64_t>(from_.rate);
    const std::uint64_t left = made > out_frames_ ? (made - out_frames_) * block : 0;
    if (count > left)
        count = static_cast<std::uint32_t>(left);
    count -= count % block;
    if (count == 0)
        return 0;
    int got = SDL_AudioStreamGet(stream_->stream, out, static_cast<int>(count));
    if (got <= 0)
        return 0;
    out_frames_ += static_cast<std::uint32_t>(got) / block;
    return static_cast<std::uint32_t>(got);
}

}  // namespace platform
