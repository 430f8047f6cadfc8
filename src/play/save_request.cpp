#include "play/save_request.h"

namespace kajuta {

void requestSave(PlayState& state) {
    // The saved cabin starts the player where it stands; the tile under the player comes
    // back afterwards, so a Teleport, the Exit or the Source is not lost to the save.
    const TileCode underPlayer = getCell(state.playerX, state.playerY, state.playGrid);
    setCell(state.playerX, state.playerY, Start, state.playGrid);
    state.view->saveRequested(state.playGrid);
    setCell(state.playerX, state.playerY, underPlayer, state.playGrid);
}

} // namespace kajuta
