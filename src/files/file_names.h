#pragma once
// The rules for names of game files: which typed names may be used, and whether a game
// path names something.
//
// Contract:
// - fileExists(path): true when the game path names a file or a directory. "*" and "?" are
//   plain characters. A path with "/", a NUL byte, or an empty, "." or ".." component is
//   never looked up: false.
// - isSafeFileName(name): true when a typed name (with or without its extension) can be
//   put after "DANE\" without leaving that directory: not empty, no "/", "\", NUL byte,
//   and not "." or "..".
// - usableFileName(name): a file name (with its extension) that may follow "DANE\": safe
//   itself, and its part before the extension is not "." or "..".
// - withoutExtension(name): the name without its last four characters (its extension);
//   a name shorter than four characters is kept whole.

#include <string>
#include <string_view>

namespace kajuta {

bool fileExists(std::string_view path);
bool isSafeFileName(std::string_view name);
bool usableFileName(std::string_view name);
std::string withoutExtension(std::string_view name);

} // namespace kajuta
