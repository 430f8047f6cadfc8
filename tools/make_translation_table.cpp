// Writes the English texts of a compiled GNU gettext catalog (a .mo file, as msgfmt writes
// it from po/en.po) as a C++ table, for the web build, whose C library reads no catalogs:
//   kajuta_translation_table CATALOG.mo OUTPUT.cpp
// The table is in the order of strcmp on the Polish texts and leaves out the catalog's
// header (the entry of the empty text).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t Magic = 0x950412de;

std::optional<std::uint32_t> word(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The string whose length and offset stand at `at`; nothing when it lies outside the file.
std::optional<std::string> stringAt(const std::string& bytes, std::size_t at) {
    const std::optional<std::uint32_t> length = word(bytes, at);
    const std::optional<std::uint32_t> offset = word(bytes, at + 4);
    if (!length || !offset || std::size_t{*offset} + *length > bytes.size()) {
        return std::nullopt;
    }
    return bytes.substr(*offset, *length);
}

std::optional<std::vector<std::pair<std::string, std::string>>>
readCatalog(const std::string& bytes) {
    const std::optional<std::uint32_t> magic = word(bytes, 0);
    const std::optional<std::uint32_t> count = word(bytes, 8);
    const std::optional<std::uint32_t> originals = word(bytes, 12);
    const std::optional<std::uint32_t> translations = word(bytes, 16);
    if (magic != Magic || !count || !originals || !translations) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string> original =
            stringAt(bytes, *originals + 8 * std::size_t{i});
        const std::optional<std::string> translated =
            stringAt(bytes, *translations + 8 * std::size_t{i});
        if (!original || !translated) {
            return std::nullopt;
        }
        if (!original->empty()) {
            texts.emplace_back(*original, *translated);
        }
    }
    return texts;
}

// A C++ string literal of the bytes: printable ASCII as it is, everything else in octal.
std::string literal(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte >= 32 && byte < 127 && c != '?') {
            result += c;
        } else {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            result += octal;
        }
    }
    return result + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kajuta_translation_table CATALOG.mo OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto texts = readCatalog(bytes);
    if (!in || !texts) {
        std::cerr << argv[1] << " is not a readable catalog\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> sorted = *texts;
    std::sort(sorted.begin(), sorted.end());
    std::ofstream out(argv[2]);
    out << "// Written by kajuta_translation_table from the catalog of po/en.po.\n"
        << "#include \"platform/translation_catalog.h\"\n\n"
        << "namespace kajuta::detail {\n\n"
        << "const CatalogText EnglishTexts[] = {\n";
    for (const auto& [original, translated] : sorted) {
        out << "    {" << literal(original) << ",\n     " << literal(translated) << "},\n";
    }
    out << "};\n\nconst std::size_t EnglishTextCount = " << sorted.size() << ";\n\n"
        << "} // namespace kajuta::detail\n";
    return out.good() ? 0 : 1;
}
