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
// chain's lock order is player, decoder, reader. The requests are atomics that
// the front sets without the lock and the thread reads under it.
class PlayerPCMImpl : public Thread {
  public:
    enum class State { idle, playing, draining };

    explicit PlayerPCMImpl(PlayerPCM* owner);
    ~PlayerPCMImpl() override;

    [[nodiscard]] bool play();
    [[nodiscard]] bool pause();
    [[nodiscard]] bool stop();
    bool is_stopped();
    void set_volume(double volume);
    double volume();
    double level(s32 channel);

  protected:
    void run() override;

  private:
    void handle_requests() REQUIRES(owner_->lock());
    void open_device() REQUIRES(owner_->lock());
    void drop_device() REQUIRES(owner_->lock());
    void close_device() REQUIRES(owner_->lock());
    void on_open() REQUIRES(owner_->lock());
    void on_done(platform::WaveBuffer* buffer) REQUIRES(owner_->lock());
    void on_close() REQUIRES(owner_->lock());
    void keep_playing() REQUIRES(owner_->lock());
    [[nodiscard]] bool fill_free_buffers() REQUIRES(owner_->lock());
    void measure_peaks(const platform::WaveBuffer& header) REQUIRES(owner_->lock());
    bool any_with_device() const REQUIRES(owner_->lock());
    [[nodiscard]] bool post_request();

    PlayerPCM* const owner_;
    // Declared first so that it outlives the device that posts to it.
    std::unique_ptr<platform::ThreadWaveListener> listener_ GUARDED_BY(owner_->lock());
    std::unique_ptr<platform::WaveOutput> device_ GUARDED_BY(owner_->lock());
    u32 generation_ GUARDED_BY(owner_->lock()) = 0;
    platform::WaveBuffer headers_[PlayerPCM::buffer_count] GUARDED_BY(owner_->lock());
    std::vector<u8> data_[PlayerPCM::buffer_count] GUARDED_BY(owner_->lock());
    double volume_ GUARDED_BY(owner_->lock()) = 1.0;
    double peaks_[2] GUARDED_BY(owner_->lock()) = {0.0, 0.0};
    AudioFormat format_ GUARDED_BY(owner_->lock());
    s32 buffer_size_ GUARDED_BY(owner_->lock()) = 0;
    AudioChunk pending_ GUARDED_BY(owner_->lock());
    Event started_{true};
    std::atomic<State> state_{State::idle};
    bool paused_ GUARDED_BY(owner_->lock()) = false;
    std::atomic<bool> play_requested_{false};
    std::atomic<bool> pause_requested_{false};
    std::atomic<bool> reset_requested_{false};
    std::atomic<bool> stopped_{true};
    // Set by the thread before started_, read by the front only after it.
    platform::ThreadId thread_id_ = 0;
};
