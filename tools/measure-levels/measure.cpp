#include "measure.h"

#include <atomic>
#include <cstdio>
#include <mutex>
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
  std::atomic<long> next{0};
  std::mutex mutex;
  long done = 0;
  const auto work = [&] {
    for (;;) {
      const long index = next.fetch_add(1);
      if (index >= total) return;
      // Game by game across the pairs, so that a run cut short has played
      // every pair alike.
      const long pair = index % pairs;
      const auto game = static_cast<unsigned>(index / pairs);
      const auto i = static_cast<std::size_t>(pair / levels);
      const auto j = static_cast<std::size_t>(pair % levels);
      const SelfPlayResult result =
          play_self_game(options.first_seed + game, options.first_level + static_cast<int>(i),
                         options.first_level + static_cast<int>(j));
      const std::lock_guard<std::mutex> lock(mutex);
      scores[i][j].games += 1;
      scores[i][j].player_points += recorded_score(result.outcome);
      ++done;
      if (progress) progress(done, total);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < options.threads; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return scores;
}

std::string table_source(const StrengthFit& fit, int games_per_pair, const TableSource& about) {
  std::string text =
      "// The levels' ratings, as tools/measure-levels measured them: the computer\n"
      "// playing itself, the player's side played by each level's search under the\n"
      "// player's rules.  Written by that program; measure again rather than edit.\n"
      "//\n"
      "// Games per pair of levels: " +
      std::to_string(games_per_pair) + ", " + fixed(about.seconds, 0) +
      " s.\n"
      "#include \"record/rating.h\"\n\n"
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
