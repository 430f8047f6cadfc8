// The web back end: the screen on the page's canvas, the page's keyboard, real time from the
// browser, and the files of the game directory kept in the browser's IndexedDB.
//
// The program runs on the browser's one thread. Sleeping (emscripten_sleep) and waiting for a
// key hand control back to the browser, which then shows the canvas and delivers key events;
// both resume the program where it stopped (asyncify).
#include "platform/backend.h"
#include "platform/pointer.h"
#include "platform/session.h"
#include "platform/typed_text.h"
#include "screen/shown_screen.h"
#include "screen/vga256.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// clang-format off

// Listens to the page's keyboard and to the mouse over the canvas. `names` are the browser's
// names of the game's keys ("ArrowUp"), separated by spaces; `codes` and `scans` give the
// character and the scan code of each (a Polish letter's is its plain letter). Those keys,
// and printable characters, are taken from the browser, with AltGr too; Ctrl, Alt and Meta
// combinations, every other key (F11, F12) and keys typed into the page's own controls stay
// the browser's. Input waits in one queue, in the order it came, as groups of InputFields
// numbers: a key (0, character, scan code) or a mouse event (1, kind, button, x, y, wheel
// steps) on the 640 x 480 screen, numbered as PointerKind and PointerButton.
EM_JS(void, kajuta_listen, (const char* names, const std::uint8_t* codes,
                            const std::uint8_t* scans), {
    const gameKeys = {};
    UTF8ToString(names).split(' ').forEach(function(name, index) {
        gameKeys[name] = [HEAPU8[codes + index], HEAPU8[scans + index]];
    });
    Module.kajutaInput = [];
    Module.kajutaInputArrived = null;
    const queue = function(group) {
        Module.kajutaInput.push.apply(Module.kajutaInput, group);
        if (Module.kajutaInputArrived) {
            const arrived = Module.kajutaInputArrived;
            Module.kajutaInputArrived = null;
            arrived();
        }
    };
    const keyOf = function(event) {
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        if ((event.ctrlKey || event.altKey) && !altGraph || event.metaKey || event.isComposing) {
            return null;
        }
        if (Object.prototype.hasOwnProperty.call(gameKeys, event.key)) {
            return gameKeys[event.key];
        }
        if (event.key.length == 1) {
            const code = event.key.charCodeAt(0);
            if (code >= 32 && code < 127) {
                return [code, 0];
            }
        }
        return null;
    };
    // The page's own controls type keys by the browser's name of the key ("F9", "a").
    Module.kajutaTypeKey = function(name) {
        const key = keyOf({key : name});
        if (key != null) {
            queue([0, key[0], key[1], 0, 0, 0]);
        }
    };
    Module.kajutaTypeKeyPress = function(code, scan) { queue([0, code, scan, 0, 0, 0]); };
    window.addEventListener('keydown', function(event) {
        const target = event.target;
        if (target && (target.tagName == 'INPUT' || target.tagName == 'TEXTAREA' ||
                       target.tagName == 'SELECT') && !('gameKeys' in target.dataset)) {
            return;
        }
        const key = keyOf(event);
        if (key == null) {
            return;
        }
        event.preventDefault();
        queue([0, key[0], key[1], 0, 0, 0]);
    }, true);

    const press = 0, drag = 1, release = 2, wheel = 3;
    const left = 0, right = 1, other = 2;
    const canvas = Module.canvas;
    const buttonOf = function(button) { return button == 0 ? left : button == 2 ? right : other; };
    // The point of the 640 x 480 screen under the mouse, or null off the canvas.
    const pointOf = function(event) {
        const box = canvas.getBoundingClientRect();
        const x = Math.floor((event.clientX - box.left) * 640 / box.width);
        const y = Math.floor((event.clientY - box.top) * 480 / box.height);
        return x >= 0 && x < 640 && y >= 0 && y < 480 ? [x, y] : null;
    };
    // A pointer of the page's own (a touch): true when it was over the canvas.
    Module.kajutaPointer = function(kind, button, event) {
        const point = pointOf(event);
        if (point) {
            queue([1, kind, button, point[0], point[1], 0]);
        }
        return point != null;
    };
    canvas.addEventListener('mousedown', function(event) {
        const point = pointOf(event);
        if (point) {
            event.preventDefault();
            canvas.focus();
            queue([1, press, buttonOf(event.button), point[0], point[1], 0]);
        }
    });
    window.addEventListener('mousemove', function(event) {
        const point = pointOf(event);
        if (point && (event.buttons & 3) != 0) {
            queue([1, drag, (event.buttons & 1) != 0 ? left : right, point[0], point[1], 0]);
        }
    });
    // A button let go anywhere counts, as in the window.
    window.addEventListener('mouseup', function(event) {
        const point = pointOf(event) || [0, 0];
        queue([1, release, buttonOf(event.button), point[0], point[1], 0]);
    });
    canvas.addEventListener('wheel', function(event) {
        event.preventDefault();
        if (event.deltaY != 0) {
            queue([1, wheel, other, 0, 0, event.deltaY < 0 ? 1 : -1]);
        }
    }, {passive : false});
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
});

// Moves up to `capacity` groups of waiting input into `fields`; returns how many.
EM_JS(int, kajuta_take_input, (int* fields, int capacity, int fieldsPerGroup), {
    const count = Math.min(capacity, Module.kajutaInput.length / fieldsPerGroup);
    for (let i = 0; i < count * fieldsPerGroup; ++i) {
        HEAP32[(fields >> 2) + i] = Module.kajutaInput[i];
    }
    Module.kajutaInput.splice(0, count * fieldsPerGroup);
    return count;
});

EM_ASYNC_JS(void, kajuta_wait_for_input, (), {
    if (Module.kajutaInput.length > 0) {
        return;
    }
    await new Promise(function(resolve) { Module.kajutaInputArrived = resolve; });
});

// Waits until `milliseconds` have passed, or less when input arrives.
EM_ASYNC_JS(void, kajuta_wait_for_input_or_time, (double milliseconds), {
    if (Module.kajutaInput.length > 0) {
        return;
    }
    await new Promise(function(resolve) {
        const timer = setTimeout(function() {
            Module.kajutaInputArrived = null;
            resolve();
        }, Math.ceil(milliseconds));
        Module.kajutaInputArrived = function() {
            clearTimeout(timer);
            resolve();
        };
    });
});

EM_JS(int, kajuta_input_waiting, (), { return Module.kajutaInput.length > 0 ? 1 : 0; });

// Draws rows `first` to `first + count - 1` of a `width` x `height` screen on the canvas,
// from RGBA pixels; the canvas takes the screen's size (a new size clears it). The canvas is
// drawn desynchronized: a frame goes to the screen without waiting for the rest of the page,
// which saves the browser most of its work per frame (the title's flame changes every one).
EM_JS(void, kajuta_show_rows, (const std::uint8_t* rgba, int width, int height, int first,
                               int count), {
    const canvas = Module.canvas;
    if (!Module.kajutaContext) {
        Module.kajutaContext = canvas.getContext('2d', {desynchronized : true});
    }
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * count * 4);
    Module.kajutaContext.putImageData(new ImageData(pixels, width, count), 0, first);
    if (Module.onScreenShown) {
        Module.onScreenShown(width, height, first, count);
    }
});

// A prompt began or ended reading text: the page opens or closes a touch screen's keyboard.
EM_JS(void, kajuta_text_entry, (int reading), {
    if (Module.onTextEntry) {
        Module.onTextEntry(reading != 0);
    }
});

// Stores the in-memory files in IndexedDB; returns 0, or 1 when the browser refused.
EM_ASYNC_JS(int, kajuta_store_files, (), { return await Module.kajutaStoreFiles(); });

// clang-format on

namespace kajuta {

namespace {

struct BrowserKey {
    const char* name;
    KeyPress key;
};

// The keys with a browser name that the game reads (F11 and F12 stay the browser's).
constexpr BrowserKey BrowserKeys[] = {
    {"Enter", {KeyCode::Enter, 0}},
    {"Escape", {KeyCode::Esc, 0}},
    {"Backspace", {KeyCode::Backspace, 0}},
    {"Tab", {KeyCode::Tab, 0}},
    {"ArrowUp", {0, ScanCode::Up}},
    {"ArrowDown", {0, ScanCode::Down}},
    {"ArrowLeft", {0, ScanCode::Left}},
    {"ArrowRight", {0, ScanCode::Right}},
    {"Home", {0, ScanCode::Home}},
    {"End", {0, ScanCode::End}},
    {"PageUp", {0, ScanCode::PgUp}},
    {"PageDown", {0, ScanCode::PgDn}},
    {"Insert", {0, ScanCode::Ins}},
    {"Delete", {0, ScanCode::Del}},
    {"F1", {0, ScanCode::F1}},
    {"F2", {0, ScanCode::F2}},
    {"F3", {0, ScanCode::F3}},
    {"F4", {0, ScanCode::F4}},
    {"F5", {0, ScanCode::F5}},
    {"F6", {0, ScanCode::F6}},
    {"F7", {0, ScanCode::F7}},
    {"F8", {0, ScanCode::F8}},
    {"F9", {0, ScanCode::F9}},
    {"F10", {0, ScanCode::F10}},
};

// An ARGB pixel as the canvas takes it: the bytes R, G, B, A in memory.
std::uint32_t canvasPixel(std::uint32_t argb) {
    return (argb & 0xff00ff00u) | (argb & 0x00ff0000u) >> 16 | (argb & 0x000000ffu) << 16;
}

void listen() {
    std::string names;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> scans;
    for (const BrowserKey& key : BrowserKeys) {
        names += (names.empty() ? "" : " ") + std::string(key.name);
        codes.push_back(key.key.code);
        scans.push_back(key.key.scan);
    }
    for (const PlainLetter& polish : PolishLetters) {
        names += " " + std::string(polish.letter);
        codes.push_back(static_cast<std::uint8_t>(polish.plain));
        scans.push_back(0);
    }
    kajuta_listen(names.c_str(), codes.data(), scans.data());
}

// The longest the program keeps the browser waiting while it computes.
constexpr double LongestBusyMs = 50;
// The most the game may fall behind real time (a throttled background tab, a slow machine).
// Beyond it real time counts as having stood still, so the game goes on at its own pace
// instead of racing to catch up.
constexpr double LongestLagMs = 100;
constexpr double FrameMs = 1000.0 / 60;
// A screen that stayed the same for this many frames in a row (half a second) is shown
// from batches of LongerBatchFrames frames (input still ends the wait at once).
constexpr int QuietFramesBeforeLongerBatches = 30;
constexpr int LongerBatchFrames = 4;
// The title's flame changes every frame; the page shows it at half the display's rate, which
// halves what the browser spends on it.
constexpr int TitleBatchFrames = 2;
constexpr int PassesBetweenLooks = 32;
constexpr int InputGroupsTakenAtOnce = 64;
constexpr int InputFields = 6;
// The page's listener numbers mouse events so.
static_assert(static_cast<int>(PointerKind::Press) == 0 &&
              static_cast<int>(PointerKind::Drag) == 1 &&
              static_cast<int>(PointerKind::Release) == 2 &&
              static_cast<int>(PointerKind::Wheel) == 3);
static_assert(static_cast<int>(PointerButton::Left) == 0 &&
              static_cast<int>(PointerButton::Right) == 1 &&
              static_cast<int>(PointerButton::Other) == 2);

// The page's status line (web/page.js) shows an announcement.
EM_JS(void, kajuta_announce, (const char* text), {
    if (Module.kajutaAnnounce) {
        Module.kajutaAnnounce(UTF8ToString(text));
    }
});

class WebBackend : public Backend {
  public:
    void announce(const std::string& text, std::uint64_t) override {
        kajuta_announce(text.c_str());
    }

    explicit WebBackend(const SessionOptions& options)
        : speed_(options.speed > 0 ? options.speed : 1.0), start_(emscripten_get_now()) {
        listen();
        lastYield_ = start_;
    }

    // The passes run in batches, one per display frame: while the clock is behind real time
    // they run on at once (handing the browser the screen and the input every LongestBusyMs);
    // once it is ahead, what they drew is shown and the program waits for the next frame.
    // Until the clock passes the real time last looked at, a pass looks neither at the time
    // nor for input (which the browser delivers only while the program waits), but for every
    // PassesBetweenLooks passes: a quiet cabin runs 2000 passes a second.
    void clockAdvanced(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        if (nowMicros <= realSeenMicros_ && !yielded_ && ++passesUnlooked_ < PassesBetweenLooks) {
            return;
        }
        passesUnlooked_ = 0;
        yielded_ = false;
        forgiveLag(nowMicros);
        realSeenMicros_ = realMicros();
        if (nowMicros > realSeenMicros_) {
            present();
            waitForFrame(nowMicros);
            realSeenMicros_ = realMicros();
        } else if (emscripten_get_now() - lastYield_ > LongestBusyMs) {
            present();
            sleepMs(0);
            realSeenMicros_ = realMicros();
        }
        const std::size_t before = typed.size();
        takeInput(typed);
        if (typed.size() != before) {
            quietFrames_ = 0;
        }
    }

    std::uint64_t waitForKeys(std::uint64_t nowMicros, std::vector<KeyPress>& typed) override {
        present();
        while (typed.empty() && !pointerEventWaiting()) {
            kajuta_wait_for_input();
            noteYield();
            takeInput(typed);
        }
        return std::max(nowMicros, realMicros());
    }

    // Sends the band of rows that changed since the last time, in the canvas's byte order.
    void present() override {
        const PictureRows& changed = screen_.refresh();
        if (changed.none()) {
            ++quietFrames_;
            return;
        }
        quietFrames_ = 0;
        const int width = screen_.width();
        const int height = screen_.height();
        rgba_.resize(static_cast<std::size_t>(width * height));
        int first = height;
        int last = -1;
        for (int row = 0; row < height; ++row) {
            if (!changed.test(static_cast<std::size_t>(row))) {
                continue;
            }
            first = std::min(first, row);
            last = row;
            const std::size_t start = static_cast<std::size_t>(row * width);
            std::transform(screen_.pixels() + start, screen_.pixels() + start + width,
                           rgba_.begin() + static_cast<std::ptrdiff_t>(start), canvasPixel);
        }
        kajuta_show_rows(reinterpret_cast<const std::uint8_t*>(rgba_.data() + first * width), width,
                         height, first, last - first + 1);
    }

    bool hasKeyboard() const override { return true; }

    void textEntry(bool reading) override { kajuta_text_entry(reading ? 1 : 0); }

    bool storeWrittenFiles(std::string& reason) override {
        if (kajuta_store_files() != 0) {
            reason = "the browser refused to store the file";
            return false;
        }
        noteYield();
        return true;
    }

  private:
    std::uint64_t realMicros() const {
        return static_cast<std::uint64_t>((emscripten_get_now() - start_) * 1000.0 * speed_);
    }

    void forgiveLag(std::uint64_t nowMicros) {
        const double lagMs =
            (static_cast<double>(realMicros()) - static_cast<double>(nowMicros)) / 1000.0 / speed_;
        if (lagMs > LongestLagMs) {
            start_ += lagMs - LongestLagMs;
        }
    }

    void sleepMs(double milliseconds) {
        emscripten_sleep(static_cast<unsigned>(milliseconds));
        noteYield();
    }

    // The browser ran meanwhile: input may be waiting.
    void noteYield() {
        lastYield_ = emscripten_get_now();
        yielded_ = true;
    }

    // Waits until the display frame at or after `nowMicros`, or a few frames once the screen
    // has stayed the same for a while; input that arrives once the clock's time has come
    // ends the wait at once, so that it reaches the screen within a frame.
    void waitForFrame(std::uint64_t nowMicros) {
        const double now = static_cast<double>(nowMicros);
        const double frame = FrameMs * 1000.0 * speed_;
        const int frames = quietFrames_ >= QuietFramesBeforeLongerBatches ? LongerBatchFrames
                           : currentVideoMode() == VideoMode::Colour256   ? TitleBatchFrames
                                                                          : 1;
        const double nextFrame = (std::ceil(now / frame) + frames - 1) * frame;
        for (;;) {
            const auto real = static_cast<double>(realMicros());
            const bool input = kajuta_input_waiting() != 0;
            if (real >= nextFrame || (input && real >= now)) {
                break;
            }
            kajuta_wait_for_input_or_time(((input ? now : nextFrame) - real) / 1000.0 / speed_);
        }
        noteYield();
    }

    // Keys into `typed`; mouse events to the pointer queue when a screen takes them. A press
    // on the title goes on, as Enter does.
    static void takeInput(std::vector<KeyPress>& typed) {
        std::array<int, InputGroupsTakenAtOnce * InputFields> fields; // filled as far as taken
        const int count = kajuta_take_input(fields.data(), InputGroupsTakenAtOnce, InputFields);
        for (int group = 0; group < count; ++group) {
            const int* field = fields.data() + group * InputFields;
            if (field[0] == 0) {
                typed.push_back(KeyPress{static_cast<std::uint8_t>(field[1]),
                                         static_cast<std::uint8_t>(field[2])});
            } else if (field[1] == static_cast<int>(PointerKind::Press) &&
                       currentVideoMode() == VideoMode::Colour256) {
                typed.push_back(KeyPress{KeyCode::Enter, 0});
            } else if (pointerWanted() && currentVideoMode() != VideoMode::Colour256) {
                const PointerEvent pointer{static_cast<PointerKind>(field[1]),
                                           static_cast<PointerButton>(field[2]), field[3], field[4],
                                           field[5]};
                queuePointerEvent(pointer, typed);
            }
        }
    }

    double speed_;
    double start_;
    double lastYield_ = 0;
    bool yielded_ = false;
    std::uint64_t realSeenMicros_ = 0; // realMicros() when last looked at
    int passesUnlooked_ = 0;
    int quietFrames_ = 0; // presents in a row that found nothing changed
    ShownScreen screen_;
    std::vector<std::uint32_t> rgba_;
};

} // namespace

std::unique_ptr<Backend> makeWindowBackend(const SessionOptions& options) {
    return std::make_unique<WebBackend>(options);
}

} // namespace kajuta
