#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/wave_device.h"

namespace platform {

// Converts PCM of one WaveFormat into another (sample size, channels and rate)
// with SDL's audio stream, as SDL's own devices do when the hardware's format
// is not the one asked for. Bytes go in as whole frames of the source format
// and come out as whole frames of the target format.
class PcmConverter {
  public:
    // Null with a reason when either format is not a valid one.
    static std::unique_ptr<PcmConverter> make(const WaveFormat& from, const WaveFormat& to,
                                              std::string* error);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // Takes count bytes of the source format (a partial last frame is dropped).
    bool put(const std::uint8_t* bytes, std::uint32_t count);
    // The source has ended: what the resampler still holds becomes available.
    bool flush();
    // Up to count bytes (whole target frames) of converted sound; 0 when none is
    // ready. In all, as many frames as the source's length makes at the target
    // rate.
    std::uint32_t get(std::uint8_t* out, std::uint32_t count);

  private:
    struct Stream;
    PcmConverter(std::unique_ptr<Stream> stream, const WaveFormat& from, const WaveFormat& to);
    std::unique_ptr<Stream> stream_;
    WaveFormat from_;
    WaveFormat to_;
    std::uint64_t in_frames_ = 0;
    std::uint64_t out_frames_ = 0;
};

}  // namespace platform
