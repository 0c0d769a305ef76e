#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/id3/id3_tag.h"
#include "core/active/application.h"
#include "document/document/document.h"
#include "platform/text/utf8.h"
#include "tests/support/fake_wave.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace test {

// A device, a clock, the scheduler and fake sound devices: what a Document
// needs around it. The Document itself is made by the test (make_document),
// so that the registry can be seeded first.
class DocumentFixture : public ::testing::Test {
  protected:
    Document& make_document() {
        document_ = std::make_unique<Document>();
        return *document_;
    }

    // An MP3-like file: an ID3v2.3 tag with these frames (none: no tag), then
    // audio bytes, its modification time minutes_ago minutes in the past.
    static std::string tagged(const std::wstring& artist, const std::wstring& title,
                              const std::wstring& album, const std::string& audio = "audio") {
        ID3v2Tag tag;
        tag.set_text("TPE1", artist);
        tag.set_text("TIT2", title);
        tag.set_text("TALB", album);
        MemoryStream out;
        if (!tag.frames().empty()) {
            EXPECT_TRUE(tag.write(out, 0));
        }
        return out.bytes + audio;
    }
    void put(const std::string& relative, const std::string& bytes, int minutes_ago) {
        const std::string host = device_.host(relative);
        write_host_file(host, bytes);
        std::filesystem::last_write_time(host, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(minutes_ago));
    }

    TempDevice device_;
    TestClock clock_;
    os::Application app_{L"Test"};
    FakeSound sound_;
    std::unique_ptr<Document> document_;
};

}  // namespace test
