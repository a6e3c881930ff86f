/*
 * Plays the grid of level pairs on several threads and turns the resulting score table into text
 * and back. Cell [i][j] holds the games of the player's side at the i-th level against the
 * computer at the j-th, both counted from the first level, and the code below keeps that index
 * order. play_pairs fills the table; counts_text prints it in a form that parse_counts reads back,
 * so a fit can be repeated without playing. table_source and fit_text take a finished fit with its
 * table and only format them.
 */
#include "measure.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <thread>

#include "game/tables.h"
#include "record/rating.h"
#include "self_play.h"

namespace spiraletto::measure {

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A C++ string literal of `text`.
std::string literal(const std::string& text) {
  // Quotes and backslashes get a backslash in front and a line break becomes \n, so a command line
  // with a quoted argument still compiles as one literal.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

ScoreTable play_pairs(const MeasureOptions& options,
                      const std::function<void(long done, long total)>& progress) {
  const int levels = options.last_level - options.first_level + 1;
  const long pairs = static_cast<long>(levels) * levels;
  const long total = pairs * options.games_per_pair;
  ScoreTable scores(static_cast<std::size_t>(levels),
                    std::vector<PairScore>(static_cast<std::size_t>(levels)));
  // The shared work queue: fetch_add hands each game number to exactly one thread. The scores and
  // done are shared as well, and the mutex guards both.
  std::atomic<long> next{0};
  std::mutex mutex;
  long done = 0;
  const auto work = [&] {
    for (;;) {
      // The flag is read before a number is taken, so a number once taken is played to its end.
      // The games played are then an unbroken run from 0, which keeps the pairs within one game of
      // each other.
      if (options.stop != nullptr && options.stop->load()) return;
      const long index = next.fetch_add(1);
      if (index >= total) return;
      // Game by game across the pairs, so that a run cut short has played
      // every pair alike.
      const long pair = index % pairs;
      // With 8 levels there are 64 pairs: index 130 gives pair 2 and game 2, so i = 0 and j = 2.
      // The seed depends on the game alone, so game 2 of each pair uses the same seed.
      const auto game = static_cast<unsigned>(index / pairs);
      const auto i = static_cast<std::size_t>(pair / levels);
      const auto j = static_cast<std::size_t>(pair % levels);
      const SelfPlayResult result =
          play_self_game(options.first_seed + game, options.first_level + static_cast<int>(i),
                         options.first_level + static_cast<int>(j));
      // The game is played before the lock is taken, so threads wait only to record. The callback
      // runs under the lock and sees done rise one by one; a slow one holds up the other threads'
      // recording.
      const std::lock_guard<std::mutex> lock(mutex);
      scores[i][j].games += 1;
      scores[i][j].player_points += recorded_score(result.outcome);
      ++done;
      if (progress) progress(done, total);
    }
  };
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too: with threads = 1 no thread is created. The
  // lambda refers to locals of this function, so the threads must be joined before it returns.
  for (int t = 1; t < options.threads; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return scores;
}

int fewest_games(const ScoreTable& scores) {
  // A negative value means that no cell has been seen yet; an empty table gives 0.
  double fewest = -1;
  for (const auto& row : scores) {
    for (const PairScore& s : row) {
      if (fewest < 0 || s.games < fewest) fewest = s.games;
    }
  }
  return fewest < 0 ? 0 : static_cast<int>(fewest);
}

std::string counts_text(const ScoreTable& scores, int first_level) {
  std::string text;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    for (std::size_t j = 0; j < scores[i].size(); ++j) {
      text += std::to_string(first_level + static_cast<int>(i)) + " " +
              std::to_string(first_level + static_cast<int>(j)) + " " +
              fixed(scores[i][j].games, 0) + " " + fixed(scores[i][j].player_points, 1) + "\n";
    }
  }
  return text;
}

std::optional<ScoreTable> parse_counts(const std::string& text) {
  std::vector<std::array<double, 4>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::array<double, 4> row{};
    // Reading stops at the first field that is not a number, so a run's whole output can be given:
    // a matrix row such as "93.5/200" yields 93.5, fails at the slash and is skipped.
    if (!(fields >> row[0] >> row[1] >> row[2] >> row[3])) continue;  // a heading, a blank
    rows.push_back(row);
  }
  // 64 rows give n = 8; 60 rows also round to 8, but 8 * 8 is not 60 and the text is refused.
  const auto n = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(rows.size()))));
  if (n == 0 || n * n != rows.size()) return std::nullopt;
  // The first row must carry the lowest level on both sides, as counts_text writes it; a lower
  // level further down gives a negative index and is refused. With levels 3 to 5, the row for 4
  // against 5 gives i = 1, j = 2 and at = 5.
  const double first = rows.front()[0];
  ScoreTable scores(n, std::vector<PairScore>(n));
  std::vector<bool> seen(n * n, false);
  for (const auto& row : rows) {
    const double i = row[0] - first;
    const double j = row[1] - first;
    if (i < 0 || j < 0 || i >= static_cast<double>(n) || j >= static_cast<double>(n))
      return std::nullopt;
    const auto at = static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j);
    // There are exactly n * n rows, so refusing a repeated cell also proves that no cell is left
    // empty.
    if (seen[at] || row[2] < 0 || row[3] < 0 || row[3] > row[2]) return std::nullopt;
    seen[at] = true;
    scores[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = {row[2], row[3]};
  }
  return scores;
}

std::string table_source(const StrengthFit& fit, const ScoreTable& scores,
                         const TableSource& about) {
  const int games_per_pair = fewest_games(scores);
  std::string text =
      "// The levels' ratings, as tools/measure-levels measured them: the computer\n"
      "// playing itself, the player's side played by each level's search under the\n"
      "// player's rules.  Written by that program; measure again rather than edit.\n"
      "//\n"
      "// Games per pair of levels: " +
      std::to_string(games_per_pair) +
      (about.seconds > 0 ? ", " + fixed(about.seconds, 0) + " s" : std::string()) + ".\n" +
      (about.about.empty() ? std::string() : "// " + about.about + "\n") +
      "// The player's side's level, the computer's, games, the player's side's points:\n";
  std::istringstream counts(counts_text(scores, 1));
  for (std::string line; std::getline(counts, line);) text += "//   " + line + "\n";
  text +=
      "\n#include \"record/rating.h\"\n\n"
      "namespace spiraletto {\n\n"
      "namespace {\n\n"
      "constexpr LevelStrength kMeasured{\n"
      "    .computer = {{\n";
  const auto rows = [&text](const std::vector<Rated>& side) {
    for (std::size_t i = 0; i < side.size(); ++i) {
      text += "        {" + fixed(side[i].rating, 1) + ", " + fixed(side[i].half_width, 1) +
              "},  // " + std::string(level_info(static_cast<int>(i) + 1).name) + "\n";
    }
  };
  rows(fit.computer);
  text += "    }},\n    .player = {{\n";
  rows(fit.player);
  text += "    }},\n    .games_per_pair = " + std::to_string(games_per_pair) +
          ",\n    .command = " + literal(about.command) +
          ",\n    .commit = " + literal(about.commit) + ",\n    .date = " + literal(about.date) +
          ",\n};\n\n}  // namespace\n\n"
          "const LevelStrength& level_strength() { return kMeasured; }\n\n"
          "}  // namespace spiraletto\n";
  return text;
}

std::string fit_text(const StrengthFit& fit, const ScoreTable& scores, int first_level) {
  std::string text = "LEVEL        COMPUTER        PLAYER'S SIDE   GAMES\n";
  for (std::size_t i = 0; i < fit.computer.size(); ++i) {
    // Sums row i and column i, the level's games on both sides, so the level against itself counts
    // twice: 8 levels at 200 games a pair give 3200.
    double games = 0;
    for (std::size_t j = 0; j < scores.size(); ++j)
      games += scores[i][j].games + scores[j][i].games;
    char line[160];
    std::snprintf(line, sizeof line, "%-12s %6.0f ± %-5.0f  %6.0f ± %-5.0f  %.0f\n",
                  std::string(level_info(first_level + static_cast<int>(i)).name).c_str(),
                  fit.computer[i].rating, fit.computer[i].half_width, fit.player[i].rating,
                  fit.player[i].half_width, games);
    text += line;
  }
  text += "\nThe player's side's points per pair (rows: its level; columns: the computer's):\n";
  for (const auto& row : scores) {
    for (const PairScore& s : row) {
      char cell[32];
      std::snprintf(cell, sizeof cell, " %6.1f/%-4.0f", s.player_points, s.games);
      text += cell;
    }
    text += "\n";
  }
  return text;
}

}  // namespace spiraletto::measure
