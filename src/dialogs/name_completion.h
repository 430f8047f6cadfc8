#pragma once
// The names that Tab offers at a file-name prompt.
//
// Contract:
// - completionNames(files, extension, prefix, longest): from the file names given, those
//   whose extension is `extension` (".sav", ".gra") without regard to case, given without
//   it, that begin with `prefix` without regard to case, that a prompt may name (a safe
//   file name, isSafeFileName) and that are at most `longest` characters long. Sorted
//   without regard to case; names that differ only in case keep byte order.
// - gameCompletionNames: the same over the files in the game's DANE directory.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

std::vector<std::string> completionNames(const std::vector<std::string>& files,
                                         std::string_view extension, std::string_view prefix,
                                         std::size_t longest);
std::vector<std::string> gameCompletionNames(std::string_view extension, std::string_view prefix,
                                             std::size_t longest);

} // namespace kajuta
