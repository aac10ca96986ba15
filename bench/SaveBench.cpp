// The save file: the game-data record with 5 trucks and 3 jobs, encoded and decoded in
// memory, and saved and loaded through the file system. At the end it runs Mono's
// BinaryFormatter on the same graph (tests/interop/SaveCheck.exe bench), when built.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/save/DataSerializer.h"
#include "game/save/GameDataObject.h"
#include "game/save/GraphBinding.h"
#include "game/save/StoredRecords.h"
#include "tests/interop/KnownSave.h"

namespace {

using haulway::DataSerializer;
using GameData = haulway::DataContainer::GameDataObject;

void Serialize(benchmark::State& state) {
    const GameData save = haulway::testing::KnownSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSerializer::ToBytes(save));
    state.counters["bytes"] = static_cast<double>(DataSerializer::ToBytes(save).size());
}
BENCHMARK(Serialize);

void Deserialize(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = DataSerializer::ToBytes(haulway::testing::KnownSave());
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSerializer::FromBytes<GameData>(bytes));
}
BENCHMARK(Deserialize);

// The two halves of each direction: record <-> graph, graph <-> bytes.
void GraphOnlyWrite(benchmark::State& state) {
    const hw::nrbf::Graph graph = haulway::GraphBinding::ToGraph(haulway::testing::KnownSave());
    std::vector<std::uint8_t> out;
    hw::nrbf::NrbfWriter writer;
    for (auto _ : state) {
        out.clear();
        writer.write(graph, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(GraphOnlyWrite);

void GraphOnlyRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = DataSerializer::ToBytes(haulway::testing::KnownSave());
    hw::nrbf::NrbfReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(bytes));
}
BENCHMARK(GraphOnlyRead);

// The in-place graph that Deserialize binds from, without the owning Graph.
void CompactGraphRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = DataSerializer::ToBytes(haulway::testing::KnownSave());
    hw::nrbf::NrbfReader reader;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.readCompact(bytes));
}
BENCHMARK(CompactGraphRead);

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() /
            ("haulway-savebench-" + std::to_string(getpid()) + ".dat"))
        .string();
}

// A whole save: encode, temporary file, flush to disk, rename.
void SaveToFile(benchmark::State& state) {
    const GameData save = haulway::testing::KnownSave();
    const std::string path = BenchFile();
    for (auto _ : state)
        DataSerializer::WriteToBinaryFile(path, save, false);
    std::filesystem::remove(path);
}
BENCHMARK(SaveToFile)->Unit(benchmark::kMicrosecond);

void LoadFromFile(benchmark::State& state) {
    const std::string path = BenchFile();
    DataSerializer::WriteToBinaryFile(path, haulway::testing::KnownSave(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSerializer::ReadFromBinaryFile<GameData>(path));
    std::filesystem::remove(path);
}
BENCHMARK(LoadFromFile)->Unit(benchmark::kMicrosecond);

// Mono's side, from the build tree: bench/SaveBench next to tests/interop/SaveCheck.exe.
void RunMonoFormatter() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    std::filesystem::path checker =
        self.parent_path().parent_path() / "tests/interop/SaveCheck.exe";
    if (!std::filesystem::exists(checker) || !std::filesystem::exists("/usr/bin/mono")) {
        std::printf("Mono's formatter: not measured (no mono or %s)\n", checker.c_str());
        return;
    }
    std::fflush(stdout);
    std::string command = "/usr/bin/mono '" + checker.string() + "' bench 5000";
    if (std::system(command.c_str()) != 0) std::printf("Mono's formatter: the checker failed\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RunMonoFormatter();
    return 0;
}
