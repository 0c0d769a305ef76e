#include "audio/device_inbox.h"

void DeviceInbox::post(const DeviceMessage& message) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        messages_.push_back(message);
    }
    posted_.notify_one();
}

bool DeviceInbox::take(DeviceMessage& out) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (messages_.empty()) return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

void DeviceInbox::wait(DeviceMessage& out) {
    std::unique_lock<std::mutex> guard(mutex_);
    posted_.wait(guard, [this] { return !messages_.empty(); });
    out = messages_.front();
    messages_.pop_front();
}

void DeviceInbox::clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    messages_.clear();
}

void DeviceListener::on_wave(platform::WaveMessage message, platform::WaveBuffer* buffer) {
    DeviceMessage m;
    switch (message) {
    case platform::WaveMessage::open: m.kind = DeviceMessage::open; break;
    case platform::WaveMessage::done: m.kind = DeviceMessage::done; break;
    case platform::WaveMessage::close: m.kind = DeviceMessage::close; break;
    }
    m.buffer = buffer;
    m.device = device_;
    inbox_.post(m);
}
