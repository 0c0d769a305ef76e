// The player thread pulls from a session while the GUI thread seeks it and
// reads its position, as the player screen does during playback.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "audio/sessions/play_sessions.h"
#include "tests/support/media.h"
#include "tests/support/temp_device.h"

namespace {

TEST(PlaySessionThreads, SeeksAndPositionsWhileThePlayerPulls) {
    test::TempDevice device;
    for (const char* name : {"tones_44100.mp3", "tones_44100.ogg", "tones_44100.mpc",
                             "tones_pcm_8000.wav", "tones_adpcm_8000.wav", "tones_gsm_8000.wav"}) {
        test::write_host_file(device.host(std::string("My Documents/") + name),
                              test::read_media(name));
        std::wstring path = L"\\My Documents\\" + std::wstring(name, name + std::strlen(name));
        std::unique_ptr<PlaySession> session = open_play_session(path);
        ASSERT_NE(session, nullptr) << name;
        FileReader& reader = *session->reader();
        std::atomic<bool> done{false};
        std::thread player([&] {
            // A bounded number of pulls; at the end of the stream it starts over.
            for (int i = 0; i < 400; ++i) {
                AudioChunk out;
                session->producer()->get_data(out, 1024);
                if (out.empty())
                    reader.seek(0);
            }
            done = true;
        });
        s32 length = reader.length();
        for (int i = 0; i < 200 && !done; ++i) {
            session->rewind();
            reader.seek(s32((s64(length) * ((i * 37) % 100)) / 100));
            EXPECT_GE(reader.position_seconds(), 0.0) << name;
            EXPECT_LE(reader.position(), reader.length()) << name;
            EXPECT_TRUE(reader.is_open()) << name;
            (void)reader.is_eof();
        }
        player.join();
    }
}

}  // namespace
