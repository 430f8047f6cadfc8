#pragma once
// The one-line text prompt and the strips it runs in.
//
// Contract:
// - promptText(options) reads keys until Enter and returns the typed text. It draws in the
//   current viewport, text style and colour; the echo starts at (startX, 0) and steps 15
//   pixels per echoed character. Backspace on a non-empty text erases the last echoed
//   character (drawn again in colour 0, then colour 15 is set) and removes it; on an empty
//   text it does nothing. Every other key but Enter is a character, Esc included:
//   - extended keys TwoCharacters: the 0 and the scan code are two characters;
//     ScanCode: the 0 is dropped and the scan code is one character;
//   - with a maximumLength (0: none) a character typed while the text is that long is
//     neither echoed nor kept;
//   - a character typed while the text holds `capacity` characters is echoed and moves the
//     echo on, but is not kept;
//   - echoWhite: setColor(15) before each echo; masked: "*" is echoed instead.
//   - a character whose strokes would reach beyond echoRight is not drawn (it is still
//     kept), and Backspace does not erase it; in a strip, echoRight is left of the
//     outline's right line, so a long name touches nothing outside the outline.
//   - with a `completion` extension (".sav", ".gra"), Tab is no character: it replaces the
//     text with the first name of gameCompletionNames(completion, text, completionLongest,
//     or the capacity when that is 0), and
//     each further Tab with the next one, round and round; a key other than Tab ends the
//     round, and the next Tab completes the text as it then stands. With no name to offer
//     Tab changes nothing. The echo is put back to what the prompt started on and the
//     name is echoed as if typed.
// - The presets are the prompts of the game: MenuNamePrompt (main menu, keeps 10),
//   NamePrompt (play F9, editor F4 / F5 / F6), EditorCodePrompt (editor F6 code),
//   ReaderCodePrompt (the level-set reader's code box).
// - promptInStrip(strip, label, options): sets the strip as viewport, draws the outline
//   (0,0)-(outlineWidth,outlineHeight) and the label (in the selected language) at (labelX, 0),
//   runs the prompt, clears the strip and sets the whole screen as viewport again. Returns the
//   text.

#include "files/file_names.h"

#include <string>
#include <string_view>

namespace kajuta {

enum class ExtendedKeys { TwoCharacters, ScanCode };

struct PromptOptions {
    int startX = 170;
    int capacity = 255;
    int maximumLength = 0; // 0: no maximum
    ExtendedKeys extendedKeys = ExtendedKeys::TwoCharacters;
    bool echoWhite = false;
    bool masked = false;
    const char* completion = nullptr; // the extension of the names Tab completes to
    int completionLongest = 0;        // the longest name Tab offers; 0: the capacity
};

// The preset with Tab completing to names of files with that extension.
// A prompt whose name is written offers no name longer than the writers take (`longest`).
constexpr PromptOptions withCompletion(PromptOptions options, const char* extension,
                                       int longest = 0) {
    options.completion = extension;
    options.completionLongest = longest;
    return options;
}

constexpr PromptOptions MenuNamePrompt{
    170, ReadableNameLength, 0, ExtendedKeys::TwoCharacters, false, false};
constexpr PromptOptions NamePrompt{170, 255, 0, ExtendedKeys::TwoCharacters, false, false};
constexpr PromptOptions EditorCodePrompt{170, 255, 6, ExtendedKeys::ScanCode, false, true};
constexpr PromptOptions ReaderCodePrompt{130, 255, 6, ExtendedKeys::TwoCharacters, true, true};

// A prompt's strip: its viewport, and its outline and label, relative to the viewport.
struct PromptStrip {
    int x1, y1, x2, y2;
    int outlineWidth, outlineHeight;
    int labelX;
};

constexpr PromptStrip MenuContinueStrip{180, 440, 630, 478, 440, 30, 5};
constexpr PromptStrip MenuLoadStrip{180, 440, 639, 479, 450, 30, 5};
constexpr PromptStrip PlaySaveStrip{180, 440, 630, 478, 440, 30, 5};
constexpr PromptStrip EditorStrip{180, 400, 630, 440, 440, 30, 5};
constexpr PromptStrip EditorLoadStrip{180, 400, 639, 440, 440, 30, 5};
constexpr PromptStrip ReaderCodeStrip{200, 100, 500, 130, 300, 30, 0};

constexpr const char* NameLabel = "Podaj nazwe :";
constexpr const char* CodeLabel = "Podaj kod:";

// echoRight: the x, relative to the viewport, that no echoed character may reach beyond;
// a character that would is kept as usual but not drawn (nor erased by Backspace). Without
// it, the viewport's right edge.
std::string promptText(const PromptOptions& options);
std::string promptText(const PromptOptions& options, int echoRight);
// Sets the strip as viewport, clipping off.
void setStripViewport(const PromptStrip& strip);
// Sets the strip as viewport, draws its outline and the label, and runs the prompt; the
// strip stays the viewport, for the caller's question and clearing.
std::string askInStrip(const PromptStrip& strip, const char* label, const PromptOptions& options);
std::string promptInStrip(const PromptStrip& strip, const char* label,
                          const PromptOptions& options);
// The level-set reader's code box: "Podaj kod:" in ReaderCodeStrip, six masked characters;
// the box is cleared afterwards. What readLevelSet asks a locked set's code with.
std::string askLevelSetCode();

} // namespace kajuta
