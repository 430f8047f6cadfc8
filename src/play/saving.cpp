#include "play/saving.h"

#include "model/globals.h"

namespace kajuta {

void saveDuringPlay(PlayState& state) {
    // The saved cabin starts the player where it stands; the tile under the player comes
    // back afterwards, so a Teleport, the Exit or the Source is not lost to the save.
    const TileCode underPlayer = getCell(state.playerX, state.playerY, globals.PlayGrid);
    setCell(state.playerX, state.playerY, Start, globals.PlayGrid);
    state.view->saveRequested(globals.PlayGrid);
    setCell(state.playerX, state.playerY, underPlayer, globals.PlayGrid);
}

} // namespace kajuta
