// Cost of the file facts, folder walks and the message queue that the
// recordings list and the GUI thread's timers lean on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/directory_walk.h"
#include "core/files/file_info.h"
#include "platform/messages/message_queue.h"
#include "tests/support/temp_device.h"

namespace {

// The facts of one recording in a folder of many, in the case the user typed.
void BM_FileInfoInLargeFolder(benchmark::State& state) {
    int files = static_cast<int>(state.range(0));
    test::TempDevice device;
    device.add_recordings(files, "x");
    std::wstring path =
        L"\\my documents\\my tallumo\\record " + std::to_wstring(files / 2) + L".MP3";
    for (auto _ : state) {
        FileInfo info(path);
        benchmark::DoNotOptimize(info.size());
    }
}
BENCHMARK(BM_FileInfoInLargeFolder)->Arg(10)->Arg(1000);

class Counter : public DirectoryVisitor {
  public:
    int files = 0;
    bool on_file(const std::wstring&) override {
        ++files;
        return true;
    }
};

void BM_WalkRecordings(benchmark::State& state) {
    test::TempDevice device;
    device.add_recordings(static_cast<int>(state.range(0)), "x");
    for (auto _ : state) {
        Counter counter;
        os::walk_directory(counter, L"%my_documents%\\My Tallumo", L"*.mp3", L"do_not_search",
                           false);
        benchmark::DoNotOptimize(counter.files);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkRecordings)->Arg(1000);

// Posting and dispatching one message through a hidden window.
void BM_PostAndPump(benchmark::State& state) {
    long handled = 0;
    platform::WindowId window = platform::create_window(L"bench", [&](const platform::Message&) {
        ++handled;
        return std::intptr_t{0};
    });
    for (auto _ : state) {
        (void)platform::post_message(window, platform::WM_USER + 5, 0, 0);
        platform::pump_messages();
    }
    (void)platform::destroy_window(window);
    benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_PostAndPump);

}  // namespace
