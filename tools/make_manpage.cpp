// Writes the manual page kajuta(6) from the manual, docs/playing.md, so that the two never
// drift: make_manpage PLAYING.md VERSION OUTPUT.6
//
// The manual keeps to a small part of Markdown, and each part has one form in the page:
// - "# kajuta - WHAT" starts the page: its title line and its NAME; what stands between it
//   and the first section is the manual's preface and stays out of the page;
// - "## Heading" a section (in capitals), "### Heading" a subsection;
// - a paragraph a paragraph, "- item" a bulleted item, "- `term`: text" a tagged item;
// - a table one tagged item per row (the first cell the tag, the others the text), its head
//   and rule left out;
// - a block indented by four spaces a block shown as it stands;
// - `code` and **strong** in bold, *emphasis* in italics, [text](link) its text; pictures
//   (lines with "![" or "<img") are left out.
#include "generated_file.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The length of the UTF-8 sequence that `lead` begins, and its bits of the character.
int sequenceLength(unsigned char lead, unsigned& bits) {
    if (lead >= 0xF0) {
        bits = lead & 0x07u;
        return 4;
    }
    if (lead >= 0xE0) {
        bits = lead & 0x0Fu;
        return 3;
    }
    bits = lead & 0x1Fu;
    return 2;
}

// Text as roff takes it: backslashes escaped, a dash in code a real minus, and every
// character beyond ASCII (µ, ż, an en dash) as groff's \[uXXXX].
std::string escaped(std::string_view text, bool inCode) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && inCode) {
            out += "\\-";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            unsigned code = 0;
            const int length = sequenceLength(c, code);
            for (int k = 1; k < length && i + 1 < text.size(); ++k) {
                code = (code << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
            }
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\[u%04X]", code);
            out += hex;
        }
    }
    return out;
}

// The inline marks of one line of the manual in roff's fonts.
std::string inlineText(std::string_view line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '`') {
            const std::size_t end = line.find('`', i + 1);
            if (end != std::string_view::npos) {
                out += "\\fB" + escaped(line.substr(i + 1, end - i - 1), true) + "\\fR";
                i = end + 1;
                continue;
            }
        }
        if (line.substr(i, 2) == "**") {
            const std::size_t end = line.find("**", i + 2);
            if (end != std::string_view::npos) {
                out += "\\fB" + inlineText(line.substr(i + 2, end - i - 2)) + "\\fR";
                i = end + 2;
                continue;
            }
        }
        if (c == '*' && i + 1 < line.size() && line[i + 1] != ' ') {
            const std::size_t end = line.find('*', i + 1);
            if (end != std::string_view::npos) {
                out += "\\fI" + inlineText(line.substr(i + 1, end - i - 1)) + "\\fR";
                i = end + 1;
                continue;
            }
        }
        if (c == '[') {
            const std::size_t close = line.find("](", i);
            const std::size_t end = close == std::string_view::npos ? close : line.find(')', close);
            if (end != std::string_view::npos) {
                out += inlineText(line.substr(i + 1, close - i - 1));
                i = end + 1;
                continue;
            }
        }
        // Plain text up to the next character that may start a mark, escaped as one run so
        // that a character of several bytes stays whole.
        const std::size_t next = line.find_first_of("`*[", i + 1);
        const std::size_t end = next == std::string_view::npos ? line.size() : next;
        out += escaped(line.substr(i, end - i), false);
        i = end;
    }
    return out;
}

// A line of roff text: one that would begin with a dot or a quote gets a zero-width start.
std::string textLine(std::string_view line) {
    std::string text = inlineText(line);
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) {
        return "\\&" + text;
    }
    return text;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

std::vector<std::string> tableCells(std::string_view row) {
    std::vector<std::string> cells;
    std::string cell;
    bool inCode = false;
    for (std::size_t i = 1; i + 1 < row.size(); ++i) {
        if (row[i] == '`') {
            inCode = !inCode;
        }
        if (row[i] == '|' && !inCode) {
            cells.push_back(trimmed(cell));
            cell.clear();
            continue;
        }
        cell += row[i];
    }
    cells.push_back(trimmed(cell));
    return cells;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

class Page {
  public:
    explicit Page(std::string version) : version_(std::move(version)) {}

    void take(const std::string& line) {
        if (startsWith(line, "    ") && (inBlock_ || blankBefore_)) {
            startBlock();
            out_ << escaped(std::string_view(line).substr(4), false) << "\n";
            return;
        }
        endBlock();
        if (line.empty()) {
            blankBefore_ = true;
            inTable_ = false;
            return;
        }
        const bool newParagraph = blankBefore_;
        blankBefore_ = false;
        if (line.find("![") != std::string::npos || startsWith(line, "<img")) {
            return;
        }
        if (startsWith(line, "# ")) {
            title(std::string_view(line).substr(2));
        } else if (!inSection_ && !startsWith(line, "## ")) {
            return; // the manual's preface, before its first section
        } else if (startsWith(line, "## ")) {
            inSection_ = true;
            out_ << ".SH " << upper(textLine(std::string_view(line).substr(3))) << "\n";
        } else if (startsWith(line, "### ")) {
            out_ << ".SS " << textLine(std::string_view(line).substr(4)) << "\n";
        } else if (startsWith(line, "|")) {
            tableRow(line);
        } else if (startsWith(line, "- ")) {
            item(std::string_view(line).substr(2));
        } else if (startsWith(line, "  ") && !newParagraph) {
            out_ << textLine(trimmed(line)) << "\n";
        } else {
            if (newParagraph) {
                out_ << ".PP\n";
            }
            out_ << textLine(line) << "\n";
        }
    }

    std::string text() {
        endBlock();
        return out_.str();
    }

  private:
    void title(std::string_view heading) {
        const std::size_t dash = heading.find(" - ");
        const std::string name(heading.substr(0, dash));
        out_ << ".\\\" Made from docs/playing.md by tools/make_manpage.cpp; do not edit.\n";
        out_ << ".TH " << upper(name) << " 6 \"\" \"" << name << " " << version_
             << "\" \"Games\"\n";
        out_ << ".SH NAME\n"
             << name << " \\- "
             << textLine(dash == std::string_view::npos ? "" : heading.substr(dash + 3)) << "\n";
    }

    void item(std::string_view text) {
        const std::size_t colon = text.find("`: ");
        if (startsWith(text, "`") && colon != std::string_view::npos) {
            out_ << ".TP\n" << textLine(text.substr(0, colon + 1)) << "\n";
            out_ << textLine(text.substr(colon + 3)) << "\n";
            return;
        }
        out_ << ".IP \\(bu 2\n" << textLine(text) << "\n";
    }

    void tableRow(const std::string& row) {
        if (!inTable_) {
            inTable_ = true; // the head
            return;
        }
        if (startsWith(row, "|---") || startsWith(row, "| ---")) {
            return;
        }
        const std::vector<std::string> cells = tableCells(row);
        out_ << ".TP\n" << textLine(cells.front()) << "\n";
        std::string rest;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            rest += (i > 1 ? "; " : "") + cells[i];
        }
        out_ << textLine(rest) << "\n";
    }

    void startBlock() {
        if (!inBlock_) {
            out_ << ".PP\n.RS 4\n.nf\n";
            inBlock_ = true;
        }
        blankBefore_ = false;
    }

    void endBlock() {
        if (inBlock_) {
            out_ << ".fi\n.RE\n";
            inBlock_ = false;
            blankBefore_ = true;
        }
    }

    std::string version_;
    std::ostringstream out_;
    bool blankBefore_ = true;
    bool inBlock_ = false;
    bool inTable_ = false;
    bool inSection_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_manpage PLAYING.md VERSION OUTPUT.6\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    Page page(argv[2]);
    for (std::string line; std::getline(in, line);) {
        page.take(line);
    }
    if (!kajuta::tool::writeGeneratedFile(argv[3], page.text())) {
        return 1;
    }
    return 0;
}
