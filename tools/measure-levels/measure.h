// The measure of the levels: every pair of levels played on fixed seeds on
// every core, the fit, and the source file of the table that the game
// compiles in.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "strength_fit.h"

namespace spiraletto::measure {

struct MeasureOptions {
  int first_level = 1;
  int last_level = 8;
  int games_per_pair = 200;
  unsigned first_seed = 1;  // game g of every pair is played on seed first_seed + g
  int threads = 1;
  // When set (a signal, say), no game is begun any more: the table holds
  // the games played, every pair within one game of the others.
  const std::atomic<bool>* stop = nullptr;
};

// Plays every pair (the player's side at level i, the computer at level j,
// both from first_level to last_level); `progress` (when given) hears the
// games played so far, from one thread at a time.
ScoreTable play_pairs(const MeasureOptions& options,
                      const std::function<void(long done, long total)>& progress = {});

struct TableSource {
  std::string command;
  std::string commit;
  std::string date;    // UTC
  double seconds = 0;  // of play; 0 for a fit of counts alone
  std::string about;   // where the counts came from, when said
};

// The fewest games that any pair played.
int fewest_games(const ScoreTable& scores);

// The score table as text, one pair a line: the player's side's level, the
// computer's level, games, points; and the table from that text (nullopt
// when it is not a square table of such lines).
std::string counts_text(const ScoreTable& scores, int first_level);
std::optional<ScoreTable> parse_counts(const std::string& text);

// The source of src/record/level_strength.cpp for a fit of all eight levels.
std::string table_source(const StrengthFit& fit, const ScoreTable& scores,
                         const TableSource& about);

// The fit as a text table for the terminal.
std::string fit_text(const StrengthFit& fit, const ScoreTable& scores, int first_level);

}  // namespace spiraletto::measure
