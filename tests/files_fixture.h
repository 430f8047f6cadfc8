#pragma once
// A game directory for the tests of the file readers and writers, with cabin lists made
// from the text form.

#include "files/level_set.h"
#include "model/cabin_text.h"
#include "model/game_run.h"
#include "platform/failure.h"
#include "test_support.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace kajuta::test {

// Runs each test inside a fresh game directory holding an empty DANE.
class GameFilesTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        fs::create_directory("DANE");
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous_), 0);
        PlatformTest::TearDown();
    }

  private:
    TempDir dir_{"files"};
    char previous_[4096];
};

// A grid whose cells tell it apart from the grids of other seeds.
inline CabinGrid numberedGrid(int seed) {
    CabinGrid grid;
    for (int i = 0; i < GridBytes; ++i) {
        grid.bytes[static_cast<std::size_t>(i)] = static_cast<TileCode>((seed * 7 + i) % 21);
    }
    return grid;
}

// A level set of `count` numbered grids (seeds 1..count).
inline LevelSet numberedSet(int count) {
    LevelSet set;
    set.cabins.front().cells = numberedGrid(1);
    for (int i = 2; i <= count; ++i) {
        appendCabin(set).cells = numberedGrid(i);
    }
    set.cabinCount = static_cast<std::uint8_t>(count);
    return set;
}

inline std::vector<CabinGrid> gridsOf(const LevelSet& set) {
    std::vector<CabinGrid> grids;
    for (const Cabin& cabin : set.cabins) {
        grids.push_back(cabin.cells);
    }
    return grids;
}

inline std::vector<std::string> directoryEntries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, no file of this process may grow beyond `bytes`: writes past it fail.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// What a failed read must leave alone.
struct GameState {
    std::vector<CabinGrid> grids;
    std::uint8_t cabinCount;
    std::string levelSetName;
    std::uint8_t lives;
    std::int16_t cabinNumber;
    std::uint8_t reservedByte;
    bool savedCabin;

    static GameState of(const GameRun& run) {
        return {
            gridsOf(run.levelSet), run.levelSet.cabinCount,   run.levelSet.name,         run.lives,
            run.cabinNumber,       run.levelSet.reservedByte, run.savedCabin.has_value()};
    }
    bool operator==(const GameState&) const = default;
};

// Runs `action` with the scripted keys until it waits for a key that never comes, and
// returns the screen it shows then.
inline Framebuffer screenWhenWaiting(const std::string& script,
                                     const std::function<void()>& action) {
    scriptKeys(script, 100000);
    EXPECT_THROW(action(), RunFinished);
    return framebuffer();
}

} // namespace kajuta::test
