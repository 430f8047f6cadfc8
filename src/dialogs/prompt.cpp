/*
 * Reads one line of text key by key and echoes it in the current viewport. The key loop owns the
 * text and the echo position, and Tab hands both to a completion helper that replaces them
 * together, so typing and Backspace carry on from the completed name. The strip functions set the
 * viewport, draw the outline and label, and then run that loop. They differ in whether the strip
 * is cleared afterwards or stays the viewport for the caller.
 */
#include "dialogs/prompt.h"

#include "dialogs/name_completion.h"
#include "platform/keyboard.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <algorithm>
#include <vector>

namespace kajuta {

namespace {

// The step is the same for narrow and wide letters, so Backspace finds the last one by subtracting
// it, without measuring text.
constexpr int EchoStep = 15;

std::string echoOf(char c, bool masked) {
    return masked ? std::string("*") : std::string(1, c);
}

// Draws an echoed character at (x, 0) unless its strokes would reach beyond echoRight.
void drawEcho(int x, std::string_view echo, int echoRight) {
    // The test measures the drawn strokes, not the 15-pixel step, so a narrow letter may still fit
    // where a wide one is left out.
    if (x + textInkRight(echo) > echoRight) {
        return;
    }
    drawText(x, 0, echo);
}

std::uint8_t readPromptKey(ExtendedKeys extendedKeys) {
    const std::uint8_t key = readKey();
    // An extended key arrives as two reads. Without ScanCode the 0 is returned here and the scan
    // code comes back from the next call as a key of its own.
    if (key == KeyCode::Extended && extendedKeys == ExtendedKeys::ScanCode) {
        return readKey();
    }
    return key;
}

// Tab at a file-name prompt: the names on offer, the one shown last, and the echo area as
// it was before the first key, to put back under a completed name.
class Completion {
  public:
    explicit Completion(const PromptOptions& options) : options_(options) {
        if (options.completion == nullptr) {
            return;
        }
        const Viewport viewport = getViewport();
        // The grabbed area runs to the screen's right edge, not the viewport's, written in
        // viewport coordinates because grabPicture and putPicture work relative to the viewport.
        right_ = ScreenWidth - 1 - viewport.x1;
        // The strip's rows, and at least a line of text with the row below it.
        const int rows = std::max(viewport.y2 - viewport.y1 + 1, textHeight() + 1);
        // The height is cut at the last screen row, so a strip near the bottom does not grab rows
        // below the screen.
        bottom_ = std::min(rows, ScreenHeight - viewport.y1) - 1;
        grabPicture(options.startX, 0, right_, bottom_, cleanEcho_);
    }

    bool active() const { return options_.completion != nullptr; }

    // Replaces `text` with the next name on offer and echoes it; the echo position follows.
    void complete(std::string& text, int& x, int echoRight) {
        // The list is built once per round, from the text as typed. Rebuilding it on each Tab
        // would use the completed name as the prefix and lose the other names.
        if (!cycling_) {
            const int longest =
                options_.completionLongest > 0 ? options_.completionLongest : options_.capacity;
            names_ =
                gameCompletionNames(options_.completion, text, static_cast<std::size_t>(longest));
            next_ = 0;
            cycling_ = true;
        }
        if (names_.empty()) {
            return;
        }
        text = names_[next_];
        // Wraps at the end: with "ala" and "as" on offer, three Tabs give "ala", "as" and "ala"
        // again.
        next_ = (next_ + 1) % names_.size();
        // Copying the saved background back removes the old echo whole, including letters beyond
        // the end of a shorter new name.
        putPicture(options_.startX, 0, cleanEcho_, DrawMode::Copy);
        x = options_.startX;
        for (char c : text) {
            drawEcho(x, std::string(1, c), echoRight);
            x += EchoStep;
        }
    }

    void endRound() { cycling_ = false; }

  private:
    // Held by reference, so the options must outlive this object; in promptText they do, as the
    // caller's argument.
    const PromptOptions& options_;
    int right_ = 0;
    int bottom_ = 0;
    PictureBlock cleanEcho_;
    std::vector<std::string> names_;
    std::size_t next_ = 0;
    bool cycling_ = false;
};

} // namespace

std::string promptText(const PromptOptions& options) {
    const Viewport viewport = getViewport();
    return promptText(options, viewport.x2 - viewport.x1);
}

std::string promptText(const PromptOptions& options, int echoRight) {
    const TextEntry entry;
    std::string text;
    int x = options.startX;
    // Must be built before the first key is read, since it grabs the still empty echo area.
    Completion completion(options);
    for (;;) {
        const std::uint8_t key = readPromptKey(options.extendedKeys);
        if (key == KeyCode::Enter) {
            return text;
        }
        if (key == KeyCode::Tab && completion.active()) {
            completion.complete(text, x, echoRight);
            continue;
        }
        completion.endRound();
        if (key == KeyCode::Backspace) {
            if (!text.empty()) {
                setColor(0);
                // Uses the same limit as the first drawing, so a letter that was never drawn is
                // not painted in colour 0 over something else.
                drawEcho(x - EchoStep, echoOf(text.back(), options.masked), echoRight);
                x -= EchoStep;
                setColor(15);
                text.pop_back();
            }
            continue;
        }
        // A maximum of 6 drops the seventh character before it is echoed; the capacity test
        // further down comes after the echo and stops only the storing.
        const bool full =
            options.maximumLength > 0 && static_cast<int>(text.size()) >= options.maximumLength;
        if (full) {
            continue;
        }
        if (options.echoWhite) {
            setColor(15);
        }
        const char c = static_cast<char>(key);
        drawEcho(x, echoOf(c, options.masked), echoRight);
        x += EchoStep;
        if (static_cast<int>(text.size()) < options.capacity) {
            text.push_back(c);
        }
    }
}

void setStripViewport(const PromptStrip& strip) {
    setViewport(strip.x1, strip.y1, strip.x2, strip.y2);
}

std::string askInStrip(const PromptStrip& strip, const char* label, const PromptOptions& options) {
    setStripViewport(strip);
    drawRectangle(0, 0, strip.outlineWidth, strip.outlineHeight);
    drawText(strip.labelX, 0, translate(label));
    // One pixel short of the outline's right line: a width of 440 gives a limit of 439.
    return promptText(options, strip.outlineWidth - 1);
}

std::string promptInStrip(const PromptStrip& strip, const char* label,
                          const PromptOptions& options) {
    std::string text = askInStrip(strip, label, options);
    // Clearing has to come first, while the strip is still the viewport; after the next call it
    // would wipe the whole screen.
    clearViewport();
    setWholeScreenViewport();
    return text;
}

std::string askLevelSetCode() {
    return promptInStrip(ReaderCodeStrip, CodeLabel, ReaderCodePrompt);
}

} // namespace kajuta
