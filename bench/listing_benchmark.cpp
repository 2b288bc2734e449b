// What the listing costs per entry, and how that grows with the entries.
//
// ReadSection over a full section (the 32767 characters filled with short
// lines, and with a few long ones), and FillFolderList into a memory sink
// over 10 to about 8,000 entries, the Linux layer resolving real folders in
// a temporary HOME. Each reports time_per_entry (seconds, "n" for
// nanoseconds, "u" for microseconds); flat is right.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "config/section_reader.h"
#include "process_scratch.h"
#include "viewer/folder_list.h"
#include "win32_api.h"

namespace {

std::string WriteFile(const std::string& path, const std::string& text)
{
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return path;
}

// A [Quillane] section of `count` lines made from `line(i)`.
template <typename Line> std::string Section(int count, Line line)
{
    std::string text = "[Quillane]\r\n";
    for (int i = 0; i < count; ++i)
        text += line(i) + "\r\n";
    return text;
}

void ReadWholeSection(benchmark::State& state, const std::string& path)
{
    std::size_t entries = 0;
    for (auto _ : state) {
        SectionReader reader(path, "Quillane");
        entries = 0;
        for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry())
            ++entries;
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["time_per_entry"] = benchmark::Counter(
        static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadSectionShortLines(benchmark::State& state)
{
    // "a=0" lines, more than fit: 8191 of them arrive.
    static const std::string path =
        WriteFile(ScratchDirectory() + "/short.ini", Section(9000, [](int) { return std::string("a=0"); }));
    ReadWholeSection(state, path);
}
BENCHMARK(BM_ReadSectionShortLines);

void BM_ReadSectionLongLines(benchmark::State& state)
{
    // Eight lines of 4000 characters: the same section size, few entries.
    static const std::string path = WriteFile(ScratchDirectory() + "/long.ini",
        Section(9, [](int i) { return "Long" + std::to_string(i) + "=" + std::string(4000, 'v'); }));
    ReadWholeSection(state, path);
}
BENCHMARK(BM_ReadSectionLongLines);

// The profile reader streams a file to the section it wants: seconds per GB
// of file before the section's end, the section being the file's last line.
void BM_ReachSectionAtTheEndOfALargeFile(benchmark::State& state)
{
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const std::string path = ScratchDirectory() + "/large-" + std::to_string(megabytes) + ".ini";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        const std::string block = Section(65536 / 16, [](int i) { return "Other" + std::to_string(i % 10) + "=1234567"; })
                                      .substr(12, 65536);
        std::fputs("[Other]\r\n", out);
        for (std::size_t written = 0; written < megabytes << 20; written += block.size())
            std::fwrite(block.data(), 1, block.size(), out);
        std::fputs("\r\n[Quillane]\r\nFonts=20\r\n", out);
        std::fclose(out);
    }
    char buffer[64];
    for (auto _ : state) {
        const DWORD got = GetPrivateProfileSectionA("Quillane", buffer, sizeof buffer, path.c_str());
        if (got != 9) // "Fonts=20" and its NUL
            state.SkipWithError("the section at the end wasn't found");
        benchmark::DoNotOptimize(buffer);
    }
    std::remove(path.c_str());
    state.counters["seconds_per_GB"] = benchmark::Counter(static_cast<double>(megabytes) / 1024.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReachSectionAtTheEndOfALargeFile)->Arg(256)->Unit(benchmark::kMillisecond);

class CountingSink : public FolderListSink {
public:
    void AddLine(const std::string& line) override
    {
        ++Lines;
        Bytes += line.size();
    }
    std::size_t Lines = 0;
    std::size_t Bytes = 0;
};

void BM_FillFolderList(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    // Real folders that exist after the first round: the desktop, the
    // documents, the programs and the startup folder, in turn.
    static const char* const kFolders[] = {"0", "5", "2", "7"};
    WriteFile(ScratchDirectory() + "/Quillane.ini",
              Section(entries, [](int i) { return std::string("a=") + kFolders[i % 4]; }));
    std::size_t lines = 0;
    for (auto _ : state) {
        CountingSink sink;
        FillFolderList(sink);
        lines = sink.Lines;
        benchmark::DoNotOptimize(sink.Bytes);
    }
    if (lines != static_cast<std::size_t>(entries))
        state.SkipWithError("the list lost entries");
    state.counters["time_per_entry"] = benchmark::Counter(
        static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillFolderList)->Arg(10)->Arg(100)->Arg(1000)->Arg(8000);

} // namespace

int main(int argc, char** argv)
{
    // Quillane.ini is looked for beside the executable: the benchmark runs
    // from a copy of its own, so that runs side by side don't share one.
    RunFromScratchCopy(argv);
    // The folders go to a home of the benchmark's own.
    const std::string home = ScratchDirectory() + "/home";
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
