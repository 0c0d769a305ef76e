#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "audio/wav/file_reader_wav.h"
#include "core/active/application.h"
#include "document/document/document.h"
#include "tests/support/fake_wave.h"
#include "tests/support/media.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

namespace {

constexpr size_t lame_delay = 576 + 529;

// Starts the recording in the child: a new one, or one continued.
using Start = std::function<bool(Document&)>;

bool record_new(Document& document) {
    return document.record(false, L"", L"", 0);
}

// In a child process: starts a recording, records the fake microphone for
// milliseconds of the manual clock, ticking the document every 0.2 s as its
// timer would, says 'r' on the pipe and waits to be killed. 'f' when the
// recording did not run.
[[noreturn]] void record_until_killed(int pipe_out, u32 milliseconds, const Start& start) {
    char said = 'f';
    {
        test::TestClock clock;
        os::Application app(L"Test");
        test::FakeSound sound;
        sound->set_signal(test::FakeSignal::sine, 440, 8000);
        Document document;
        bool ok = start(document) && test::eventually([&] { return sound->input_started(); });
        for (u32 done = 0; ok && done < milliseconds; done += 100) {
            clock.advance(100);
            sound->follow_clock();
            ok = test::eventually(
                [&] { return sound->input_queued() == 10 && document.active_buffer.is_idle(); });
            if ((done + 100) % 200 == 0)
                document.on_timer(document.timer);
        }
        said = ok ? 'r' : 'f';
        if (::write(pipe_out, &said, 1) != 1 || !ok)
            _exit(1);
        for (;;) pause();
    }
}

// Waits up to 30 s for one byte from the pipe; 0 when none came.
char wait_byte(int fd) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 30000) != 1)
        return 0;
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

// Records in a child process until the moment, then kills it.
void record_and_kill(u32 moment, const Start& start) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        record_until_killed(fds[1], moment, start);
    }
    ::close(fds[1]);
    const char said = wait_byte(fds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_EQ(said, 'r');
    ASSERT_TRUE(WIFSIGNALED(status));
}

// A recording whose process is killed keeps all but its last half second:
// the written bytes reach the file on every tick, also in the first seconds.
TEST(KilledRecording, TheFileHoldsAllButTheLastHalfSecond) {
    for (u32 moment : {300u, 700u, 1500u, 2600u}) {
        SCOPED_TRACE(moment);
        test::TempDevice device;
        ASSERT_NO_FATAL_FAILURE(record_and_kill(moment, record_new));

        std::string file;
        const std::filesystem::path folder = device.host("My Documents/My Tallumo");
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            file = test::read_host_file(entry.path().string());
        test::DecodedMp3 mp3 = test::decode_mp3(file);
        EXPECT_EQ(mp3.errors, 0);
        const double kept = double(mp3.left.size()) - double(lame_delay);
        const double captured = moment * 44.1;
        EXPECT_GE(kept, captured - 0.5 * 44100) << "kept " << kept / 44100 << " s";
        EXPECT_LE(kept, captured);
    }
}

// The same for a recording continued in a WAV file of each kind: the writer
// puts its sizes into the file on every tick, so the file read back holds all
// but the last half second of what was captured.
TEST(KilledRecording, AContinuedWavFileHoldsAllButTheLastHalfSecond) {
    struct Case {
        const char* fixture;
        std::function<double(const std::wstring&)> seconds;
    };
    const auto pcm_seconds = [](const std::wstring& path) {
        return FileReaderPCM(path).length_seconds();
    };
    const auto adpcm_seconds = [](const std::wstring& path) {
        return FileReaderADPCM(path).length_seconds();
    };
    const auto gsm_seconds = [](const std::wstring& path) {
        return FileReaderGSM(path).length_seconds();
    };
    // clang-format off
    const Case cases[] = {
        {"pcm_s16_mono_8000.wav", pcm_seconds},
        {"adpcm_mono_8000.wav", adpcm_seconds},
        {"gsm_8000.wav", gsm_seconds},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (u32 moment : {700u, 1500u, 2600u}) {
            SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(moment));
            test::TempDevice device;
            test::write_host_file(device.host("My Documents/My Tallumo/x.wav"),
                                  test::read_media(c.fixture));
            const std::wstring path = L"\\My Documents\\My Tallumo\\x.wav";
            const double before = c.seconds(path);
            ASSERT_GT(before, 0.9);
            ASSERT_NO_FATAL_FAILURE(record_and_kill(moment, [&](Document& document) {
                return document.play(path, 0) && document.append();
            }));
            const double kept = c.seconds(path) - before;
            const double captured = moment / 1000.0;
            EXPECT_GE(kept, captured - 0.5) << "kept " << kept << " s";
            EXPECT_LE(kept, captured + 1e-9);
        }
    }
}

}  // namespace
