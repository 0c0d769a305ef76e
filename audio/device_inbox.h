#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "core/types.h"
#include "platform/wave_device.h"

// The message queue of a sound node's thread: what its device reports (open,
// done, close) and the requests of its front object. Posting never blocks, so a
// device may post from any thread, also from inside a call of the node's own.
struct DeviceMessage {
    enum Kind { open, done, close, request };
    Kind kind = request;
    platform::WaveBuffer* buffer = nullptr;
    // Which device sent it: a node that replaces its device ignores late
    // messages of the old one.
    u32 device = 0;
};

class DeviceInbox {
public:
    void post(const DeviceMessage& message);
    // The oldest message, without waiting; false when there is none.
    bool take(DeviceMessage& out);
    // Waits for the oldest message.
    void wait(DeviceMessage& out);
    // Drops every queued message.
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<DeviceMessage> messages_;
};

// Forwards one device's messages into an inbox, marked with the device's number.
class DeviceListener : public platform::WaveListener {
public:
    DeviceListener(DeviceInbox& inbox, u32 device) : inbox_(inbox), device_(device) {}
    void on_wave(platform::WaveMessage message, platform::WaveBuffer* buffer) override;

private:
    DeviceInbox& inbox_;
    const u32 device_;
};
