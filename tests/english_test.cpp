// The English interface: the switch, the catalog, every text the game shows, and the program
// in English whatever the system's locale says, and Polish unless English is asked for.
#include "controls/gamepad_keys.h"
#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "editor/editor.h"
#include "files/file_messages.h"
#include "files/level_set.h"
#include "game/menu.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "intro/title.h"
#include "platform/translation.h"

#include "play_fixture.h"

#include <cstdlib>

namespace kajuta::test {
namespace {

// Only the first %s is replaced and the inserted value is not scanned again: the value "%s%d"
// comes out as "%s%d", and "a %s b %s" with "x" keeps its second %s. A pattern without a
// placeholder, or an empty one, comes back unchanged and the value is dropped.
TEST(TranslationTest, FillInPutsTheValueForTheFirstPlaceholderOnly) {
    const struct {
        const char* pattern;
        const char* value;
        const char* result;
    } cases[] = {
        {"Plik : \"%s\" nie istnieje.", "abc", "Plik : \"abc\" nie istnieje."},
        {"%s", "%s%d", "%s%d"},
        {"a %s b %s", "x", "a x b %s"},
        {"no place", "x", "no place"},
        {"", "x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fillIn(c.pattern, c.value), c.result) << c.pattern;
    }
    // The Polish messages are exactly what the game always showed.
    EXPECT_EQ(overwriteQuestionText("test"),
              "Plik : \"test\" juz istnieje. Czy zapisac ponownie(T/N)?");
    // The caller passes the bare name; the text itself adds the ending, so "morvi" is shown as
    // "morvi.gra".
    EXPECT_EQ(savedGameSetMissingText("morvi"), "Plik : \"morvi.gra\" z zapisu nie istnieje.");
}

// The match is exact and case-sensitive. "EN", "english", a locale name such as "en_US" and the
// empty string all give nullopt, not a default language.
TEST(TranslationTest, LanguagesByName) {
    EXPECT_EQ(languageNamed("pl"), Language::Polish);
    EXPECT_EQ(languageNamed("en"), Language::English);
    for (const char* other : {"", "EN", "de", "english", "en_US"}) {
        EXPECT_EQ(languageNamed(other), std::nullopt) << other;
    }
}

// Puts an environment variable back as it was when the object goes.
class ScopedEnvironment {
  public:
    // The old value is copied into a string before the variable is changed, because the pointer
    // from getenv may not survive setenv or unsetenv. A null value means the variable is to be
    // unset, which is not the same as setting it to "".
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~ScopedEnvironment() {
        // This asks whether there was a value, not whether it was empty: a variable that was set
        // to "" is set to "" again, and one that was unset is removed.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after somebody else had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests here pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Runs in the test process with English selected. A test may switch to Polish halfway, since
// TearDown selects Polish whatever the test left behind.
class EnglishTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // If the catalog can't be selected, the fatal failure here keeps the test body from
        // running, so it is not followed by a string of misleading mismatches.
        ASSERT_TRUE(selectLanguage(Language::English));
    }
    void TearDown() override {
        // The chosen language belongs to the process and not to the fixture, so without this the
        // tests that run later would get English texts.
        selectLanguage(Language::Polish);
        PlatformTest::TearDown();
    }
};

TEST_F(EnglishTest, SwitchChoosesTheCatalogAndPolishNeverAsksIt) {
    EXPECT_STREQ(translate("Odczytaj"), "Load");
    EXPECT_STREQ(translateInContext("yes key", "T"), "Y");
    const char* unknown = "Tekst, ktorego katalog nie zna";
    // Both sides are C strings, so EXPECT_EQ compares addresses: a missing text must come back as
    // the very pointer that was passed in, not as a copy.
    EXPECT_EQ(translate(unknown), unknown) << "a missing text stays Polish";
    // Just the missing text is recorded; the two lookups that succeeded above leave no entry.
    EXPECT_EQ(untranslatedTexts(), std::vector<std::string>{unknown});

    // With LANGUAGE=en in the environment a gettext lookup could still find English, so the checks
    // below show that Polish does not go through one.
    const ScopedEnvironment language("LANGUAGE", "en");
    ASSERT_TRUE(selectLanguage(Language::Polish));
    const char* polish = "Odczytaj";
    EXPECT_EQ(translate(polish), polish);
    EXPECT_EQ(translateInContext("yes key", "T"), std::string("T"));
    // The list held one text a moment ago, so switching the language has emptied it, and the
    // Polish lookups have added nothing.
    EXPECT_TRUE(untranslatedTexts().empty());
}

// Every screen and box of the game drawn in English: the catalog holds every text they ask.
TEST_F(EnglishTest, CatalogHoldsEveryTextTheScreensShow) {
    // The prompts and boxes wait for a key, so the keys that answer each one are typed before the
    // call that opens it. A screen or text added to the game needs a step here, or a gap in the
    // catalog for it goes unnoticed.
    Game game;
    game.view.usePictures(testPictures());
    drawMenuScreen(game);
    typeKeys(keys("F1 Enter"));
    // The menu gets an empty function for running the game, so no play can start from here.
    runMenuKey(game, [](GameRun&, ScreenPlayView&) {});
    typeKeys(keys("Enter"));
    testView().keyHelpRequested();
    typeKeys(keys("Enter"));
    askInStrip(MenuLoadStrip, NameLabel, NamePrompt);
    typeKeys(keys("Enter"));
    askInStrip(EditorStrip, CodeLabel, EditorCodePrompt);
    const std::string name = "abc";
    // The texts are built while English is selected, so building each one asks the catalog. One
    // "x" per message closes its box.
    for (const std::string& text :
         {savedGameMissingText(name), levelSetMissingText(name), levelSetDamagedText(name),
          savedGameDamagedText(name), savedGameSetMissingText(name), writeFailedText(name),
          nameRefusedText(name), nameTooLongText(), levelSetUnreadableText(name),
          savedGameUnreadableText(name)}) {
        typeKeys(keys("x"));
        showMessage(BoxX, BoxY, text);
    }
    // The English box is answered with Y and N; T is no answer.
    typeKeys(keys("T y"));
    // The result is 'T' for yes in either language, though the key that gives it here is Y. The
    // typed T is skipped and the small y accepted; in the next call t is skipped in the same way
    // and N is returned.
    EXPECT_EQ(askYesNo(BoxX, BoxY, overwriteQuestionText(name)), 'T');
    typeKeys(keys("t N"));
    EXPECT_EQ(askYesNo(BoxX, BoxY, overwriteQuestionText(name)), 'N');
    // The refused keys were used up as well; one left behind would go to the editor below.
    EXPECT_FALSE(keyPressed());

    EditorState editor;
    enterEditor(editor, game.run, game.view);
    typeKeys(keys("F8 Enter F1"));
    runEditorKey(editor);
    runEditorKey(editor);

    // One cabin, left with Esc: "KONIEC", and the key after it stays for the menu.
    game.run.levelSet = levelSetOf({cabinFromRows({"@ES"})});
    game.run.startAt(1);
    typeKeys(keys("Esc x"));
    runGame(game.run, game.view);

    // Misses from all the steps above gather in this one list, so a failure names the texts that
    // en.po lacks.
    EXPECT_EQ(untranslatedTexts(), std::vector<std::string>{});
}

// The letter is chosen at the moment of the call: the same button gives 'y', then 't' once Polish
// is selected. With the second argument true it gives the F6 scan code and no character.
TEST_F(EnglishTest, GamepadsYesButtonTypesTheYesOfTheLanguage) {
    EXPECT_EQ(gamepadKeyFor(PadControl::Y, false), (KeyPress{'y', 0}));
    EXPECT_EQ(gamepadKeyFor(PadControl::Y, true), (KeyPress{0, ScanCode::F6}));
    EXPECT_EQ(gamepadKeyFor(PadControl::B, false), (KeyPress{'n', 0}));
    ASSERT_TRUE(selectLanguage(Language::Polish));
    EXPECT_EQ(gamepadKeyFor(PadControl::Y, false), (KeyPress{'t', 0}));
}

// Each row has three columns: keys, pad and action. A text must end more than 10 pixels before the
// next column or the edge of the body, in both languages, so a longer translation fails here
// before it runs into its neighbour on the screen.
TEST_F(EnglishTest, EveryScreensKeyHelpFitsItsBox) {
    for (const KeyHelp* help : {&menuKeyHelp(), &playKeyHelp(), &editorKeyHelp()}) {
        for (Language language : {Language::Polish, Language::English}) {
            ASSERT_TRUE(selectLanguage(language));
            EXPECT_LE(help->lines.size(), static_cast<std::size_t>(KeyHelpMostLines));
            // textWidth measures in the current text style, so the style has to be set before the
            // widths are taken.
            setTextStyle(1, 0, 1);
            EXPECT_LT(textWidth(translate(help->title)), KeyHelpBodyWidth - 20) << help->title;
            EXPECT_LT(textWidth(translate("Dowolny klawisz zamyka pomoc")), KeyHelpBodyWidth - 20);
            EXPECT_LT(KeyHelpPadX + textWidth(translate("pad")), KeyHelpActionX - 10);
            // The lines are copied so that the column heads can be added and pass through the same
            // three checks as the real rows.
            std::vector<KeyHelpLine> lines(help->lines.begin(), help->lines.end());
            lines.push_back(KeyHelpLine{"klawisz", "co robi", {}}); // the column heads
            for (const KeyHelpLine& line : lines) {
                EXPECT_LT(KeyHelpKeysX + textWidth(shownKeys(line, *help)), KeyHelpPadX - 10)
                    << line.keys;
                EXPECT_LT(KeyHelpPadX + textWidth(shownPadLabel(line)), KeyHelpActionX - 10)
                    << shownPadLabel(line);
                EXPECT_LT(KeyHelpActionX + textWidth(translate(line.action)), KeyHelpBodyWidth - 10)
                    << line.action;
            }
        }
    }
}

// The program, end to end.
class EnglishProgramTest : public PlatformTest {
  protected:
    // Runs the program as a separate process, so the language comes from its arguments, settings
    // file and environment and not from selectLanguage here. Shots with different names can stand
    // side by side in one test; the same name is written over.
    ScreenImage screenAfter(const std::string& script, const std::string& arguments,
                            const std::string& name = "shot") {
        const RunResult run =
            runProgram(game_.path(), script, arguments + " --screenshot " + name + ".png");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output_ = run.output;
        ScreenImage image = readPng(game_.path() / (name + ".png"));
        // A width of 0 means there was no readable picture. It can't be an ASSERT, which only
        // works in functions returning void, so the caller still gets the image.
        EXPECT_GT(image.width, 0) << script;
        return image;
    }
    const fs::path& dir() const { return game_.path(); }
    // What the latest run printed, kept for checks on its messages.
    std::string output_;
    GameDir game_;
};

// Compares with a golden screenshot; KAJUTA_UPDATE_GOLDEN=1 writes it anew.
void expectGolden(const fs::path& shot, const std::string& name) {
    const fs::path golden = goldenPath(name);
    const char* update = std::getenv("KAJUTA_UPDATE_GOLDEN");
    // In this mode nothing is compared and the test passes, so the new picture has to be looked at
    // by eye. Values other than "1" leave the comparison on.
    if (update != nullptr && std::string(update) == "1") {
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        return;
    }
    const ScreenImage expected = readPng(golden);
    // Stops before the pixels are compared, so that two unreadable pictures, both empty, can't
    // count as equal.
    ASSERT_EQ(expected.width, 640) << golden << " is missing or unreadable";
    EXPECT_TRUE(readPng(shot).rgb == expected.rgb)
        << shot << " differs from " << golden
        << "; if the change is meant, regenerate it with KAJUTA_UPDATE_GOLDEN=1 "
           "build/kajuta_tests --gtest_filter=EnglishProgramTest.*";
}

TEST_F(EnglishProgramTest, MenuAndMessageBoxMatchTheirGoldens) {
    screenAfter(ToMenu, "--lang en", "menu");
    // menu_en.png is also what the locale, settings and catalog tests below compare with, so a
    // regenerated one changes what they expect.
    expectGolden(dir() / "menu.png", "menu_en.png");
    // The script ends while the message about the unknown name is still open, and so the box is in
    // the screenshot.
    screenAfter(ToMenu + "Down Enter \"nowhere\" Enter\n", "--lang en", "message");
    expectGolden(dir() / "message.png", "message_en.png");
}

TEST_F(EnglishProgramTest, LocaleOfTheSystemNeverPicksTheLanguage) {
    const ScreenImage polish = readPng(goldenPath("menu.png"));
    const ScreenImage english = readPng(goldenPath("menu_en.png"));
    ASSERT_EQ(polish.width, 640);
    ASSERT_EQ(english.width, 640);
    const struct {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* arguments;
        bool inEnglish;
    } cases[] = {
        {"en", "en_US.UTF-8", "en_US.UTF-8", "", false},
        {"en", "C.UTF-8", "C.UTF-8", "--lang pl", false},
        {"pl", "pl_PL.UTF-8", "pl_PL.UTF-8", "--lang en", true},
        {nullptr, nullptr, nullptr, "--lang en", true},
        {"de", "C", "C", "--lang en", true},
        {"", "POSIX", "", "--lang en", true},
    };
    // The first row has every variable asking for English and no argument, and Polish is expected.
    // The "C" and "POSIX" rows matter because gettext normally translates nothing in those
    // locales, yet --lang en must still work.
    for (const auto& c : cases) {
        // The variables are set in this process and inherited by the program it starts, so they
        // must be in place before screenAfter. They are restored at the end of each round, so no
        // row sees the values of the one before.
        const ScopedEnvironment language("LANGUAGE", c.language);
        const ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        const ScopedEnvironment lcMessages("LC_MESSAGES", c.lcAll);
        const ScopedEnvironment lang("LANG", c.lang);
        const ScreenImage shot = screenAfter(ToMenu, c.arguments);
        EXPECT_TRUE(shot.rgb == (c.inEnglish ? english : polish).rgb)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)") << " " << c.arguments;
    }
}

TEST_F(EnglishProgramTest, SettingsFileChoosesTheLanguageAndTheCommandLineWins) {
    // The same "config" directory that runCopy below hands to the program as XDG_CONFIG_HOME.
    fs::create_directories(dir() / "config" / "kajuta");
    writeText(dir() / "config" / "kajuta" / "kajuta.ini", "language = en\n");
    EXPECT_TRUE(screenAfter(ToMenu, "").rgb == readPng(goldenPath("menu_en.png")).rgb);
    // The settings file still says "en" at this point, so a Polish menu can only come from the
    // argument.
    EXPECT_TRUE(screenAfter(ToMenu, "--lang pl").rgb == readPng(goldenPath("menu.png")).rgb);
}

TEST_F(EnglishProgramTest, YesIsYInEnglishAndTInPolish) {
    const fs::path set = dir() / "DANE" / "morvi.gra";
    const std::vector<std::uint8_t> original = readBytes(set);
    // The fourth menu entry opens the editor, where F4 saves under a name. "morvi" already exists,
    // so the overwrite question appears.
    const std::string toQuestion = ToMenu + "Down Down Down Enter\nF4 \"morvi\" Enter\n";
    const struct {
        const char* arguments;
        const char* answer;
        bool written;
    } cases[] = {
        {"--lang en", "T N", false},
        {"--lang en", "T Y", true},
        {"", "Y N", false},
        {"", "Y T", true},
    };
    // Each case types the other language's yes first. With "T N" in English, T must be ignored and
    // N must refuse; if T counted as yes, the file would change and the case would fail.
    for (const auto& c : cases) {
        // Two of the cases overwrite the set, so every round starts from a fresh copy.
        fs::copy_file(fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra", set,
                      fs::copy_options::overwrite_existing);
        // After the answer, the two Esc leave the editor and then the menu, so the program ends
        // normally.
        const RunResult run = runProgram(dir(), toQuestion + c.answer + "\nEsc Esc\n", c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(readBytes(set) != original, c.written) << c.arguments << " " << c.answer;
    }
}

TEST_F(EnglishProgramTest, TitleShowsTheEnglishLineAndFallsBackToThePolishOne) {
    const ScreenImage polish = screenAfter("", "--linger 100", "polish");
    const ScreenImage english = screenAfter("", "--lang en --linger 100", "english");
    // The title is a 320-pixel picture, unlike the 640-pixel menu, so this also shows that the run
    // never got past it.
    ASSERT_EQ(english.width, 320);
    // Without this, an English title identical to the Polish one would pass the row check below.
    EXPECT_FALSE(english.rgb == polish.rgb);
    // Only the line's rows differ.
    for (int y = 0; y < english.height; ++y) {
        const bool line = y >= TitleTextY && y < TitleTextY + 7;
        // Copies one row out as bytes, three to a pixel: 960 for a width of 320.
        const auto row = [y](const ScreenImage& image) {
            const std::uint8_t* begin = image.rgb.data() + image.offsetOf(0, y);
            return std::vector<std::uint8_t>(begin, begin + std::size_t{3} * image.width);
        };
        if (!line) {
            EXPECT_EQ(row(english), row(polish)) << "row " << y;
        }
    }
    // Without its English file the title must equal the Polish one in every pixel, and the program
    // must still end with code 0.
    fs::remove(dir() / "DANE" / "dane1en.dat");
    EXPECT_TRUE(screenAfter("", "--lang en --linger 100", "fallback").rgb == polish.rgb);
}

// A program without the English catalog beside it, or with one that lacks a text.
TEST_F(EnglishProgramTest, MissingCatalogOrTextStaysPolish) {
    TempDir elsewhere("nocatalog");
    const fs::path program = elsewhere.path() / "kajuta";
    fs::copy_file(KAJUTA_BINARY, program);
    // Starts the copied program from the game directory: its data is found there through "--data
    // .", while the catalog is looked for beside the copy, which has none at first.
    const auto runCopy = [&](const std::string& name) {
        const fs::path script = dir() / "script.txt";
        writeText(script, ToMenu);
        const std::string command = "cd '" + dir().string() + "' && XDG_CONFIG_HOME='" +
                                    (dir() / "config").string() + "' '" + program.string() +
                                    "' --data . --headless --replay '" + script.string() +
                                    "' --lang en --screenshot " + name + ".png > out.txt 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so a normal exit has to be
        // established before the code is taken out of it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        output_ = readText(dir() / "out.txt");
        return readPng(dir() / (name + ".png"));
    };
    const ScreenImage polish = readPng(goldenPath("menu.png"));
    EXPECT_TRUE(runCopy("none").rgb == polish.rgb);
    // The fallback is not silent: the program still succeeds, but says so in its output.
    EXPECT_NE(output_.find("the texts stay Polish"), std::string::npos) << output_;

    // A catalog without "Odczytaj": that entry is Polish, the others English.
    const fs::path messages = elsewhere.path() / "locale" / "en" / "LC_MESSAGES";
    fs::create_directories(messages);
    std::string po = readText(fs::path(KAJUTA_SOURCE_DIR) / "po" / "en.po");
    const std::string entry = "msgid \"Odczytaj\"\nmsgstr \"Load\"\n";
    // The entry must stand in en.po exactly like this, line breaks included. If it is reworded
    // there, the test stops here, as erase would throw when given npos.
    ASSERT_NE(po.find(entry), std::string::npos);
    po.erase(po.find(entry), entry.size());
    writeText(elsewhere.path() / "partial.po", po);
    // Needs msgfmt on the PATH. The compiled catalog has to be called kajuta.mo and lie in
    // locale/en/LC_MESSAGES beside the program.
    ASSERT_EQ(std::system(("msgfmt -o '" + (messages / "kajuta.mo").string() + "' '" +
                           (elsewhere.path() / "partial.po").string() + "'")
                              .c_str()),
              0);
    const ScreenImage partial = runCopy("partial");
    const ScreenImage english = readPng(goldenPath("menu_en.png"));
    ASSERT_EQ(partial.width, 640);
    // Both end rows are included, so 41 to 69 is 29 rows. Only the left 160 columns are compared,
    // where the menu entries stand.
    const auto sameRows = [&](const ScreenImage& a, const ScreenImage& b, int y1, int y2) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = 0; x < 160; ++x) {
                if (colourAt(a, x, y) != colourAt(b, x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(sameRows(partial, polish, 41, 69)) << "\"Odczytaj\" as in Polish";
    EXPECT_TRUE(sameRows(partial, english, 71, 160)) << "the entries below it in English";
    // Shows that these rows really differ between the languages; otherwise the match with English
    // just above would prove nothing.
    EXPECT_FALSE(sameRows(partial, polish, 71, 160));
}

} // namespace
} // namespace kajuta::test
