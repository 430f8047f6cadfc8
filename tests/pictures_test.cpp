/*
 * Follows the pictures from their text source to the screen. parsePictureText reads the source,
 * the kajuta_mkdata tool turns it into the bank Rysunki.dat and a contact sheet, readPictureBank
 * loads the bank, and drawCabin and drawCellPicture put its pictures on the board. The tests check
 * each stage against the one before, mostly pixel by pixel, and feed broken input to the parser,
 * the tool, the loader and the whole program. The built bank, the sheet and the tool must exist
 * before the tests run.
 */
#include "files/picture_text.h"
#include "files/pictures.h"
#include "game/board_drawing.h"
#include "model/cabin.h"

#include "test_support.h"

#include <array>

namespace kajuta::test {
namespace {

const fs::path PictureSource = fs::path(KAJUTA_SOURCE_DIR) / "data" / "pictures.txt";
const fs::path SheetInDocs = fs::path(KAJUTA_SOURCE_DIR) / "docs" / "pictures.png";
const fs::path SheetInBuild = fs::path(KAJUTA_BUILD_DIR) / "pictures-sheet.png";
const std::string Mkdata = std::string(KAJUTA_BUILD_DIR) + "/kajuta_mkdata";

std::vector<TextPicture> sourcePictures() {
    const PictureTextResult parsed = parsePictureText(readText(PictureSource));
    // GoogleTest evaluates the streamed message only when the check fails, so *parsed.error is
    // read only if there is an error. A failure here does not stop the caller, which then gets an
    // empty list.
    EXPECT_FALSE(parsed.error) << *parsed.error;
    return parsed.pictures;
}

// A valid source of 24 pictures, picture n filled with colour n % 16.
std::string plainSource() {
    std::string text = "# plain pictures\n";
    for (int number = 1; number <= PictureCount; ++number) {
        text += "picture " + std::to_string(number) + " Plain" + std::to_string(number) + "\n";
        text += "# one colour\n";
        const char digit = "0123456789abcdef"[number % 16];
        for (int row = 0; row < PictureSide; ++row) {
            text += std::string(PictureSide, digit) + "\n";
        }
    }
    return text;
}

// Lines count from 1, as in the parser's messages. One line goes out for each line read, so the
// other lines keep their numbers; a number past the end changes nothing.
std::string replaceLine(const std::string& text, int lineNumber, const std::string& line) {
    std::istringstream in(text);
    std::string result;
    std::string current;
    for (int number = 1; std::getline(in, current); ++number) {
        result += (number == lineNumber ? line : current) + "\n";
    }
    return result;
}

// Gives neighbouring pixels different colours, so that black drawn where nothing should be drawn
// shows up too, as it would not on a clear screen.
void fillScreenWithPattern() {
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            putPixel(x, y, (x * 7 + y * 3) % 16);
        }
    }
}

class PicturesTest : public PlatformTest {};

TEST_F(PicturesTest, SourceNamesEveryPictureByItsRole) {
    // The place in the array is the picture number minus 1, so a picture renamed in the source, or
    // one swapped with another, fails here.
    const std::array<const char*, PictureCount> roles = {"Wall",
                                                         "Vial",
                                                         "PipeH",
                                                         "PipeV",
                                                         "PipeLeftDown",
                                                         "PipeRightDown",
                                                         "PipeRightUp",
                                                         "PipeLeftUp",
                                                         "BlockA",
                                                         "Explosive",
                                                         "BlockB",
                                                         "Teleport",
                                                         "Exit",
                                                         "Source",
                                                         "Start",
                                                         "AttractorRight",
                                                         "AttractorLeft",
                                                         "AttractorUp",
                                                         "AttractorDown",
                                                         "BrittleWall",
                                                         "Blank",
                                                         "Cursor",
                                                         "PlayerOnTeleport",
                                                         "ExitOpen"};
    const std::vector<TextPicture> pictures = sourcePictures();
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(PictureCount));
    for (int i = 0; i < PictureCount; ++i) {
        EXPECT_EQ(pictures[static_cast<std::size_t>(i)].number, i + 1);
        EXPECT_EQ(pictures[static_cast<std::size_t>(i)].name, roles[static_cast<std::size_t>(i)]);
    }
}

TEST_F(PicturesTest, BuiltBankHoldsEachSourcePictureAsAGrabbedBlock) {
    const std::vector<std::uint8_t> bank = readBytes(BuiltPictureBank);
    ASSERT_EQ(bank.size(), static_cast<std::size_t>(PictureCount * PictureRecordSize));
    ASSERT_EQ(pictureSize(0, 0, 19, 19), PictureRecordSize);
    const std::vector<TextPicture> pictures = sourcePictures();
    for (int number = 1; number <= PictureCount; ++number) {
        // The records lie one after another from the start of the bank, picture n at (n - 1) *
        // PictureRecordSize.
        const auto begin = bank.begin() + std::ptrdiff_t{number - 1} * PictureRecordSize;
        const PictureBlock record(begin, begin + PictureRecordSize);
        EXPECT_EQ(record, testPictures()[number]) << "picture " << number;
        clearScreen();
        // Each record is also drawn and read back against the source text, so a fault in the byte
        // layout is found even where the bank and testPictures agree.
        putPicture(100, 50, record, DrawMode::Copy);
        const PicturePixels& expected = pictures[static_cast<std::size_t>(number - 1)].pixels;
        for (int row = 0; row < PictureSide; ++row) {
            for (int column = 0; column < PictureSide; ++column) {
                ASSERT_EQ(getPixel(100 + column, 50 + row),
                          expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                    << "picture " << number << " row " << row << " column " << column;
            }
        }
    }
}

TEST_F(PicturesTest, SourceErrorsNameTheLine) {
    const std::string plain = plainSource();
    ASSERT_FALSE(parsePictureText(plain).error);
    // Line 1 is the comment; picture 1 has its header on line 2, a comment on 3, rows on 4..23.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {replaceLine(plain, 4, "0000000000000000000g"), "line 4: \"g\" is not a colour"},
        {replaceLine(plain, 5, "0000000000000000000A"), "line 5: \"A\" is not a colour"},
        {replaceLine(plain, 6, "0000000000000000000"), "line 6: a row holds 20 hex digits"},
        {replaceLine(plain, 6, "000000000000000000000"), "line 6: a row holds 20 hex digits"},
        {replaceLine(plain, 2, "picture 25 Extra"), "line 2: the picture number must be 1..24"},
        {replaceLine(plain, 2, "picture 0 Nothing"), "line 2: the picture number must be 1..24"},
        {replaceLine(plain, 2, "picture 1"), "line 2: the picture needs a name"},
        {replaceLine(plain, 2, "pictur 1 Wall"), "line 2: expected \"picture N Name\""},
        {replaceLine(plain, 2, "picture 2 Again"), "line 24: picture 2 again"},
        {replaceLine(plain, 2, "# picture 1 taken out"), "line 4: expected \"picture N Name\""},
        {plain.substr(0, plain.rfind("picture 24")), "picture 24 is missing"},
        {plain.substr(0, plain.size() - 21), "picture 24 has only 19 rows"},
        {"", "picture 1 is missing"},
    };
    for (const auto& c : cases) {
        const PictureTextResult parsed = parsePictureText(c.text);
        ASSERT_TRUE(parsed.error) << c.error;
        EXPECT_NE(parsed.error->find(c.error), std::string::npos) << *parsed.error;
        EXPECT_TRUE(parsed.pictures.empty());
    }
}

TEST_F(PicturesTest, PicturesMayStandInAnyOrderAndRowsKeepTheirColours) {
    // The pictures run from 24 down to 1, with \r\n line ends and empty lines between them, and
    // come back sorted by number. Columns 0 to 15 have their own number as colour and the last
    // four have row % 16: row 13, column 19 is 13.
    std::string text;
    for (int number = PictureCount; number >= 1; --number) {
        text += "picture " + std::to_string(number) + " Reversed\r\n";
        for (int row = 0; row < PictureSide; ++row) {
            text += "0123456789abcdef" + std::string(4, "0123456789abcdef"[row % 16]) + "\r\n";
        }
        text += "\n";
    }
    const PictureTextResult parsed = parsePictureText(text);
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ASSERT_EQ(parsed.pictures.size(), static_cast<std::size_t>(PictureCount));
    EXPECT_EQ(parsed.pictures[0].number, 1);
    EXPECT_EQ(parsed.pictures[23].number, 24);
    EXPECT_EQ(parsed.pictures[5].pixels[3][15], 15);
    EXPECT_EQ(parsed.pictures[5].pixels[3][10], 10);
    EXPECT_EQ(parsed.pictures[5].pixels[13][19], 13);
}

TEST(PictureToolTest, BrokenSourceStopsTheToolAndWritesNothing) {
    TempDir dir("pictures-tool");
    const fs::path source = dir.path() / "pictures.txt";
    writeText(source, replaceLine(plainSource(), 10, "00000000000000000z00"));
    const fs::path bank = dir.path() / "game" / "Rysunki.dat";
    // The quotes keep paths with spaces whole. 2>&1 stands after the output file, so error text
    // goes into out.txt as well.
    const std::string command = "'" + Mkdata + "' pictures '" + source.string() + "' '" +
                                bank.string() + "' '" + (dir.path() / "sheet.png").string() +
                                "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(readText(dir.path() / "out.txt").find("line 10"), std::string::npos);
    EXPECT_FALSE(fs::exists(bank));
    EXPECT_FALSE(fs::exists(dir.path() / "sheet.png"));
}

TEST(PictureToolTest, ToolBuildsTheBankFromAnySourceExactly) {
    TempDir dir("pictures-tool");
    const fs::path source = dir.path() / "pictures.txt";
    writeText(source, plainSource());
    // The test does not make the out directory, so the tool has to. The command leaves out the
    // sheet path, which the tool accepts.
    const fs::path bank = dir.path() / "out" / "Rysunki.dat";
    const std::string command =
        "'" + Mkdata + "' pictures '" + source.string() + "' '" + bank.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> bytes = readBytes(bank);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(PictureCount * PictureRecordSize));
    // A plain TEST has no fixture to prepare the screen, so it resets the platform and opens
    // graphics itself, then resets again at the end for the tests that follow.
    resetPlatform();
    openGraphics();
    for (int number = 1; number <= PictureCount; ++number) {
        const auto begin = bytes.begin() + std::ptrdiff_t{number - 1} * PictureRecordSize;
        putPicture(0, 0, PictureBlock(begin, begin + PictureRecordSize), DrawMode::Copy);
        EXPECT_EQ(getPixel(0, 0), number % 16);
        EXPECT_EQ(getPixel(19, 19), number % 16);
        EXPECT_EQ(getPixel(20, 20), 0) << "a picture is 20 x 20";
    }
    resetPlatform();
}

// The sheet in docs/architecture.md is the one the build draws; every picture on it at 4x.
TEST_F(PicturesTest, ContactSheetShowsEveryPictureAtFourTimesAndDocsCopyIsCurrent) {
    const ScreenImage sheet = readPng(SheetInBuild);
    ASSERT_EQ(sheet.width, 620);
    const std::vector<TextPicture> pictures = sourcePictures();
    for (int i = 0; i < PictureCount; ++i) {
        // Six pictures stand in a row, 100 pixels apart across and 106 down, after a margin of 20;
        // hence the width of 20 + 6 * 100 = 620. Picture 8 has i = 7 and stands at (120, 126).
        // Below, x / 4 and y / 4 map its 80 x 80 pixels back to 20 x 20.
        const int left = 20 + (i % 6) * 100;
        const int top = 20 + (i / 6) * 106;
        const PicturePixels& pixels = pictures[static_cast<std::size_t>(i)].pixels;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                ASSERT_EQ(colourAt(sheet, left + x, top + y),
                          pixels[static_cast<std::size_t>(y / 4)][static_cast<std::size_t>(x / 4)])
                    << "picture " << i + 1 << " at " << x << ", " << y;
            }
        }
    }
    const ScreenImage docs = readPng(SheetInDocs);
    // Compares decoded pixels and not file bytes, so a PNG packed in another way still counts as
    // the same picture.
    EXPECT_TRUE(docs.width == sheet.width && docs.rgb == sheet.rgb)
        << "docs/pictures.png is out of date: cp build/pictures-sheet.png docs/pictures.png";
}

TEST_F(PicturesTest, AllEmptyCabinDrawsNothing) {
    fillScreenWithPattern();
    const Framebuffer before = framebuffer();
    drawCabin(testPictures(), Cabin{});
    EXPECT_EQ(framebuffer(), before);
}

TEST_F(PicturesTest, ValuesAboveTwentyDrawNothing) {
    fillScreenWithPattern();
    const Framebuffer before = framebuffer();
    Cabin cabin;
    // 21 to 24 are also numbers of real pictures, Blank to ExitOpen, so drawCabin has to stop at
    // tile 20 and not at the last picture. x runs 1, 4, 7, 10, 13, 16, and the row 1 + x % 14
    // stays within 1 to 14.
    const TileCode values[] = {21, 22, 23, 24, 100, 255};
    int x = 1;
    for (TileCode value : values) {
        setCell(x, 1 + x % 14, value, cabin);
        x += 3;
    }
    drawCabin(testPictures(), cabin);
    EXPECT_EQ(framebuffer(), before);
}

TEST_F(PicturesTest, EveryTileIsCopiedToItsCellAndDrawingTwiceEqualsOnce) {
    fillScreenWithPattern();
    Cabin cabin;
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            // y * 22 is a multiple of 22, so the value is x % 22: columns 1 to 20 hold tiles 1 to
            // 20, column 21 holds 21, which draws nothing, and column 22 is empty.
            setCell(x, y, static_cast<TileCode>((x + y * BoardColumns) % 22), cabin);
        }
    }
    drawCabin(testPictures(), cabin);
    const Framebuffer once = framebuffer();
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const TileCode tile = getCell(x, y, cabin);
            if (tile >= 1 && tile <= 20) {
                EXPECT_TRUE(cellShows(x, y, tile)) << x << ", " << y;
            }
        }
    }
    // One pixel up and left of the corner the pattern must remain: (1253 + 57) % 16 = 14.
    EXPECT_EQ(getPixel(179, 19), (179 * 7 + 19 * 3) % 16) << "the board starts at (180, 20)";
    // The second pass must change nothing, which holds for copied tiles; drawn with exclusive-or
    // they would vanish again.
    drawCabin(testPictures(), cabin);
    EXPECT_EQ(framebuffer(), once);
}

TEST_F(PicturesTest, CellPicturesStandAtTheirPlacesAndExclusiveOrTwiceLeavesNoTrace) {
    drawCellPicture(testPictures(), 1, 1, Picture::Wall, DrawMode::Copy);
    // The left edge of a cell is 180 + (x - 1) * 20 and its top 20 + (y - 1) * 20, so (22, 14)
    // covers 600..619 across and 280..299 down.
    drawCellPicture(testPictures(), 22, 14, Picture::Wall, DrawMode::Copy);
    PictureBlock corner;
    grabPicture(180, 20, 199, 39, corner);
    EXPECT_EQ(corner, testPictures()[Picture::Wall]);
    grabPicture(600, 280, 619, 299, corner);
    EXPECT_EQ(corner, testPictures()[Picture::Wall]);
    const Framebuffer before = framebuffer();
    drawCellPicture(testPictures(), 22, 14, Picture::Player, DrawMode::Xor);
    EXPECT_NE(framebuffer(), before);
    drawCellPicture(testPictures(), 22, 14, Picture::Player, DrawMode::Xor);
    EXPECT_EQ(framebuffer(), before);
    // Picture numbers run from 1 to 24, and 0 and 25 are the nearest outside. Catching the error
    // lets its code be checked, and ADD_FAILURE reports a call that returns.
    for (int picture : {0, 25, -1}) {
        try {
            drawCellPicture(testPictures(), 3, 3, picture, DrawMode::Copy);
            ADD_FAILURE() << "picture " << picture << " was drawn";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), ErrorCode::RangeCheck);
        }
    }
}

TEST_F(PicturesTest, BadPictureBanksStopWithTheErrorNamingTheFile) {
    TempDir dir("bank");
    const std::vector<std::uint8_t> good = readBytes(BuiltPictureBank);
    std::vector<std::uint8_t> longer = good;
    // Bytes after the 24 records are ignored: 300 more must neither change a picture nor cause an
    // error.
    longer.resize(good.size() + 300, 0xee);
    writeText(dir.path() / "longer.dat", std::string(longer.begin(), longer.end()));
    const PictureBank read = readPictureBank((dir.path() / "longer.dat").string());
    for (int number = 1; number <= PictureCount; ++number) {
        const auto begin = good.begin() + std::ptrdiff_t{number - 1} * PictureRecordSize;
        EXPECT_EQ(read[number], PictureBlock(begin, begin + PictureRecordSize));
    }

    std::vector<std::uint8_t> badSize = good;
    badSize[std::size_t{5} * PictureRecordSize] = 19; // picture 6 says 19 pixels across
    const struct {
        const char* name;
        std::string bytes;
        bool create;
        int code;
        const char* detail;
    } cases[] = {
        {"missing.dat", "", false, ErrorCode::FileNotFound, "missing.dat"},
        {"empty.dat", "", true, ErrorCode::ReadPastEnd, "empty.dat"},
        {"short.dat", std::string(good.begin(), good.end() - 1), true, ErrorCode::ReadPastEnd,
         "short.dat"},
        {"badsize.dat", std::string(badSize.begin(), badSize.end()), true, ErrorCode::BadPicture,
         "picture 6"},
    };
    // Each error must name the file, and for the bad size the picture too. A bank one byte short
    // fails although its first 23 records are whole.
    for (const auto& c : cases) {
        const fs::path file = dir.path() / c.name;
        if (c.create) {
            writeText(file, c.bytes);
        }
        try {
            static_cast<void>(readPictureBank(file.string()));
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name;
            EXPECT_NE(error.detail().find(c.name), std::string::npos) << error.detail();
            EXPECT_NE(error.detail().find(c.detail), std::string::npos) << error.detail();
        }
    }
}

// End to end: the program stops at start-up without a whole picture bank, before it reads
// the default level set.
TEST(PictureBankProgramTest, MissingOrShortBankStopsTheStartUp) {
    const struct {
        const char* what;
        long keepBytes; // -1: remove the file
        const char* error;
        bool withoutDefaultSet;
    } cases[] = {
        {"missing", -1, "Runtime error 2", false},
        {"empty", 0, "Runtime error 100", false},
        {"23 records", long{23} * PictureRecordSize, "Runtime error 100", false},
        {"one byte short", long{24} * PictureRecordSize - 1, "Runtime error 100", false},
        {"short, and no default level set", 100, "Runtime error 100", true},
    };
    for (const auto& c : cases) {
        GameDir game;
        const fs::path bank = game.path() / "Rysunki.dat";
        if (c.keepBytes < 0) {
            fs::remove(bank);
        } else {
            fs::resize_file(bank, static_cast<std::uintmax_t>(c.keepBytes));
        }
        if (c.withoutDefaultSet) {
            fs::remove(game.path() / "DANE" / "morvi.gra");
        }
        // With a whole bank this script ends at the menu with exit code 0, so any other code shows
        // that the start-up was stopped.
        const RunResult run = runProgram(game.path(), ToMenu + "Esc");
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("Rysunki.dat"), std::string::npos) << c.what << "\n"
                                                                     << run.output;
        // In the last case morvi.gra is gone as well. Its name must not appear, or the program
        // would have gone on to the level set in spite of the short bank.
        EXPECT_EQ(run.output.find("morvi"), std::string::npos) << c.what << "\n" << run.output;
    }
}

} // namespace
} // namespace kajuta::test
