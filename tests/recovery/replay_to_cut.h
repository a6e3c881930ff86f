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
  header.identity = 0x5eed000000000000ULL | seed;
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

// Follows the game in progress, as the real keeper does.  A replay that
// must stop at its cut watches with AtEnd::Mismatch: a game's end does not
// fit it.
class WatchingKeeper final : public GameKeeper {
 public:
  enum class AtEnd { Forget, Mismatch };
  explicit WatchingKeeper(Console& console, AtEnd at_end = AtEnd::Forget)
      : console_(console), at_end_(at_end) {}
  Console& console() override { return console_; }
  std::optional<int> resume(Random&, const SeedSource&, const RecordSink&, const PlayOptions&,
                            const GameDependencies&) override {
    return std::nullopt;
  }
  void dealing() override {}
  void began(const Game& game) override { game_ = &game; }
  void ended() override {
    if (at_end_ == AtEnd::Mismatch) throw ReplayMismatch{};
    game_ = nullptr;
  }
  std::optional<Game> game() const { return game_ ? std::optional<Game>(*game_) : std::nullopt; }

 private:
  Console& console_;
  AtEnd at_end_;
  const Game* game_ = nullptr;
};

// How the log's header says its game was dealt.
inline Dealing dealing_of(const RecoveryHeader& header) {
  return {header.way, header.seed, header.identity, header.strict, header.day, header.challenge};
}

// Plays the log's answers silently through the game loop from the header's
// seed and gives the game as it stood at the first read past them; nullopt
// when they do not lead there (the game ends, a menu waits, a line meets a
// pause).
inline std::optional<Game> replay_to_cut(const RecoveryLog& log, Random& rng) {
  struct ReplayCut {};
  NullConsole nothing;
  RecoveryConsole console(nothing, {});
  WatchingKeeper keeper(console, WatchingKeeper::AtEnd::Mismatch);
  std::optional<Game> at_cut;
  console.replay(log.answers, [&] {
    at_cut = keeper.game();
    throw ReplayCut{};
  });
  const Dealing dealt = dealing_of(log.header);
  try {
    run_games(
        console, rng, [] { return 0U; }, {}, &keeper, {}, &dealt);
  } catch (const ReplayCut&) {
    return at_cut;
  } catch (const ReplayMismatch&) {
  }
  return std::nullopt;
}

}  // namespace spiraletto::testing
