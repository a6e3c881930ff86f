// The program: the command line, then either a command's output or the
// games, played on the console and its keeper made together here.

#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "console/terminal_console.h"
#include "console/typed_text.h"
#include "flow/flow.h"
#include "game/random.h"
#include "record/rating.h"
#include "record/record.h"
#include "recovery/recovery.h"
#include "review/review_file.h"

namespace {

using namespace spiraletto;

// Clicks on the Board are reported unless the command line or
// SPIRALETTO_MOUSE=0 keeps the terminal's own selection.
bool mouse_wanted(const Options& options) {
  if (options.play.no_mouse) return false;
  const char* setting = std::getenv("SPIRALETTO_MOUSE");
  return setting == nullptr || std::string_view(setting) != "0";
}

// The games.  On a terminal a game cut short comes back at the next start:
// the keeper is told every game's events, and gives the game cut short.
int play(const Options& options, const RecordPlace& record) {
  if (const auto why = day_unavailable(options, std::time(nullptr))) {
    std::cerr << kProgramName << ": " << *why << '\n';
    return 1;
  }
  if (options.play.today && !record.enabled) {
    std::cerr << kProgramName
              << ": la registrazione delle partite è disattivata (SPIRALETTO_REGISTRO=0): la "
                 "partita del giorno non sarà né registrata né conservata.\n";
  }
  const GameDependencies needs = game_dependencies(options, record);
  // The level menu's hint on a terminal, from the record as it stands at
  // each menu; none while recording is off.
  std::function<std::string()> hint;
  if (record.enabled && record.path) {
    hint = [path = *record.path] { return menu_hint(rating_of_record(path)); };
  }
  const std::unique_ptr<Console> console =
      open_terminal_console(mouse_wanted(options), std::move(hint));
  GlibcRandom rng;
  const RecordSink sink = keeping_reviews(file_record_sink(record), record);
  const std::unique_ptr<Recovery> keeper = open_recovery(record);
  if (keeper) {
    return run_program(*console, *keeper, rng, seed_source(options.seed), sink, options.play,
                       needs);
  }
  return run_program(*console, rng, seed_source(options.seed), sink, options.play, needs);
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever the game throws ends it here, once the console is gone and the
  // terminal restored with it: one line on standard error and status 1.
  try {
    const std::vector<std::string_view> args = arguments_of(argc, argv);
    const Options options = parse_command_line(args);
    const RecordPlace record = record_place_from_environment();
    if (options.action != Action::Play) return run_command(options, record, std::cout, std::cerr);
    return play(options, record);
  } catch (const std::exception& error) {
    std::cerr << kProgramName << ": il programma si è fermato per un errore imprevisto ("
              << shown_from_outside(error.what()) << ").\n";
  } catch (...) {
    std::cerr << kProgramName << ": il programma si è fermato per un errore imprevisto.\n";
  }
  return 1;
}
