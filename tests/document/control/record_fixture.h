#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/registry.h"
#include "document/document/document.h"
#include "document/settings/quality_presets.h"
#include "platform/device/device_fs.h"
#include "platform/text/utf8.h"
#include "tests/document/document_fixture.h"
#include "tests/support/media.h"
#include "tests/support/temp_device.h"
#include "tests/support/wait.h"

namespace test {

// Keeps the codes and indexes of the Document's events.
class EventLog : public DocumentListener {
  public:
    void on_document_event(const DocumentEvent& event) override {
        codes.push_back(event.code);
        indexes.push_back(event.index);
    }
    void clear() {
        codes.clear();
        indexes.clear();
    }
    std::vector<s32> codes;
    std::vector<s32> indexes;
};

// A Document over the fake microphone and speaker and the manual clock, with
// the program's sounds in its folder. The microphone follows the clock: run()
// moves it on and lets the chain take what it captured, ticking the Document
// every 0.2 s of it as its timer would.
class RecordFixture : public DocumentFixture {
  protected:
    RecordFixture() {
        for (const char* name : {"Voicbeep.wav", "RecEnd.wav"})
            write_host_file(device_.host(std::string("Program Files/Vellomir/") + name),
                            read_host_file(asset_path(std::string("sounds/") + name)));
        sound_->set_signal(FakeSignal::sine, 440, 8000);
    }

    Document& make() {
        Document& document = make_document();
        events_ = std::make_unique<EventLog>();
        return document;
    }

    // The microphone has started capturing (its thread starts it after the
    // open message), so that the clock counts from here.
    bool capturing() {
        return eventually([&] { return sound_->input_started(); });
    }

    // Moves the clock on by milliseconds in steps of 100 ms; after each step
    // the chain takes every buffer the microphone finished, and every 200 ms
    // the Document ticks. False when the chain did not keep up.
    bool run(u32 milliseconds) {
        for (u32 done = 0; done < milliseconds; done += 100) {
            clock_.advance(100);
            ticks_ms_ += 100;
            sound_->follow_clock();
            if (!settled())
                return false;
            if (ticks_ms_ % 200 == 0 && document_)
                document_->on_timer(document_->timer);
        }
        return true;
    }
    // Every finished buffer handed on (the recorder queues it again), and the
    // queue written.
    bool settled() {
        if (!document_ || !document_->recorder)
            return true;
        return eventually(
            [&] { return sound_->input_queued() == 10 && document_->active_buffer.is_idle(); });
    }
    void tick() { document_->on_timer(document_->timer); }

    std::string file_bytes(const std::wstring& device_path) {
        std::string host;
        EXPECT_TRUE(platform::host_path(device_path, &host));
        return read_host_file(host);
    }
    bool file_exists(const std::wstring& device_path) {
        std::string host;
        return platform::host_path(device_path, &host) && std::filesystem::exists(host);
    }
    static std::wstring setting_path() {
        std::wstring path;
        (void)os::reg_get_string(settings::key(), settings::path, &path);
        return path;
    }
    // The data of one of the program's sounds.
    static bool is_sound(const PlayedSegment& segment, const std::string& name) {
        const std::string file = read_host_file(asset_path("sounds/" + name));
        const std::string played(segment.bytes.begin(), segment.bytes.end());
        return played.size() > 1000 && file.size() > played.size() &&
               file.compare(file.size() - played.size(), played.size(), played) == 0;
    }

    std::unique_ptr<EventLog> events_;
    u32 ticks_ms_ = 0;
};

}  // namespace test
