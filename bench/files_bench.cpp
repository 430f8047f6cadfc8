// Costs of the level-set file and the message box.
#include "dialogs/boxes.h"
#include "files/file_messages.h"
#include "files/level_set.h"
#include "model/cabin.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kajuta {
namespace {

// Works in a fresh directory with a DANE folder, and leaves the previous one as it was.
class ScratchGameDir {
  public:
    ScratchGameDir() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // not a temporary.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kajuta-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        // Read before the directory change below; afterwards it would name the scratch directory
        // itself.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        std::filesystem::create_directory("DANE");
    }
    // Steps back out first, so that the process is not left in a directory that no longer exists.
    ~ScratchGameDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    // A copy would remove the same directory a second time when destroyed.
    ScratchGameDir(const ScratchGameDir&) = delete;
    ScratchGameDir& operator=(const ScratchGameDir&) = delete;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

LevelSet makeSet(int count) {
    LevelSet set;
    // Starts at 1 because a new set already holds one cabin: a count of 4 appends three, filled
    // with codes 1, 2 and 3. The remainder keeps codes within 0 to 20.
    for (int i = 1; i < count; ++i) {
        appendCabin(set).cells.bytes.fill(static_cast<TileCode>(i % 21));
    }
    // The count is stored in one byte, so 255 is the largest that fits; 256 would become 0.
    set.cabinCount = static_cast<std::uint8_t>(count);
    return set;
}

void BM_WriteLevelSet(benchmark::State& state) {
    const ScratchGameDir dir;
    const LevelSet set = makeSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeLevelSet(set, "bench.gra", true, "kod").written());
    }
}
BENCHMARK(BM_WriteLevelSet)->Arg(4)->Arg(255);

void BM_ReadLevelSet(benchmark::State& state) {
    const ScratchGameDir dir;
    LevelSet set = makeSet(static_cast<int>(state.range(0)));
    // Written once, outside the timed loop, so that only reading is measured.
    writeLevelSet(set, "bench.gra", false, "");
    for (auto _ : state) {
        benchmark::DoNotOptimize(readLevelSet("bench.gra", set).loaded());
    }
}
BENCHMARK(BM_ReadLevelSet)->Arg(4)->Arg(255);

// One message box: save the background, draw, read the key, restore.
void BM_MessageBox(benchmark::State& state) {
    resetPlatform();
    openGraphics();
    for (auto _ : state) {
        // Each box reads one key, so a new one is queued every round.
        typeKeys({KeyPress{'x', 0}});
        showMessage(BoxX, BoxY, overwriteQuestionText("test"));
    }
}
BENCHMARK(BM_MessageBox);

} // namespace
} // namespace kajuta
