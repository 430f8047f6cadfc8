// kajuta-tool: the level designer's companion to the editor. Shows, converts, draws and checks
// level sets, and finds solutions of cabins with the game's own play code.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include "platform/failure.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>

namespace {

using namespace kajuta::tool;

struct Arguments {
    std::string file;
    std::string textFile;
    std::string code;
    int number = 0;
};

void addSetCommands(CLI::App& app, Arguments& args, std::function<int()>& run) {
    CLI::App* show = app.add_subcommand("show", "Show the cabins of a level set in the text form");
    show->add_option("FILE", args.file, "The level set (.gra)")->required();
    show->add_option("N", args.number, "Only cabin N")->check(CLI::PositiveNumber);
    show->callback([&] { run = [&] { return showCommand(args.file, args.number); }; });

    CLI::App* exporting =
        app.add_subcommand("export", "Write a level set as text to standard output");
    exporting->add_option("FILE", args.file, "The level set (.gra)")->required();
    exporting->callback([&] { run = [&] { return exportCommand(args.file); }; });

    CLI::App* importing = app.add_subcommand("import", "Write a level set from its text form");
    importing->add_option("TEXT", args.textFile, "The cabins in the text form")->required();
    importing->add_option("FILE", args.file, "The level set to write (.gra)")->required();
    importing->add_option("--lock", args.code,
                          "Lock the set with this edit code (at most 6 characters)");
    importing->callback([&, importing] {
        const bool lock = importing->count("--lock") > 0;
        run = [&, lock] { return importCommand(args.textFile, args.file, lock, args.code); };
    });

    CLI::App* check = app.add_subcommand("check", "Report the mistakes of every cabin");
    check->add_option("FILE", args.file, "The level set (.gra)")->required();
    check->callback([&] { run = [&] { return checkCommand(args.file); }; });
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"kajuta-tool: show, convert, draw, check and solve Kajuta level sets"};
    app.require_subcommand(1);
    Arguments args;
    std::function<int()> run;
    addSetCommands(app, args, run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? ExitOk : ExitUsage;
    }
    try {
        return run();
    } catch (const kajuta::RuntimeError& error) {
        std::cerr << "Runtime error " << error.code() << "\n" << error.detail() << "\n";
        return ExitUsage;
    }
}
