#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "console/terminal_console.h"
#include "flow/flow.h"
#include "game/random.h"
#include "record/record.h"
#include "recovery/recovery.h"
#include "review/review_file.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args = spiraletto::arguments_of(argc, argv);
  const spiraletto::Options options = spiraletto::parse_command_line(args);
  const spiraletto::RecordPlace record = spiraletto::record_place_from_environment();
  if (options.action != spiraletto::Action::Play) {
    return spiraletto::run_command(options, record, std::cout, std::cerr);
  }
  auto console = spiraletto::open_terminal_console();
  spiraletto::GlibcRandom rng;
  const spiraletto::RecordSink sink =
      spiraletto::keeping_reviews(spiraletto::file_record_sink(record), record);
  // On a terminal, a game cut short comes back at the next start.
  const auto recovery =
      spiraletto::open_recovery(record, *console, std::string(spiraletto::program_version()));
  return spiraletto::run_program(recovery ? recovery->console() : *console, rng,
                                 spiraletto::seed_source(options.seed), sink, recovery.get(),
                                 options.play);
}
