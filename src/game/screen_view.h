#pragma once
// Play on the game's screen: the view that draws what play reports with the game's own
// drawing routines and the pictures it holds, keeps the status panel's vials, and saves
// through the game's F9 dialog.

#include "dialogs/key_help.h"
#include "files/pictures.h"
#include "files/progress.h"
#include "files/saved_game.h"
#include "game/hint.h"
#include "game/screen_layout.h"
#include "play/play_state.h"
#include "play/play_view.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kajuta {

class ScreenPlayView : public PlayView {
  public:
    // A view without pictures draws no cells until it is given the bank.
    ScreenPlayView() = default;
    explicit ScreenPlayView(PictureBank pictures) : pictures_(std::move(pictures)) {}

    // The pictures the view draws cells with, for whatever else draws on its screen.
    const PictureBank& pictures() const { return pictures_; }
    void usePictures(PictureBank pictures) { pictures_ = std::move(pictures); }

    void cabinShown(const Cabin& grid) override;
    void cellPicture(int x, int y, int picture, DrawMode mode) override;
    void shotDot(int x, int y, bool shown) override;
    void statusChanged(const PlayState& state) override;
    void boardWiped() override;
    void saveRequested(const Cabin& grid) override;
    void keyHelpRequested() override;
    void playEnded(const PlayState& state) override;
    void playRestored(const PlayState& state) override;
    bool undoAllowed() const override { return undoAllowed_; }
    void hintRequested(const PlayState& state) override;
    void keyTaken(std::uint32_t pass, const KeyPress& key) override;

    // Whether the undo key and the hint key work in play (the settings' undo and hints).
    void allowUndo(bool allowed) { undoAllowed_ = allowed; }
    void allowHints(bool allowed) { hintsAllowed_ = allowed; }
    // The states a hint's search may find (the whole-game fuzzer asks for fewer, so that an
    // instrumented run of one input stays short).
    void limitHintSearch(std::uint64_t states) { hintStateBudget_ = states; }
    // Whether a hint was shown since the cabin played last was set up.
    bool hintShown() const { return hintShown_; }
    // The keys of the cabin played last, from its set-up, and the virtual time it took.
    const std::vector<PlayedKey>& playedKeys() const { return playedKeys_; }
    std::uint64_t playMicros() const { return endMicros_ - startMicros_; }

    // Before a play: where the game stands, which the status panel shows and F9 saves.
    void setPlace(const SavedGamePlace& place) { place_ = place; }
    // The status panel with that cabin number and lives and the vials of the cabin played
    // last.
    StatusValues statusAt(std::int16_t cabinNumber, std::uint8_t lives) const;

    // The play grid as the cabin played last left it (for the tests of the game).
    const Cabin& lastPlayGrid() const { return lastPlayGrid_; }

  private:
    // A picture as a board cell showed it after it was drawn there by copying: the block it
    // was drawn from and the cell's pixels, row by row.
    struct CopiedPicture {
        bool known = false;
        PictureBlock block;
        std::array<std::uint8_t, std::size_t{PictureSide} * PictureSide> pixels{};
    };

    bool cellShowsCopy(int x, int y, int picture) const;
    void noteCopy(int x, int y, int picture);

    PictureBank pictures_;
    SavedGamePlace place_;
    // The vials of the cabin played last.
    std::uint8_t vialsCollected_ = 0;
    std::uint16_t vialsInCabin_ = 0;
    Cabin lastPlayGrid_;
    bool undoAllowed_ = true;
    bool hintsAllowed_ = true;
    std::uint64_t hintStateBudget_ = HintStateBudget;
    bool hintShown_ = false;
    std::vector<PlayedKey> playedKeys_;
    std::uint64_t startMicros_ = 0;
    std::uint64_t endMicros_ = 0;
    std::array<CopiedPicture, PictureCount + 1> copies_;
};

// What F1 in play lists.
const KeyHelp& playKeyHelp();

} // namespace kajuta
