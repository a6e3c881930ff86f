// The command line: argv in, an Options value out.  Nothing here touches the
// terminal, so a mistyped option leaves it exactly as it was found.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flow/flow.h"
#include "record/record.h"

namespace spiraletto {

// The program's version, from the build (the project version in CMake).
std::string_view program_version();

// What the command line asks for.
enum class Action {
  Play,        // the game, as always
  Help,        // usage on stdout, exit 0
  Version,     // name and version on stdout, exit 0
  Statistics,  // the player's record, summed up on stdout
  Review,      // the review of the last finished game on stdout
  Misuse,      // one error line and a hint on stderr, exit 2
};

struct Options {
  Action action = Action::Play;
  // The first Board's seed; later Boards come from the clock.
  std::optional<unsigned> seed;
  PlayOptions play;  // how the games are played
  // For Misuse: the error line, without the program name or line end.
  std::string error;
};

// The arguments after the program's name, from main's argc and argv.
std::vector<std::string_view> arguments_of(int argc, const char* const* argv);

// Parses the arguments after the program name, GNU style: long options,
// unambiguous prefixes of them, "--opt=value", short options (clustered,
// "-s5" or "-s 5") and "--" ending the options.  --help and --version act as
// soon as they are read; the first fault read makes the whole line a misuse.
Options parse_command_line(std::span<const std::string_view> args);

// The seed of every Board: `first` for the first one, if given, then the
// clock.
SeedSource seed_source(std::optional<unsigned> first);

// Why --oggi cannot be played at `now` (a clock before 2000 or after 9999,
// as the local date reads it); nullopt when it can, or was not asked for.
std::optional<std::string> day_unavailable(const Options& options, std::int64_t now);

// What the games of the command line's `options` need from outside them:
// for the board of the day, the days already played in the record at
// `record`; the day taken by this copy (a cut day's game resumes at any
// start); the system's clock.
GameDependencies game_dependencies(const Options& options, const RecordPlace& record);

// Carries out every action but Play (for which it does nothing and gives 0),
// without touching the terminal: writes its text and gives the exit status
// (1 if standard output could not be written, or the statistics could not be
// read).  Statistics reads the record at `record`.
int run_command(const Options& options, const RecordPlace& record, std::ostream& out,
                std::ostream& err);

// The exit status of a misuse of the command line.
inline constexpr int kMisuseStatus = 2;

}  // namespace spiraletto
