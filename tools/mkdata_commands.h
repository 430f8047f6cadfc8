#pragma once
// The commands of kajuta_mkdata, each in a file of its own.

#include <string>
#include <vector>

namespace kajuta::mkdata {

using Arguments = std::vector<std::string>;

// pictures SOURCE.txt OUT/Rysunki.dat [SHEET.png]
int buildPictures(const Arguments& arguments);
// levels OUT/morvi.gra SOURCE.txt...
int buildLevelSet(const Arguments& arguments);
// title SOURCE_DIR OUT/dane1.dat OUT/dane2.dat
int buildTitlePictures(const Arguments& arguments);

} // namespace kajuta::mkdata
