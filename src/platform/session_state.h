#pragma once
// The running session's state, shared by the files that implement the session and its
// services (session.cpp, clock.cpp, keyboard.cpp, pointer.cpp). Only they see it.

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/session.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kajuta::detail {

constexpr std::size_t KeyBufferCapacity = 15;

struct Session {
    std::uint64_t clock = 0;
    std::deque<KeyPress> buffer;
    bool scanPending = false;
    std::uint8_t pendingScan = 0;
    std::vector<ScriptKey> script;
    std::size_t nextScripted = 0;
    bool scripted = false;
    std::uint64_t lingerMicros = 2000000;
    bool headless = true;
    std::unique_ptr<Backend> backend;
    std::FILE* record = nullptr;
    std::string recordPath;
    std::string recordFault; // why the record file stopped being written; empty while it is
    std::function<std::string(const ScriptKey&)> recordLine;
    std::function<void(std::uint64_t)> clockObserver;
    // From the first mouse event not yet taken on: the mouse events and the keys typed
    // after it, in the order they came, so that no key overtakes a mouse action before it.
    std::deque<std::variant<PointerEvent, KeyPress>> held;
    bool pointerWanted = false;
};

Session& session();

// The key buffer (keyboard.cpp).
bool scriptRemaining();
void recordKey(const KeyPress& key);
void enterBuffer(const KeyPress& key);
void acceptTypedKeys(const std::vector<KeyPress>& typed);
// Scripted keys whose time has come enter the buffer while it has room.
void deliverScriptedKeys();
// Waits for a key, or also for a mouse event: only then are mouse events taken.
void waitForInput(bool orPointer);

// The clock (clock.cpp).
void tellClockObserver();

// The mouse events held in order with the keys (pointer.cpp).
void releaseHeldKeys();
void dropHeldPointerEvents();

} // namespace kajuta::detail
