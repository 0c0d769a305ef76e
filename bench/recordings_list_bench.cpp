// The recordings list: a refresh over many tagged MP3 files in a warm folder,
// per file, beside a plain read of the same files' first 4 KiB and their tags.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "audio/id3/id3_tag.h"
#include "core/active/application.h"
#include "core/files/buffered_streams.h"
#include "core/files/directory_walk.h"
#include "core/files/file.h"
#include "document/document/document.h"
#include "tests/support/fake_wave.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_device.h"

namespace {

constexpr int kFiles = 10000;

// kFiles files of a tag and 4 KiB of "audio" in the main-memory folder.
void fill(const test::TempDevice& device) {
    for (int i = 0; i < kFiles; ++i) {
        ID3v2Tag tag;
        tag.set_text("TPE1", L"Caller " + std::to_wstring(i % 50));
        tag.set_text("TIT2", L"21.12.2026 20:" + std::to_wstring(i % 60));
        tag.set_text("TALB", L"Incoming");
        test::MemoryStream out;
        (void)tag.write(out, 0);
        test::write_host_file(
            device.host("My Documents/My Tallumo/Record " + std::to_string(i) + ".mp3"),
            out.bytes + std::string(4096, '\x55'));
    }
}

void BM_RefreshTaggedFiles(benchmark::State& state) {
    test::TempDevice device;
    fill(device);
    os::Application app(L"Bench");
    test::FakeSound sound;
    Document document;
    document.refresh();  // warm the folder
    for (auto _ : state) {
        document.refresh();
        benchmark::DoNotOptimize(document.records.data());
    }
    state.counters["us_per_file"] =
        benchmark::Counter(double(kFiles) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_RefreshTaggedFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same walk, each file opened and its first 4 KiB read and
// parsed as a tag, nothing else.
class PlainReader : public DirectoryVisitor {
  public:
    bool on_file(const std::wstring& path) override {
        File file(path, FILE_READ);
        u8 head[4096];
        const u32 n = file.read(head, sizeof head);
        test::MemoryStream in(std::string(reinterpret_cast<char*>(head), n));
        ID3v2Tag tag;
        tags += tag.read(in) != 0;
        return true;
    }
    int tags = 0;
};

void BM_PlainTagReads(benchmark::State& state) {
    test::TempDevice device;
    fill(device);
    for (auto _ : state) {
        PlainReader reader;
        os::walk_directory(reader, L"\\My Documents\\My Tallumo", L"*", L"*", false);
        benchmark::DoNotOptimize(reader.tags);
    }
    state.counters["us_per_file"] =
        benchmark::Counter(double(kFiles) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PlainTagReads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
