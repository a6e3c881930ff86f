// The strength's table of --statistiche: the player's rating, the levels as
// measured, the level to play next and the charts of the progress.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "record/rating.h"

namespace spiraletto {

namespace {

// With the label's seven characters and one blank, a full chart row takes 68 characters.
constexpr int kChartColumns = 60;
constexpr int kRatingRows = 6;
constexpr int kShareRows = 3;
constexpr int kLabelWidth = 7;
constexpr int kNameWidth = 12;
constexpr double kRatingStep = 50.0;  // the chart's range, in whole steps
constexpr int kEighths = 8;
// Just below 0%, so that a reviewed game of no share still shows.
constexpr double kShareBottom = -1.0;

// The cells of a column's top, by eighths filled: nothing to full.
constexpr std::array<std::string_view, kEighths + 1> kBlocks = {" ", "▁", "▂", "▃", "▄",
                                                                "▅", "▆", "▇", "█"};
// Indexed by eighths just like kBlocks, so both need nine entries; several neighbouring heights
// share a mark here.
constexpr std::array<std::string_view, kEighths + 1> kAscii = {" ", ".", ".", ".", ":",
                                                               ":", ":", ":", "#"};

long whole(double value) { return std::lround(value); }

// The sign follows the rounded number, so 0.4 gives "0" and not "+0"; a negative number brings its
// own minus.
std::string signed_whole(double value) {
  const long n = whole(value);
  return (n > 0 ? "+" : "") + std::to_string(n);
}

// "R ± X" with the ratings and the signs in columns.
std::string rated(const MeasuredRating& r) {
  // Five characters, " ± " and four more make 12, the width that print_levels gives the FORZA
  // heading. A longer number is kept whole and pushes the line to the right.
  std::string rating = std::to_string(whole(r.rating));
  std::string half = std::to_string(whole(r.half_width));
  rating.insert(0, rating.size() < 5 ? 5 - rating.size() : 0, ' ');
  half.append(half.size() < 4 ? 4 - half.size() : 0, ' ');
  return rating + " ± " + half;
}

// Characters of UTF-8 text: the bytes that do not continue a character.
int characters(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Pads by characters, not bytes, so accented names and "±" keep the columns straight. Text already
// wider than `width` is returned uncut.
std::string left(std::string_view text, int width) {
  return std::string(text) +
         std::string(static_cast<std::size_t>(std::max(width - characters(text), 0)), ' ');
}

std::string right(std::string_view text, int width) {
  return std::string(static_cast<std::size_t>(std::max(width - characters(text), 0)), ' ') +
         std::string(text);
}

std::string percent(double share) { return std::to_string(whole(100.0 * share)) + "%"; }

// The chart's columns: one game each, or, for more games than columns, the
// rating after each run of games and the average share of its reviewed ones.
struct Columns {
  // Parallel to `shares`: both get one entry per column, oldest games first.
  std::vector<double> ratings;
  std::vector<double> shares;  // -1 where no game of the column has a review
  std::size_t games_per_column = 1;
};

// Needs at least one game, since the column count is a divisor below, and a share for each entry
// of the history.
Columns columns_of(const RatingBuilder& rating) {
  const std::vector<double>& history = rating.history();
  const std::vector<int>& shares = rating.shares();
  const std::size_t n = history.size();
  const std::size_t columns = std::min<std::size_t>(n, kChartColumns);
  Columns out;
  // Rounded up, so it is the longest run and not an exact count: 130 games in 60 columns give 3,
  // though many columns hold 2.
  out.games_per_column = (n + columns - 1) / columns;
  for (std::size_t c = 0; c < columns; ++c) {
    // Runs adjoin without gaps or overlaps and the last ends at n. With 130 games, column 0 takes
    // games 0-1 and column 5 takes games 10-12. As there are never more columns than games, no run
    // is empty and `end - 1` is a valid index.
    const std::size_t first = c * n / columns;
    const std::size_t end = (c + 1) * n / columns;
    out.ratings.push_back(history[end - 1]);
    long sum = 0;
    long reviewed = 0;
    for (std::size_t g = first; g < end; ++g) {
      // A negative share marks a game without a review; counting it would pull the average down.
      if (shares[g] < 0) continue;
      sum += shares[g];
      ++reviewed;
    }
    out.shares.push_back(reviewed > 0 ? static_cast<double>(sum) / static_cast<double>(reviewed)
                                      : -1.0);
  }
  return out;
}

// A line without the blanks at its end.
void print_line(std::ostream& out, std::string line) {
  // For a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

void print_chart(std::ostream& out, const std::vector<std::string>& rows, const std::string& top,
                 const std::string& bottom) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The top label is tested first, so a chart of a single row would show only that one.
    const std::string label = r == 0 ? top : r + 1 == rows.size() ? bottom : "";
    print_line(out, right(label, kLabelWidth) + ' ' + rows[r]);
  }
}

void print_levels(std::ostream& out, const LevelStrength& table, const RatingBuilder& rating) {
  const bool played = rating.games() > 0;
  out << '\n';
  print_line(
      out, left("LIVELLO", kNameWidth) + left("  FORZA", 12) + (played ? right("ATTESO", 7) : ""));
  for (int level = 1; level <= kLevelCount; ++level) {
    const MeasuredRating& r = table.computer[static_cast<std::size_t>(level - 1)];
    std::string line = left(level_info(level).name, kNameWidth) + rated(r);
    if (played) {
      line += right(percent(expected_level_score(rating.current().rating, level, table)), 7);
    }
    print_line(out, line);
  }
}

}  // namespace

// Gives `height` strings, top row first, each with one cell per value. A negative value leaves its
// column blank, which is how a column without reviews shows; a height of zero or less gives no
// rows.
std::vector<std::string> chart_rows(const std::vector<double>& values, double low, double high,
                                    int height, ChartGlyphs glyphs) {
  const auto& cells = glyphs == ChartGlyphs::Blocks ? kBlocks : kAscii;
  std::vector<std::string> rows(static_cast<std::size_t>(std::max(height, 0)));
  for (const double value : values) {
    int filled = 0;
    if (value >= 0 && high > low) {
      // Values outside the range are held to its ends. With 1540 in 1500-1600 over 6 rows the
      // share is 0.4, 19.2 of 48 eighths, rounded up to 20. The small subtraction keeps a
      // floating-point excess over a whole number from adding an eighth.
      const double share = std::clamp((value - low) / (high - low), 0.0, 1.0);
      // Any height above the bottom shows, if only as an eighth.
      filled = static_cast<int>(std::ceil(share * height * kEighths - 1e-9));
    }
    for (int r = 0; r < height; ++r) {
      const int from_bottom = height - 1 - r;
      // Each row takes what remains above the rows beneath it: 20 eighths give 8, 8 and 4 from the
      // bottom, then 0.
      const int eighths = std::clamp(filled - from_bottom * kEighths, 0, kEighths);
      rows[static_cast<std::size_t>(r)] += cells[static_cast<std::size_t>(eighths)];
    }
  }
  return rows;
}

void print_strength(std::ostream& out, const RatingBuilder& rating, ChartGlyphs glyphs,
                    const LevelStrength& table) {
  out << '\n';
  if (rating.games() == 0) {
    out << "FORZA: nessuna partita ancora\n";
    print_levels(out, table, rating);
    const int start = starting_level(table);
    out << "PROSSIMO LIVELLO: " << level_info(start).name
        << " (per cominciare: il più alto con forza fino a 1500)\n";
  } else {
    const Glicko& now = rating.current();
    // Before enough games are played, the text names the number there really are.
    const int recent = std::min(rating.games(), kRatingChangeGames);
    out << "FORZA: " << whole(now.rating) << " ± " << whole(2.0 * now.deviation) << " ("
        << signed_whole(now.rating - rating.rating_ten_games_ago()) << " nelle ultime " << recent
        << (recent == 1 ? " partita)\n" : " partite)\n");
    print_levels(out, table, rating);
    const LevelSuggestion next = suggest_level(now.rating, table);
    out << "PROSSIMO LIVELLO: " << level_info(next.level).name << " (punteggio atteso "
        << percent(next.expected) << ")\n";
  }

  // An empty history would divide by zero in columns_of and leave no lowest or highest to
  // dereference.
  if (!rating.history().empty()) {
    const Columns columns = columns_of(rating);
    const auto [lowest, highest] =
        std::minmax_element(columns.ratings.begin(), columns.ratings.end());
    // Taking 1 off first keeps the lowest rating above the bottom, so its column is never blank:
    // 1500 gives 1450, not 1500.
    const double low = std::floor((*lowest - 1.0) / kRatingStep) * kRatingStep;
    // At least two steps of range: when all ratings are 1500 the chart runs from 1450 to 1550 and
    // the columns fill half of it.
    const double high =
        std::max(std::ceil(*highest / kRatingStep) * kRatingStep, low + 2 * kRatingStep);
    const std::size_t games = rating.history().size();
    out << "\nFORZA DOPO OGNI PARTITA (partite 1-" << games;
    if (columns.games_per_column > 1) {
      out << ", una colonna ogni " << columns.games_per_column << " circa";
    }
    out << ")\n";
    print_chart(out, chart_rows(columns.ratings, low, high, kRatingRows, glyphs),
                std::to_string(whole(high)), std::to_string(whole(low)));
    // Without a single reviewed game the second chart would be blank, so it is left out with its
    // heading.
    if (std::any_of(columns.shares.begin(), columns.shares.end(),
                    [](double s) { return s >= 0; })) {
      out << "% COLTO DELLE MOSSE MIGLIORI, PARTITA PER PARTITA\n";
      // A share of 0 is 1/101 of the range, about 0.24 of 24 eighths, and is rounded up to one.
      print_chart(out, chart_rows(columns.shares, kShareBottom, 100.0, kShareRows, glyphs), "100%",
                  "0%");
    }
  }

  out << "\nFORZA: Glicko-2 (inizio 1500, RD 350, volatilità 0,06, tau 0,5), una\n"
         "partita registrata per periodo; l'avversario è il livello con la sua forza\n"
         "misurata e un RD di un quarto del suo intervallo; ± due RD.\n";
  // The column of expectations stands only once there is a rating.
  if (rating.games() > 0) out << "ATTESO: il tuo punteggio atteso contro il livello.\n";
  out << "Livelli: il computer misurato contro sé stesso";
  if (table.games_per_pair > 0) out << " (" << table.games_per_pair << " partite per coppia)";
  out << ";\n± l'intervallo al 95%.\n";
}

}  // namespace spiraletto
