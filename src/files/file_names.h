#pragma once
// The rules for names of game files: which typed names may be used, and whether a game
// path names something.
//
// Contract:
// - fileExists(path): true when the game path names a file or a directory. "*" and "?" are
//   plain characters. A path with "/", a NUL byte, or an empty, "." or ".." component is
//   never looked up: false.
// - A control character (a byte below 32, or 127: Esc, Tab, the 0 of an extended key) never
//   reaches the file system: fileExists is false for a path holding one, and no name
//   holding one is safe.
// - isSafeFileName(name): true when a typed name (with or without its extension) can be
//   put after "DANE\" without leaving that directory: not empty, no "/", "\", NUL byte,
//   control character, and not "." or "..".
// - usableFileName(name): a file name (with its extension) that may follow "DANE\": safe
//   itself, and its part before the extension is not empty, "." or "..".
// - ReadableNameLength: the most characters of a name that the menu's prompts keep. A
//   longer name could be written but never read back by "Odczytaj" or "Kontynuuj", so the
//   game writes under no such name (fitsTheMenu).
// - withoutExtension(name): the name without its last four characters (its extension);
//   a name shorter than four characters is kept whole.

#include <string>
#include <string_view>

namespace kajuta {

constexpr int ReadableNameLength = 10;

bool fileExists(std::string_view path);
bool isSafeFileName(std::string_view name);
bool usableFileName(std::string_view name);
std::string withoutExtension(std::string_view name);
// True when the menu can read back a file written under the typed name (no extension).
bool fitsTheMenu(std::string_view typed);

} // namespace kajuta
