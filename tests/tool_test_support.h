#pragma once
// Running kajuta-tool from the tests, and small level sets in the text form.

#include "test_support.h"

#include <string>

namespace kajuta::test {

struct ToolRun {
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs kajuta-tool with `arguments` (already quoted for the shell) in `directory`.
inline ToolRun runTool(const std::string& arguments, const fs::path& directory = KAJUTA_BUILD_DIR) {
    static int serial = 0;
    const std::string stem = std::string(KAJUTA_BUILD_DIR) + "/tool-run-" +
                             std::to_string(getpid()) + "-" + std::to_string(++serial);
    const std::string command = "cd '" + directory.string() + "' && '" + KAJUTA_TOOL + "' " +
                                arguments + " > '" + stem + ".out' 2> '" + stem + ".err'";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(stem + ".out");
    run.err = readText(stem + ".err");
    fs::remove(stem + ".out");
    fs::remove(stem + ".err");
    return run;
}

inline std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A cabin in the text form from its 14 rows.
inline std::string cabinText(const std::string& name, const std::vector<std::string>& rows) {
    std::string text = "cabin " + name + "\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// A cabin of Wall everywhere but the cells given: (row, first column, text).
struct Carving {
    int row;
    int column;
    std::string text;
};

inline std::string walledCabin(const std::string& name, const std::vector<Carving>& carvings) {
    std::vector<std::string> rows(BoardRows, std::string(BoardColumns, '#'));
    for (const Carving& carving : carvings) {
        rows[static_cast<std::size_t>(carving.row - 1)].replace(
            static_cast<std::size_t>(carving.column - 1), carving.text.size(), carving.text);
    }
    return cabinText(name, rows);
}

// Writes the text as a level set FILE with kajuta-tool import, over the file a test wrote
// before; fails the test when it cannot.
inline void importSet(const std::string& text, const fs::path& file,
                      const std::string& extra = "") {
    const fs::path source = file.string() + ".txt";
    writeText(source, text);
    const ToolRun run =
        runTool("import --force " + quoted(source) + " " + quoted(file) + " " + extra);
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

} // namespace kajuta::test
