#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "audio/devices/player_pcm.h"
#include "audio/graph/audio_chunk.h"
#include "core/threads/event.h"
#include "core/threads/thread.h"
#include "platform/sound/wave_device.h"
#include "platform/sound/wave_messages.h"

// The player's worker: a message loop for the speaker's messages and for the
// front object's requests. The device, buffers, pending samples, levels and
// volume are guarded by the owner's lock; every pull runs under it, so the play
// chain's lock order is player, decoder, reader.
class PlayerPCMImpl : public Thread {
  public:
    enum class State { idle, playing, draining };

    explicit PlayerPCMImpl(PlayerPCM* owner);
    ~PlayerPCMImpl() override;

    bool play();
    bool pause();
    bool stop();
    bool is_stopped();
    void set_volume(double volume);
    double volume();
    double level(s32 channel);

  protected:
    void run() override;

  private:
    // All with the owner's lock held.
    void handle_requests();
    void open_device();
    void drop_device();
    void close_device();
    void on_open();
    void on_done(platform::WaveBuffer* buffer);
    void on_close();
    void keep_playing();
    bool fill_free_buffers();
    void measure_peaks(const platform::WaveBuffer& header);
    bool any_with_device() const;
    bool post_request();

    PlayerPCM* const owner_;
    // Declared first so that it outlives the device that posts to it.
    std::unique_ptr<platform::ThreadWaveListener> listener_;
    std::unique_ptr<platform::WaveOutput> device_;
    u32 generation_ = 0;
    platform::WaveBuffer headers_[PlayerPCM::buffer_count];
    std::vector<u8> data_[PlayerPCM::buffer_count];
    double volume_ = 1.0;
    double peaks_[2] = {0.0, 0.0};
    AudioFormat format_;
    s32 buffer_size_ = 0;
    AudioChunk pending_;
    Event started_{true};
    std::atomic<State> state_{State::idle};
    bool paused_ = false;
    std::atomic<bool> play_requested_{false};
    std::atomic<bool> pause_requested_{false};
    std::atomic<bool> reset_requested_{false};
    std::atomic<bool> stopped_{true};
    platform::ThreadId thread_id_ = 0;
};
