// The silent replay of a log alone, for tests and benchmarks: the game as it
// stood at the first read past the answers, with nothing shown and nothing
// kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "flow/flow.h"
#include "recovery/recovery.h"

namespace spiraletto::testing {

// A header of this program's rules for a game from `seed` at `level`.
inline RecoveryHeader header_of(std::string version, unsigned seed, std::int64_t began = 0,
                                int level = 1) {
  RecoveryHeader header;
  header.program_version = std::move(version);
  header.rules = rules_identity();
  header.seed = seed;
  header.began = began;
  header.level = level;
  return header;
}

inline RecoveryLog log_of(unsigned seed, std::vector<Answer> answers) {
  RecoveryLog log;
  log.header = header_of("v", seed);
  log.answers = std::move(answers);
  return log;
}

// A console that shows nothing: the live side of a replay that stops at its cut.
class NullConsole final : public Console {
 public:
  void write(std::string_view) override {}
  std::string read_line() override { throw EndOfInput{}; }
  void clear_screen() override {}
  void set_colours(std::string_view) override {}
  void pause() override { throw EndOfInput{}; }
  void notice(std::string_view) override {}
};

// Follows the replayed game; the replay must not reach a game's end.
class WatchingKeeper final : public GameKeeper {
 public:
  explicit WatchingKeeper(Console& console) : console_(console) {}
  Console& console() override { return console_; }
  std::optional<int> resume(Random&, const SeedSource&, const RecordSink&,
                            const PlayOptions&) override {
    return std::nullopt;
  }
  void dealing() override {}
  void began(const Game& game) override { game_ = &game; }
  void ended() override { throw ReplayMismatch{}; }
  const Game* game() const { return game_; }

 private:
  Console& console_;
  const Game* game_ = nullptr;
};

// Plays the log's answers silently through the game loop from the header's
// seed and gives the game as it stood at the first read past them; nullopt
// when they do not lead there (the game ends, a menu waits, a line meets a
// pause).
inline std::optional<Game> replay_to_cut(const RecoveryLog& log, Random& rng) {
  struct ReplayCut {};
  NullConsole nothing;
  RecoveryConsole console(nothing, {});
  WatchingKeeper keeper(console);
  std::optional<Game> at_cut;
  console.replay(log.answers, [&] {
    if (keeper.game() != nullptr) at_cut = *keeper.game();
    throw ReplayCut{};
  });
  const unsigned seed = log.header.seed;
  try {
    run_games(
        console, rng, [seed] { return seed; }, {}, &keeper);
  } catch (const ReplayCut&) {
    return at_cut;
  } catch (const ReplayMismatch&) {
  }
  return std::nullopt;
}

}  // namespace spiraletto::testing
