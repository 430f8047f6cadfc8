/*
 * Turns script text into timed key presses, and key presses back into script text. parseKeyScript
 * gives each line to a new LineParser; the parsers share one clock in microseconds and one result,
 * so time runs on from line to line while the position in the line starts afresh. The first fault
 * ends the reading and drops the keys collected so far. The table of names serves both directions,
 * so a name that is written is also one that is read.
 */
#include "controls/keyscript.h"

#include "platform/files.h"

#include <array>
#include <charconv>
#include <utility>

namespace kajuta {

namespace {

struct NamedKey {
    std::string_view name;
    KeyPress key;
};

// Names are matched exactly, upper and lower case included. Each has at least two characters,
// because parseWord takes a word of one character as that character before it looks here.
constexpr std::array<NamedKey, 27> NamedKeys = {{
    {"Enter", {KeyCode::Enter, 0}},
    {"Esc", {KeyCode::Esc, 0}},
    {"Backspace", {KeyCode::Backspace, 0}},
    {"Tab", {KeyCode::Tab, 0}},
    {"Space", {KeyCode::Space, 0}},
    {"Up", {0, ScanCode::Up}},
    {"Down", {0, ScanCode::Down}},
    {"Left", {0, ScanCode::Left}},
    {"Right", {0, ScanCode::Right}},
    {"Home", {0, ScanCode::Home}},
    {"End", {0, ScanCode::End}},
    {"PgUp", {0, ScanCode::PgUp}},
    {"PgDn", {0, ScanCode::PgDn}},
    {"Ins", {0, ScanCode::Ins}},
    {"Del", {0, ScanCode::Del}},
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
    {"F11", {0, ScanCode::F11}},
    {"F12", {0, ScanCode::F12}},
}};

// Counting '\r' as a blank lets lines that end in CR LF parse like the others.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool parseNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops without an error at the first character that is no
    // digit, so "12x" would otherwise pass as 12. A number too large for 64 bits fails by the
    // error.
    return error == std::errc{} && end == text.data() + text.size();
}

constexpr std::uint64_t LatestMillis = LatestScriptMillis;
// The 999 admits the decimals of the last millisecond: 86400000.999 is still accepted.
constexpr std::uint64_t LatestMicros = LatestMillis * 1000 + 999;

// Milliseconds with up to three decimals, as microseconds.
bool parseMillis(std::string_view text, std::uint64_t& micros) {
    const std::size_t dot = text.find('.');
    std::uint64_t whole = 0;
    // Without a dot, substr takes the whole text. The bound is tested before the multiplication
    // below, so that cannot overflow.
    if (!parseNumber(text.substr(0, dot), whole) || whole > LatestMillis) {
        return false;
    }
    std::uint64_t fraction = 0;
    if (dot != std::string_view::npos) {
        std::string_view digits = text.substr(dot + 1);
        if (digits.empty() || digits.size() > 3 || !parseNumber(digits, fraction)) {
            return false;
        }
        // Scales the decimals to microseconds by their count: "12.5" gives 5, then 50, then 500,
        // and so 12500 in all, while "12.05" gives 50 and 12050.
        for (std::size_t i = digits.size(); i < 3; ++i) {
            fraction *= 10;
        }
    }
    micros = whole * 1000 + fraction;
    return true;
}

// Parses one line, left to right. The time and the result belong to parseKeyScript and must
// outlive the parser; a failing step sets the error through fail, and its false travels up through
// parse.
class LineParser {
  public:
    LineParser(std::string_view line, int lineNumber, std::uint64_t& time, ParsedScript& out)
        : line_(line), lineNumber_(lineNumber), time_(time), out_(out) {}

    bool parse() {
        bool first = true;
        while (skipSpaces()) {
            // Reached only at the start of a word, so a '#' inside a word or a string begins no
            // comment.
            if (line_[pos_] == '#') {
                return true;
            }
            if (line_[pos_] == '"') {
                if (!parseString()) {
                    return false;
                }
            } else if (!parseWord(first)) {
                return false;
            }
            first = false;
        }
        return true;
    }

  private:
    bool skipSpaces() {
        while (pos_ < line_.size() && isSpace(line_[pos_])) {
            ++pos_;
        }
        return pos_ < line_.size();
    }

    bool fail(std::string message) {
        out_.error = ScriptError{lineNumber_, std::move(message)};
        return false;
    }

    void add(KeyPress key) {
        out_.keys.push_back(ScriptKey{time_, key});
        // Any key added breaks up a code:0 waiting for its scan code; parseWord sets the flag
        // again after this call when the new key is itself a raw zero.
        lastWasRawZero_ = false;
    }

    bool parseString() {
        ++pos_;
        while (pos_ < line_.size()) {
            char c = line_[pos_++];
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                // A backslash as the last character of the line leaves nothing to escape, and is
                // reported as an unterminated string.
                if (pos_ >= line_.size()) {
                    break;
                }
                c = line_[pos_++];
                if (c != '"' && c != '\\') {
                    return fail(std::string("unknown escape \\") + c + " in a string");
                }
            }
            add(KeyPress{static_cast<std::uint8_t>(c), 0});
        }
        return fail("unterminated string");
    }

    bool parseWord(bool first) {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !isSpace(line_[pos_])) {
            ++pos_;
        }
        const std::string_view word = line_.substr(start, pos_ - start);
        // A lone "+" is the plus key, but a lone "@" counts as a time and is refused as a bad one;
        // keyScriptWord therefore writes the @ key as code:64.
        if (word[0] == '@' || (word[0] == '+' && word.size() > 1)) {
            return parseTime(word, first);
        }
        if (word.size() == 1) {
            add(KeyPress{static_cast<std::uint8_t>(word[0]), 0});
            return true;
        }
        for (const NamedKey& named : NamedKeys) {
            if (named.name == word) {
                add(named.key);
                return true;
            }
        }
        if (word.starts_with("code:")) {
            std::uint64_t value = 0;
            if (!parseNumber(word.substr(5), value) || value > 255) {
                return fail("bad raw key \"" + std::string(word) + "\" (code:0 to code:255)");
            }
            // The second half of an extended key completes the key already stored instead of
            // adding one: "code:0 code:72" gives one key with scan code 72. Both halves must stand
            // on the same line, as the flag starts false in each parser.
            if (lastWasRawZero_) {
                out_.keys.back().key.scan = static_cast<std::uint8_t>(value);
                lastWasRawZero_ = false;
                return true;
            }
            add(KeyPress{static_cast<std::uint8_t>(value), 0});
            lastWasRawZero_ = value == 0;
            return true;
        }
        return fail("unknown key \"" + std::string(word) + "\"");
    }

    bool parseTime(std::string_view word, bool first) {
        if (!first) {
            return fail("a time \"" + std::string(word) + "\" must begin its line");
        }
        std::uint64_t value = 0;
        if (!parseMillis(word.substr(1), value)) {
            return fail("bad time \"" + std::string(word) + "\"");
        }
        // Both terms are at most LatestMicros, so the sum cannot overflow before it is checked.
        // "@" may also set the clock back to an earlier time.
        const std::uint64_t time = word[0] == '@' ? value : time_ + value;
        if (time > LatestMicros) {
            return fail("the time \"" + std::string(word) + "\" goes past the latest time");
        }
        time_ = time;
        return true;
    }

    std::string_view line_;
    int lineNumber_;
    std::uint64_t& time_;
    ParsedScript& out_;
    std::size_t pos_ = 0;
    bool lastWasRawZero_ = false;
};

} // namespace

ParsedScript parseKeyScript(std::string_view text) {
    ParsedScript result;
    std::uint64_t time = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its '\n'; the text then becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        LineParser parser(line, lineNumber, time, result);
        if (!parser.parse()) {
            // Keys read before the fault must not be played, so a failed result carries the error
            // alone.
            result.keys.clear();
            return result;
        }
    }
    return result;
}

std::string keyScriptWord(const KeyPress& key) {
    for (const NamedKey& named : NamedKeys) {
        if (named.key == key) {
            return std::string(named.name);
        }
    }
    // These characters would not read back as themselves: '#' starts a comment, '"' a string and
    // '@' a time. Blanks, control codes and codes from 127 up are written by number too, except
    // those named in the table.
    if (key.code == '#' || key.code == '"' || key.code == '@' || key.code <= 32 ||
        key.code >= 127) {
        if (key.code == 0 && key.scan != 0) {
            return "code:0 code:" + std::to_string(key.scan);
        }
        return "code:" + std::to_string(key.code);
    }
    return std::string(1, static_cast<char>(key.code));
}

std::string keyScriptLine(const ScriptKey& key) {
    std::string time = std::to_string(key.timeMicros / 1000);
    if (const std::uint64_t fraction = key.timeMicros % 1000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The zeros in front keep the value: 12050 microseconds become "12.050", whereas "12.50"
        // would be read back as 12500.
        time += "." + std::string(3 - digits.size(), '0') + digits;
    }
    return "@" + time + " " + keyScriptWord(key.key);
}

std::optional<std::vector<ScriptKey>> readKeyScriptFile(const std::string& hostFile,
                                                        std::string& problem) {
    bool tooLarge = false;
    std::string reason;
    const std::optional<Bytes> bytes =
        readHostStream(hostFile, LargestKeyScriptBytes, tooLarge, reason);
    if (!bytes) {
        problem = hostFile + ": cannot read the key script: " + reason;
        return std::nullopt;
    }
    if (tooLarge) {
        problem = hostFile + ": a key script holds at most " +
                  std::to_string(LargestKeyScriptBytes / (std::size_t{1024} * 1024)) + " MiB";
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ParsedScript parsed = parseKeyScript(text);
    if (parsed.error) {
        problem =
            hostFile + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return std::nullopt;
    }
    // The move is written out because a member of a local variable is not moved by itself on
    // return; without it the whole list would be copied.
    return std::move(parsed.keys);
}

} // namespace kajuta
