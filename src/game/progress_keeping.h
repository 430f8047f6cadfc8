#pragma once
// The progress kept for the player: read when the program starts, written after every
// cabin solved in a game.
//
// Contract:
// - useProgressFile(path) reads the progress file at the host path; an empty path keeps no
//   progress at all (runs inside tests, headless runs that were not given one). A file
//   that is missing is an empty progress. One that cannot be read or parsed is set aside
//   as path + ".damaged" and play starts with none; the returned warning (empty when all
//   is well) says so, once. Nothing of it ever stops the game.
// - noteSolved keeps a solve of cabin `number` of the level set and writes the file
//   at once, atomically (a failed write leaves the old file whole, and warns once on
//   standard error).
// - setProgress is the progress of the level set (by the hash of its cabins).

#include "files/progress.h"

#include <string>

namespace kajuta {

std::string useProgressFile(const std::string& path);
bool keepsProgress();
void noteSolved(const LevelSet& set, int number, const Solve& solve);
SetProgress setProgress(const LevelSet& set);
const Progress& keptProgress();

} // namespace kajuta
