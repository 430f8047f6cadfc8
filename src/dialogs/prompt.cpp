#include "dialogs/prompt.h"

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace kajuta {

namespace {

constexpr int EchoStep = 15;

std::string echoOf(char c, bool masked) {
    return masked ? std::string("*") : std::string(1, c);
}

std::uint8_t readPromptKey(ExtendedKeys extendedKeys) {
    const std::uint8_t key = readKey();
    if (key == KeyCode::Extended && extendedKeys == ExtendedKeys::ScanCode) {
        return readKey();
    }
    return key;
}

bool safeComponent(std::string_view component) {
    return !component.empty() && component != "." && component != "..";
}

} // namespace

std::string promptText(const PromptOptions& options) {
    std::string text;
    int x = options.startX;
    const int y = 0;
    for (;;) {
        const std::uint8_t key = readPromptKey(options.extendedKeys);
        if (key == KeyCode::Enter) {
            return text;
        }
        if (key == KeyCode::Backspace) {
            if (!text.empty()) {
                setColor(0);
                drawText(x - EchoStep, y, echoOf(text.back(), options.masked));
                x -= EchoStep;
                setColor(15);
                text.pop_back();
            }
            continue;
        }
        const bool full =
            options.maximumLength > 0 && static_cast<int>(text.size()) >= options.maximumLength;
        if (full) {
            continue;
        }
        if (options.echoWhite) {
            setColor(15);
        }
        const char c = static_cast<char>(key);
        drawText(x, y, echoOf(c, options.masked));
        x += EchoStep;
        if (static_cast<int>(text.size()) < options.capacity) {
            text.push_back(c);
        }
    }
}

void setStripViewport(const PromptStrip& strip) {
    setViewport(strip.x1, strip.y1, strip.x2, strip.y2, false);
}

std::string askInStrip(const PromptStrip& strip, std::string_view label,
                       const PromptOptions& options) {
    setStripViewport(strip);
    drawRectangle(0, 0, strip.outlineWidth, strip.outlineHeight);
    drawText(strip.labelX, 0, label);
    return promptText(options);
}

std::string promptInStrip(const PromptStrip& strip, std::string_view label,
                          const PromptOptions& options) {
    std::string text = askInStrip(strip, label, options);
    clearViewport();
    setWholeScreenViewport();
    return text;
}

bool fileExists(std::string_view path) {
    if (path.find('/') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = path.find('\\', start);
        const std::string_view component = path.substr(start, separator - start);
        if (!safeComponent(component)) {
            return false;
        }
        if (separator == std::string_view::npos) {
            break;
        }
        start = separator + 1;
    }
    return pathExists(path);
}

bool isSafeFileName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return false;
    }
    return name != "." && name != "..";
}

} // namespace kajuta
