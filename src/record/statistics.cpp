/*
 * Turns the lines of the record into counts and prints them as tables with Italian headings.
 * run_statistics hands each line from read_lines to a StatisticsBuilder, which adds every readable
 * game to the running sums of its level, of the whole record and, where they apply, of strict
 * games and challenges. The games themselves are not kept, so streaks and the latest review shares
 * depend on lines being added in file order. Printing starts only after the whole file has been
 * read, so a failed read prints no tables. Averages and percentages divide by counts, and the
 * printers therefore test for zero before they reach such a row.
 */
#include "record/statistics.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "challenge/challenge.h"
#include "storage/storage.h"

namespace spiraletto {

namespace {

constexpr int kNameWidth = 12;  // the longest level name, IPER-ARDUO, and TOTALE fit
// The headings set to this width have at most seven characters, which leaves two blanks or more
// between them.
constexpr int kCountWidth = 9;
constexpr int kWordWidth = 17;  // ten letters, a blank and "(points)"
constexpr int kStreakWidth = 11;
constexpr int kBarCells = 10;

// Characters of UTF-8 text: the bytes that do not continue a character.
int characters(std::string_view text) {
  // In UTF-8 a continuing byte has 10 as its top bits: "più" is four bytes, the last of which is
  // not counted, so it gives 3. Counting bytes would leave accented text one column short.
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The blanks that bring `text` to `width` characters.
std::string padding(std::string_view text, int width) {
  // Text wider than the column gets no blanks and is not cut, so it pushes the rest of its row to
  // the right. Without the max, the negative difference would become a huge unsigned length.
  return std::string(static_cast<std::size_t>(std::max(width - characters(text), 0)), ' ');
}

std::string right(std::string_view text, int width) {
  return padding(text, width) + std::string(text);
}

std::string left(std::string_view text, int width) {
  return std::string(text) + padding(text, width);
}

std::string number(long long value) { return std::to_string(value); }

// Rounds numerator / denominator to the nearest, halves up.  REQUIRES: both >= 0,
// denominator > 0.
long long rounded(long long numerator, long long denominator) {
  // Adding half the denominator before an integer division, with both doubled to stay whole: 25 /
  // 2 gives (50 + 2) / 4 = 13.
  return (2 * numerator + denominator) / (2 * denominator);
}

// "[######    ]": one cell per ten per cent, rounded.
std::string win_bar(const Summary& s) {
  // For 2 games won of 3 this is (40 + 3) / 6 = 7, hence seven marks and three blanks. It needs
  // games above zero, and won no greater than games, or the count of blanks below would wrap
  // round.
  const auto cells = static_cast<std::size_t>(rounded(10LL * s.won, s.games));
  return "[" + std::string(cells, '#') + std::string(kBarCells - cells, ' ') + "]";
}

// Adds one game to a summary. The outcome is counted first because the best total below relies on
// finished() already including this game.
void add_to(Summary& s, const GameRecord& r) {
  ++s.games;
  switch (r.outcome) {
    case Outcome::Won:
      ++s.won;
      break;
    case Outcome::Lost:
      ++s.lost;
      break;
    case Outcome::Drawn:
      ++s.drawn;
      break;
    case Outcome::GivenUp:
      ++s.given_up;
      break;
  }
  if (r.outcome != Outcome::GivenUp) {
    // The first finished game sets the best total outright, so the field's starting value never
    // competes with a real score. Games given up stay out of both the maximum and the sum.
    s.best_total = s.finished() == 1 ? r.player_total : std::max(s.best_total, r.player_total);
    s.sum_of_totals += r.player_total;
  }
  // On equal points the earlier word stays. The test for an empty word lets the first one in
  // whatever its points.
  if (!r.best_word.empty() && (s.best_word.empty() || r.best_word_points > s.best_word_points)) {
    s.best_word = r.best_word;
    s.best_word_points = r.best_word_points;
  }
  if (r.review_percent) {
    ++s.reviewed;
    s.sum_of_review_percents += *r.review_percent;
  }
  // Anything but a win, giving up included, sets the current streak back to zero: won, won, lost,
  // won leaves a current streak of 1 and a longest of 2.
  s.current_streak = r.outcome == Outcome::Won ? s.current_streak + 1 : 0;
  s.longest_streak = std::max(s.longest_streak, s.current_streak);
}

void print_games_heading(std::ostream& out) {
  out << left("LIVELLO", kNameWidth);
  for (const std::string_view label : {"PARTITE", "VINTE", "PERSE", "PARI", "ABBAND."}) {
    out << right(label, kCountWidth);
  }
  out << right("% VINTE", kCountWidth) << '\n';
}

void print_games_row(std::ostream& out, std::string_view name, const Summary& s) {
  out << left(name, kNameWidth);
  for (const int count : {s.games, s.won, s.lost, s.drawn, s.given_up}) {
    out << right(number(count), kCountWidth);
  }
  out << right(number(s.win_percent()) + "%", kCountWidth) << ' ' << win_bar(s) << '\n';
}

void print_scores_heading(std::ostream& out) {
  out << left("LIVELLO", kNameWidth) << right("MASSIMO", kCountWidth) << right("MEDIA", kCountWidth)
      << "  " << left("PAROLA MIGLIORE", kWordWidth) << right("SERIE ATT.", kStreakWidth)
      << right("SERIE MAX", kStreakWidth) << '\n';
}

void print_scores_row(std::ostream& out, std::string_view name, const Summary& s) {
  // A level where every game was given up has a row but no finished game; the dash avoids dividing
  // by zero in average_total.
  const bool finished = s.finished() > 0;
  const std::string word =
      s.best_word.empty() ? "-" : s.best_word + " (" + number(s.best_word_points) + ")";
  out << left(name, kNameWidth) << right(finished ? number(s.best_total) : "-", kCountWidth)
      << right(finished ? number(s.average_total()) : "-", kCountWidth) << "  "
      << left(word, kWordWidth) << right(number(s.current_streak), kStreakWidth)
      << right(number(s.longest_streak), kStreakWidth) << '\n';
}

using RowPrinter = void (*)(std::ostream&, std::string_view, const Summary&);

// Each table: its heading, a row per level played, the totals.
void print_table(std::ostream& out, const Statistics& stats, void (*heading)(std::ostream&),
                 RowPrinter row) {
  out << '\n';
  heading(out);
  for (int level = 1; level <= kLevelCount; ++level) {
    // Levels without games are skipped, which also keeps win_percent and win_bar from dividing by
    // zero.
    if (stats.level(level).games > 0) row(out, level_info(level).name, stats.level(level));
  }
  row(out, "TOTALE", stats.all);
  // Strict games are already in the total, so this row repeats a part of it.
  if (stats.strict.games > 0) row(out, "RIGOROSE", stats.strict);
}

// The review's share, averaged per level and over the last ten games that
// have it; nothing when no game has it.
void print_review_shares(std::ostream& out, const Statistics& stats) {
  // The builder raises reviewed and last_share_count together, so passing this test also makes the
  // division by last_share_count further down valid.
  if (stats.all.reviewed == 0) return;
  out << '\n'
      << left("LIVELLO", kNameWidth) << right("RIVISTE", kCountWidth)
      << right("% COLTO", kCountWidth) << '\n';
  for (int level = 1; level <= kLevelCount; ++level) {
    const Summary& s = stats.level(level);
    if (s.reviewed == 0) continue;
    out << left(level_info(level).name, kNameWidth) << right(number(s.reviewed), kCountWidth)
        << right(number(rounded(s.sum_of_review_percents, s.reviewed)) + "%", kCountWidth) << '\n';
  }
  long long last = 0;
  for (int i = 0; i < stats.last_share_count; ++i) {
    last += stats.last_shares.at(static_cast<std::size_t>(i));
  }
  out << left("ULTIME " + number(stats.last_share_count), kNameWidth)
      << right(number(stats.last_share_count), kCountWidth)
      << right(number(rounded(last, stats.last_share_count)) + "%", kCountWidth) << '\n';
  out << "% COLTO: quanto hai colto, turno per turno, dei punti delle mosse migliori\n"
         "(spiraletto --rivedi); ULTIME: le ultime partite riviste.\n";
}

// The challenges answered, when there are any.
void print_challenges(std::ostream& out, const ChallengeSummary& c) {
  if (c.played == 0) return;
  out << '\n' << left("SFIDE", kNameWidth);
  for (const std::string_view label : {"GIOCATE", "VINTE", "PERSE", "PARI", "ABBAND."}) {
    out << right(label, kCountWidth);
  }
  out << '\n' << left("", kNameWidth);
  for (const int count : {c.played, c.won, c.lost, c.drawn, c.given_up}) {
    out << right(number(count), kCountWidth);
  }
  out << "\nSFIDE: le partite giocate con spiraletto --sfida, vinte o perse contro il\n"
         "totale di chi ha mandato il codice.\n";
}

}  // namespace

int Summary::win_percent() const { return static_cast<int>(rounded(100LL * won, games)); }

int Summary::average_total() const { return static_cast<int>(rounded(sum_of_totals, finished())); }

void StatisticsBuilder::add_line(std::string_view line) {
  if (const std::optional<GameRecord> record = parse_record(line)) {
    add(*record);
  } else {
    ++stats_.skipped;
  }
}

void StatisticsBuilder::add(const GameRecord& record) {
  if (!record.challenge.empty()) {
    ChallengeSummary& c = stats_.challenges;
    ++c.played;
    // A game given up is counted as such whether or not its code can be read. A finished one whose
    // code cannot be read counts only as played, so the other columns may add up to less than
    // that.
    const std::optional<Challenge> answered = read_challenge(record.challenge);
    if (record.outcome == Outcome::GivenUp) {
      ++c.given_up;
    } else if (answered) {
      const int outcome = challenge_outcome(*answered, record.player_total);
      ++(outcome > 0 ? c.won : outcome < 0 ? c.lost : c.drawn);
    }
  }
  // Levels start at 1 and the array at 0. parse_record lets through only 1 to kLevelCount; for a
  // record from elsewhere, at() throws when the level is out of range.
  add_to(stats_.levels.at(static_cast<std::size_t>(record.level - 1)), record);
  add_to(stats_.all, record);
  if (record.strict) add_to(stats_.strict, record);
  if (record.review_percent) {
    auto& shares = stats_.last_shares;
    // The shares stand oldest first. Once the array is full, the rotation brings the oldest to the
    // end, where the new share overwrites it; until then the new one takes the next free place.
    if (stats_.last_share_count == static_cast<int>(shares.size())) {
      std::rotate(shares.begin(), shares.begin() + 1, shares.end());
      shares.back() = *record.review_percent;
    } else {
      shares.at(static_cast<std::size_t>(stats_.last_share_count++)) = *record.review_percent;
    }
  }
}

void print_statistics(std::ostream& out, const Statistics& stats, std::string_view path) {
  if (stats.all.games == 0) {
    out << "Nessuna partita registrata finora.\n";
  } else {
    out << "STATISTICHE DELLE PARTITE\n";
  }
  out << "Registro: " << path << '\n';
  if (stats.all.games > 0) out << "Partite registrate: " << stats.all.games << '\n';
  if (stats.skipped > 0) out << "Righe illeggibili saltate: " << stats.skipped << '\n';
  // The path and the number of skipped lines are shown even when no game was readable; the tables
  // are not, since their total row divides by the number of games.
  if (stats.all.games == 0) return;

  print_table(out, stats, print_games_heading, print_games_row);
  print_table(out, stats, print_scores_heading, print_scores_row);
  print_review_shares(out, stats);
  print_challenges(out, stats.challenges);
  out << "\n% VINTE: partite vinte su tutte quelle registrate, abbandonate comprese.\n"
         "MASSIMO e MEDIA: punti del giocatore nelle partite vinte, perse o pari.\n"
         "SERIE: vittorie di fila nell'ordine in cui le partite sono state giocate, la\n"
         "serie attuale (ATT.) e la più lunga (MAX); una partita persa, pari o\n"
         "abbandonata interrompe la serie.\n";
  if (stats.strict.games > 0) {
    out << "RIGOROSE: le partite giocate solo su parole conosciute (--rigoroso), già\n"
           "contate nel TOTALE.\n";
  }
}

// Gives nothing on success, otherwise the words of the error. A missing file is no error: it
// prints as a record without games.
std::optional<std::string> run_statistics(const RecordPlace& place, std::ostream& out,
                                          const StatisticsSection& section) {
  if (!place.path) return "non so dove cercare il registro delle partite: " + std::string(kNoHome);
  StatisticsBuilder builder;
  std::string why;
  const ReadStatus status = read_lines(
      *place.path,
      [&builder, &section](std::string_view line) {
        builder.add_line(line);
        if (!section.add) return;
        // The builder keeps only sums, so the line is parsed again for the section, and only when
        // the section asks for games. Unreadable lines do not reach it.
        if (const std::optional<GameRecord> record = parse_record(line)) section.add(*record);
      },
      why);
  if (status == ReadStatus::Failed) {
    return "impossibile leggere il registro " + *place.path + ": " + why;
  }
  print_statistics(out, builder.statistics(), *place.path);
  if (section.print) section.print(out);
  // Switching the record off stops neither the reading nor the tables; it only adds this notice,
  // which takes precedence over the one about the folder.
  if (!place.enabled) {
    out << "La registrazione delle partite è disattivata (SPIRALETTO_REGISTRO=0).\n";
  } else if (const auto folder = storage::check_state_folder(storage::parent_of(*place.path));
             folder && folder->refused) {
    // The game writes nothing there: the player learns it here too.
    std::string words = folder->words;
    // toupper is defined only for unsigned char values and EOF, hence the inner cast: a plain char
    // may be negative.
    if (!words.empty())
      words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    out << words << ": le partite giocate non vi si registrano.\n";
  }
  return std::nullopt;
}

}  // namespace spiraletto
