// kajuta-tool: the level designer's companion to the editor. Shows, converts, draws and checks
// level sets, and finds solutions of cabins with the game's own play code.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include "platform/failure.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <stdexcept>

namespace {

using namespace kajuta::tool;

// Turns the command line into one call of a command function and its result into an exit code.
// runTool owns an Arguments and an empty run function; the two add functions describe the
// subcommands, tying options to fields and giving each subcommand a callback. Parsing fills the
// fields and then fires the callback of the chosen subcommand, which only stores the command in
// run. The command itself starts after parsing, so its own failures are told apart from mistakes
// in the command line.
struct Arguments {
    std::string file;
    std::string textFile;
    std::string code;
    bool force = false;
    int number = 0;
    RenderOptions render;
    SolveOptions solve;
    RateOptions rate;
    std::vector<std::string> scripts;
    GameOptions game;
};

// Shared by solve and verify, which pass different GameOptions objects. The options keep
// references to the fields, so game has to outlive the parse.
void addGameOptions(CLI::App* command, GameOptions& game) {
    command->add_option("--kajuta", game.kajutaBinary,
                        "The game program (default: kajuta next to kajuta-tool)");
    command->add_option("--data", game.dataDirectory,
                        "The game directory (default: game/ next to kajuta-tool)");
}

void addPlayCommands(CLI::App& app, Arguments& args, std::function<int()>& run) {
    CLI::App* render = app.add_subcommand("render", "Draw cabins as the game shows them at set-up");
    render->add_option("FILE", args.render.file, "The level set (.gra)")->required();
    render->add_option("N", args.render.number, "The cabin")->check(CLI::PositiveNumber);
    render->add_option("OUT", args.render.out, "The PNG to write");
    render->add_option("--all", args.render.allDirectory,
                       "Draw every cabin into this directory (cabin-NNN.png)");
    render->add_option("--scale", args.render.scale, "Scale the picture by K")
        ->check(CLI::Range(1, 16));
    render->add_option("--data", args.render.dataDirectory,
                       "The game directory with Rysunki.dat (default: game/ next to kajuta-tool)");
    render->callback([&, render] {
        // Without --all both N and OUT are needed; a number of 0 counts as not given, since the
        // check on N refuses 0. The exception is a kind of ParseError and so takes runTool's path
        // for a bad command line: render set.gra 3 with no OUT ends there with ExitUsage.
        if (args.render.allDirectory.empty() &&
            (args.render.number == 0 || args.render.out.empty())) {
            throw CLI::ValidationError("render", "give N and OUT, or --all DIR");
        }
        run = [&] { return renderCommand(args.render); };
    });

    CLI::App* solve = app.add_subcommand("solve", "Find a shortest solution of a cabin");
    solve->add_option("FILE", args.solve.file, "The level set (.gra)")->required();
    solve->add_option("N", args.solve.number, "The cabin")->required()->check(CLI::PositiveNumber);
    solve->add_option("--out", args.solve.out, "Write the solution as a key script fragment");
    solve->add_option("--max-states", args.solve.maxStates, "Stop after this many states")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    solve->add_option("--seconds", args.solve.seconds, "Stop after this many seconds")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    solve->add_option("--pace", args.solve.paceMs, "Milliseconds between keys at least")
        ->capture_default_str();
    solve
        ->add_option("--threads", args.solve.threads,
                     "Search with this many threads (0: one per core); the result is the same")
        ->capture_default_str();
    solve->add_flag("--best-first", args.solve.bestFirst,
                    "Try the most promising states first: fast on large cabins, not always the "
                    "shortest solution");
    // The leading ! makes this a negative flag: giving --no-verify stores false in verifyInGame.
    solve->add_flag("!--no-verify", args.solve.verifyInGame,
                    "Do not replay the solution in the real game");
    addGameOptions(solve, args.solve.game);
    // This text is made before the parse, so it sees args.solve as it starts out, not what the
    // user types. runTool later adds the exit codes behind it.
    solve->footer(solveLimitsText(args.solve));
    solve->callback([&] { run = [&] { return solveCommand(args.solve); }; });

    CLI::App* rate = app.add_subcommand(
        "rate", "Rate cabins: shortest solution, states searched and the share of dead ends");
    rate->add_option("FILE", args.rate.file, "The level set (.gra)")->required();
    rate->add_option("N", args.rate.number, "Only cabin N")->check(CLI::PositiveNumber);
    rate->add_option("--max-states", args.rate.maxStates, "Stop each cabin after this many states")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    rate->add_option("--seconds", args.rate.seconds, "Stop each cabin after this many seconds")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    rate->add_option("--threads", args.rate.threads,
                     "Search with this many threads (0: one per core); the figures are the same")
        ->capture_default_str();
    rate->add_flag("--json", args.rate.json, "The figures as JSON: an array, one object per cabin");
    rate->add_option("--data", args.rate.dataDirectory,
                     "The game directory with Rysunki.dat (default: game/ next to kajuta-tool)");
    rate->callback([&] { run = [&] { return rateCommand(args.rate); }; });

    CLI::App* verify =
        app.add_subcommand("verify", "Play the set in the real game with solution fragments");
    verify->add_option("FILE", args.file, "The level set (.gra)")->required();
    verify->add_option("SCRIPTS", args.scripts, "One key script fragment per cabin, in order")
        ->required();
    addGameOptions(verify, args.game);
    verify->callback(
        [&] { run = [&] { return verifyCommand(args.file, args.scripts, args.game); }; });
}

void addSetCommands(CLI::App& app, Arguments& args, std::function<int()>& run) {
    CLI::App* show = app.add_subcommand("show", "Show the cabins of a level set in the text form");
    show->add_option("FILE", args.file, "The level set (.gra)")->required();
    // Without N the field keeps its 0, which no typed value can produce because the check refuses
    // it.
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
    importing->add_flag("--force", args.force, "Replace FILE when it exists");
    // importing is captured by value because the callback fires during the parse, when
    // addSetCommands has returned and its local pointer is gone. args and run refer to objects in
    // runTool, so capturing those by reference holds.
    importing->callback([&, importing] {
        // The count tells whether --lock was typed, apart from the text it carried. lock is a
        // local of this callback, so the stored command takes its own copy.
        const bool lock = importing->count("--lock") > 0;
        run = [&, lock] {
            return importCommand(args.textFile, args.file, lock, args.code, args.force);
        };
    });

    CLI::App* check = app.add_subcommand("check", "Report the mistakes of every cabin");
    check->add_option("FILE", args.file, "The level set (.gra)")->required();
    check->callback([&] { run = [&] { return checkCommand(args.file); }; });
}

int runTool(int argc, char** argv) {
    CLI::App app{"kajuta-tool: show, convert, draw, check and solve Kajuta level sets"};
    // With exactly one subcommand demanded, a parse that succeeds has set run; calling it unset
    // would throw std::bad_function_call.
    app.require_subcommand(1);
    app.footer(std::string("Paths are taken as the shell gives them (letter case counts).\n\n") +
               ExitCodesText);
    // Both must live until the command has returned, as the options and the callbacks refer to
    // them.
    Arguments args;
    std::function<int()> run;
    addSetCommands(app, args, run);
    addPlayCommands(app, args, run);
    // An empty filter gives all the subcommands defined, not just those parsed, so this has to
    // follow both add functions and come before the parse that may print a footer.
    for (CLI::App* command : app.get_subcommands({})) {
        const std::string footer = command->get_footer();
        command->footer((footer.empty() ? footer : footer + "\n\n") + ExitCodesText);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError. app.exit prints the help or the error
        // and returns 0 for help, so that ends as ExitOk and other codes as ExitUsage.
        const int code = app.exit(error);
        return code == 0 ? ExitOk : ExitUsage;
    }
    try {
        return run();
    } catch (const std::logic_error& error) {
        std::cerr << "BUG: " << error.what() << "\n";
        return ExitBug;
    } catch (const kajuta::RuntimeError& error) {
        std::cerr << "Runtime error " << error.code() << "\n" << error.detail() << "\n";
        return ExitUsage;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Any other failure (no memory, a file system error that no command turned into a
    // message) ends with its message and "could not work", never with an abort.
    try {
        return runTool(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kajuta-tool: " << error.what() << "\n";
        return ExitUsage;
    }
}
