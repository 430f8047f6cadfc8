// The whole program in this process, headless, from the title screen: the input chooses
// where the run starts, the keys and their times, and a level set and a saved game for the
// game directory (game_input.h). Every run must keep what game_run.h lists.
#include "game_input.h"
#include "game_run.h"

using namespace kajuta::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loadDefaultGameFiles(KAJUTA_FUZZ_GAME_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runWholeGame(decodeGameInput(data, size));
    return 0;
}
