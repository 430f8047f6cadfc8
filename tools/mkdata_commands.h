#pragma once
// The commands of kajuta_mkdata, each in a file of its own.

#include <string>
#include <vector>

namespace kajuta::mkdata {

using Arguments = std::vector<std::string>;

// Reads a whole source file into `text`; says so on stderr and returns false when it cannot.
bool readSourceText(const std::string& path, std::string& text);

// pictures SOURCE.txt OUT/Rysunki.dat [SHEET.png]
int buildPictures(const Arguments& arguments);
// levels OUT/morvi.gra SOURCE.txt...
int buildLevelSet(const Arguments& arguments);
// title SOURCE_DIR OUT/dane1.dat OUT/dane2.dat
int buildTitlePictures(const Arguments& arguments);

} // namespace kajuta::mkdata
