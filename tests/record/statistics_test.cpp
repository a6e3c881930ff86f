/*
 * Checks the statistics drawn from the record file, from single lines up to the printed page.
 * game() builds records, history() turns a fixed set of them into lines with some unreadable ones
 * mixed in, and statistics_of() feeds lines to a StatisticsBuilder in the order given, which
 * decides the streaks. The tests then compare either the resulting Statistics or the text of
 * print_statistics. The last test goes through real files with run_statistics, which gives back a
 * message when it cannot do its work.
 */
#include "record/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "challenge/challenge.h"
#include "record/record.h"

namespace spiraletto {
namespace {

// The computer's total is left at its default, so the outcome given here need not agree with the
// totals. The expected counts therefore hold only if the statistics take the recorded outcome as
// it stands.
GameRecord game(std::int64_t time, int level, Outcome outcome, int total, std::string word = "",
                int points = 0) {
  GameRecord r;
  r.time = time;
  r.level = level;
  r.outcome = outcome;
  r.player_total = total;
  r.best_word = std::move(word);
  r.best_word_points = points;
  return r;
}

// A small history in file order, which is the order the games were played.
// ELEMENTARE's loss written last says 300, earlier than the wins before it
// (a clock set wrong): it still ends their streak of five.
std::vector<std::string> history() {
  // Some rows are there for ties and exceptions. ARCOBALENO and SOLE both score 150, and the
  // earlier one stays the best word. ZIO comes from a game given up: it still counts as a best
  // word, though that game's 40 points stay out of the best and average totals. The two games at
  // time 350 can be ordered only by their place in the file.
  const std::vector<GameRecord> games = {
      game(50, 8, Outcome::GivenUp, 10),
      game(100, 1, Outcome::Won, 200, "CASA", 75),
      game(150, 5, Outcome::GivenUp, 40, "ZIO", 90),
      game(200, 1, Outcome::Won, 300, "MARE", 80),
      game(250, 5, Outcome::Drawn, 180),
      game(350, 5, Outcome::Won, 220, "RE", 12),
      game(350, 5, Outcome::Lost, 190),
      game(400, 1, Outcome::Won, 250),
      game(500, 1, Outcome::Won, 260, "ARCOBALENO", 150),
      game(600, 1, Outcome::Won, 100, "SOLE", 150),
      game(300, 1, Outcome::Lost, 150, "LUNA", 80),
  };
  std::vector<std::string> lines;
  for (const GameRecord& g : games) {
    std::string line = format_record(g);
    line.pop_back();
    lines.push_back(line);
  }
  // Three lines that are not records, among the others.
  lines.insert(lines.begin() + 3, "");
  // The offset already counts the blank line inserted just above, so this note lands after the
  // fifth game.
  lines.insert(lines.begin() + 6, "hand-written note");
  // Well formed apart from its version. If it were counted, its 999 would replace 300 as the best
  // total.
  lines.push_back("2\t2030-01-01T00:00:00Z\t1\t0\t999\t0\tvinta\t16\tCASA\t75\t1");
  return lines;
}

Statistics statistics_of(const std::vector<std::string>& lines) {
  StatisticsBuilder builder;
  for (const std::string& line : lines) builder.add_line(line);
  return builder.statistics();
}

TEST(Statistics, EveryColumnOfAFixtureHistory) {
  const Statistics stats = statistics_of(history());
  struct Row {
    std::string name;
    const Summary& s;
    std::vector<int> counts;  // games, won, lost, drawn, given up, win %
    std::vector<int> scores;  // best total, average total, streak now, longest
    std::string word;
    int points;
  };
  // The averages are rounded and leave out games given up: ALTO has (180 + 220 + 190) / 3 =
  // 196.67, shown as 197. The win percentage does count them, so ALTO has 1 of 4, or 25. Streaks
  // are kept per row: ELEMENTARE reaches five wins, but games of other levels come between them,
  // so the longest over all games is 3.
  const std::vector<Row> rows = {
      {"ELEMENTARE", stats.level(1), {6, 5, 1, 0, 0, 83}, {300, 210, 0, 5}, "ARCOBALENO", 150},
      {"ALTO", stats.level(5), {4, 1, 1, 1, 1, 25}, {220, 197, 0, 1}, "ZIO", 90},
      {"IPER-ARDUO", stats.level(8), {1, 0, 0, 0, 1, 0}, {0, -1, 0, 0}, "", 0},
      {"all", stats.all, {11, 6, 2, 1, 2, 55}, {300, 206, 0, 3}, "ARCOBALENO", 150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Summary& s = row.s;
    EXPECT_EQ((std::vector<int>{s.games, s.won, s.lost, s.drawn, s.given_up, s.win_percent()}),
              row.counts);
    // The average is asked for only when some game was finished. IPER-ARDUO has just one game,
    // given up, so -1 stands for "no average" here, where the printed table shows a dash.
    const int average = s.finished() > 0 ? s.average_total() : -1;
    EXPECT_EQ((std::vector<int>{s.best_total, average, s.current_streak, s.longest_streak}),
              row.scores);
    EXPECT_EQ(s.best_word, row.word);
    EXPECT_EQ(s.best_word_points, row.points);
  }
  EXPECT_EQ(stats.level(2).games, 0);
  EXPECT_EQ(stats.skipped, 3);
}

TEST(Statistics, PrintedForEightyColumns) {
  std::ostringstream out;
  print_statistics(out, statistics_of(history()), "/casa/.local/state/spiraletto/partite");
  // Levels without games get no row. The bar of ten cells follows the exact ratio and not the
  // printed percentage: 6 of 11 prints as 55%, yet 5.45 cells round to 5, where 55% would round up
  // to 6. For 1 of 4, 2.5 cells become 3.
  EXPECT_EQ(out.str(),
            "STATISTICHE DELLE PARTITE\n"
            "Registro: /casa/.local/state/spiraletto/partite\n"
            "Partite registrate: 11\n"
            "Righe illeggibili saltate: 3\n"
            "\n"
            "LIVELLO       PARTITE    VINTE    PERSE     PARI  ABBAND.  % VINTE\n"
            "ELEMENTARE          6        5        1        0        0      83% [########  ]\n"
            "ALTO                4        1        1        1        1      25% [###       ]\n"
            "IPER-ARDUO          1        0        0        0        1       0% [          ]\n"
            "TOTALE             11        6        2        1        2      55% [#####     ]\n"
            "\n"
            "LIVELLO       MASSIMO    MEDIA  PAROLA MIGLIORE   SERIE ATT.  SERIE MAX\n"
            "ELEMENTARE        300      210  ARCOBALENO (150)           0          5\n"
            "ALTO              220      197  ZIO (90)                   0          1\n"
            "IPER-ARDUO          -        -  -                          0          0\n"
            "TOTALE            300      206  ARCOBALENO (150)           0          3\n"
            "\n"
            "% VINTE: partite vinte su tutte quelle registrate, abbandonate comprese.\n"
            "MASSIMO e MEDIA: punti del giocatore nelle partite vinte, perse o pari.\n"
            "SERIE: vittorie di fila nell'ordine in cui le partite sono state giocate, la\n"
            "serie attuale (ATT.) e la più lunga (MAX); una partita persa, pari o\n"
            "abbandonata interrompe la serie.\n");
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // Counts characters and not bytes: in UTF-8 each byte after the first of a character has the
    // form 10xxxxxx and is left out. The "ù" of "più" is two bytes but takes one column.
    EXPECT_LE(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }),
              80)
        << line;
  }
}

TEST(Statistics, StrictGamesAreToldApartInARowOfTheirOwn) {
  GameRecord strict_win = game(100, 1, Outcome::Won, 200, "GATTINI", 95);
  strict_win.strict = true;
  GameRecord strict_loss = game(200, 5, Outcome::Lost, 120);
  strict_loss.strict = true;
  std::vector<std::string> lines;
  for (const GameRecord& g :
       {game(50, 1, Outcome::Won, 300, "CASA", 75), strict_win, strict_loss}) {
    lines.push_back(format_record(g));
    lines.back().pop_back();
  }
  const Statistics stats = statistics_of(lines);
  // Strict games are counted twice on purpose, here and in the totals: two of the three games are
  // strict, and `all` still has 3.
  EXPECT_EQ((std::vector<int>{stats.strict.games, stats.strict.won, stats.strict.lost}),
            (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(stats.strict.best_word, "GATTINI");
  EXPECT_EQ(stats.all.games, 3);

  std::ostringstream out;
  print_statistics(out, stats, "partite");
  const std::string text = out.str();
  // TOTALE and RIGOROSE are searched for as one piece of text, so the strict row must come
  // directly after the total. The averages are (300 + 200 + 120) / 3 = 206.67, shown as 207, and
  // (200 + 120) / 2 = 160.
  for (const std::string_view row :
       {"\nTOTALE              3        2        1        0        0      67% [#######   ]\n"
        "RIGOROSE            2        1        1        0        0      50% [#####     ]\n",
        "\nTOTALE            300      207  GATTINI (95)               0          2\n"
        "RIGOROSE          200      160  GATTINI (95)               0          1\n",
        "\nRIGOROSE: le partite giocate solo su parole conosciute (--rigoroso), già\n"
        "contate nel TOTALE.\n"}) {
    EXPECT_NE(text.find(row), std::string::npos) << row << "\nin:\n" << text;
  }
}

// The review's share: averaged per level over the games that have one, and
// over the last ten of them in file order; the oldest two fall out of those.
TEST(Statistics, ReviewSharesPerLevelAndOverTheLastTen) {
  std::vector<GameRecord> games = {game(1, 8, Outcome::Lost, 100), game(2, 8, Outcome::Lost, 100)};
  // A share of 0 is a real measurement: the two games of level 8 average (0 + 10) / 2 = 5%. Taken
  // as missing, it would leave one game at 10%.
  games[0].review_percent = 0;
  games[1].review_percent = 10;
  for (int i = 0; i < 10; ++i) {
    games.push_back(game(10 + i, 5, Outcome::Won, 300));
    // Nine shares of 50 and one of 70 average 52. With the two older shares included, the last row
    // would drop to 530 / 12, about 44%.
    games.back().review_percent = i == 9 ? 70 : 50;
  }
  // It must neither count as a reviewed game nor push one out of the last ten, so ALTO still shows
  // 10 although it has eleven games.
  games.push_back(game(30, 5, Outcome::Won, 300));  // from an older release: no share
  StatisticsBuilder builder;
  for (const GameRecord& g : games) builder.add(g);
  std::ostringstream out;
  print_statistics(out, builder.statistics(), "partite");
  EXPECT_NE(out.str().find("\n"
                           "LIVELLO       RIVISTE  % COLTO\n"
                           "ALTO               10      52%\n"
                           "IPER-ARDUO          2       5%\n"
                           "ULTIME 10          10      52%\n"),
            std::string::npos)
      << out.str();
  // Without any share the block is not there at all.
  std::ostringstream none;
  print_statistics(none, statistics_of(history()), "partite");
  EXPECT_EQ(none.str().find("% COLTO"), std::string::npos);
}

// A challenge is won or lost by the total its code raced, whatever the game
// against the computer gave; a game given up is counted as such.
TEST(Statistics, ChallengesAreCountedApartByTheTotalTheyRaced) {
  Challenge sent;
  sent.level = 5;
  // The total raced is 200, as the results below show: 150 beats the 90 and still counts as lost.
  sent.totals = {90, 200};
  // The result is dereferenced unchecked, so `sent` has to stay a challenge that can be encoded.
  const std::string code = *encode_challenge(sent);
  const auto answered = [&code](Outcome outcome, int total) {
    GameRecord r = game(100, 5, outcome, total);
    r.challenge = code;
    r.code = code;
    return r;
  };
  StatisticsBuilder builder;
  // Against 200 these count as won (250), lost (150 and 199), drawn (200) and given up, the last
  // in spite of its 210. The sixth game carries no challenge and appears in the general tables
  // only.
  for (const GameRecord& g : {answered(Outcome::Lost, 250), answered(Outcome::Won, 150),
                              answered(Outcome::Won, 199), answered(Outcome::Drawn, 200),
                              answered(Outcome::GivenUp, 210), game(200, 5, Outcome::Won, 300)}) {
    // Going through the text also checks that the challenge survives being written and read back.
    std::string line = format_record(g);
    line.pop_back();
    builder.add_line(line);
  }
  const Statistics stats = builder.statistics();
  const ChallengeSummary& c = stats.challenges;
  EXPECT_EQ((std::vector<int>{c.played, c.won, c.lost, c.drawn, c.given_up}),
            (std::vector<int>{5, 1, 2, 1, 1}));
  EXPECT_EQ(stats.all.games, 6) << "the challenges are in the tables too";
  std::ostringstream out;
  print_statistics(out, stats, "partite");
  EXPECT_NE(
      out.str().find("\n\nSFIDE         GIOCATE    VINTE    PERSE     PARI  ABBAND.\n"
                     "                    5        1        2        1        1\n"
                     "SFIDE: le partite giocate con spiraletto --sfida, vinte o perse contro il\n"
                     "totale di chi ha mandato il codice.\n"),
      std::string::npos)
      << out.str();
}

TEST(Statistics, NoGamesYet) {
  std::ostringstream out;
  // Both lines are unreadable, the empty one included. With no game to show, the tables are left
  // out, but the count of skipped lines is still printed.
  print_statistics(out, statistics_of({"", "rotta"}), "/x/spiraletto/partite");
  EXPECT_EQ(out.str(),
            "Nessuna partita registrata finora.\n"
            "Registro: /x/spiraletto/partite\n"
            "Righe illeggibili saltate: 2\n");
}

TEST(StatisticsCommand, WhatItPrintsOrWhyItCannot) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "spiraletto-stats-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on `folder` holds the real name. Nothing below
  // can work without the folder, hence the ASSERT.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  // Makes a folder where the record file should be, so that the path exists but cannot be read as
  // a file.
  fs::create_directories(fs::path(folder) / "unreadable" / "spiraletto" / "partite");
  // A record edited on another system: its lines end in "\r\n".
  fs::create_directories(fs::path(folder) / "crlf" / "spiraletto");
  std::string won = format_record(game(100, 1, Outcome::Won, 200, "CASA", 75));
  // Goes in just before the final newline, which turns the ending into "\r\n".
  won.insert(won.size() - 1, "\r");
  // The stream is a temporary: it is closed at the end of this statement, so both lines are on
  // disk before run_statistics reads them.
  std::ofstream(fs::path(folder) / "crlf" / "spiraletto" / "partite", std::ios::binary)
      << won << won;
  struct Row {
    std::string why;
    RecordPlace place;
    std::optional<std::string> failure;
    // The text the output must begin with; empty means that nothing may be printed.
    std::string out_start;
  };
  const std::string missing = folder + "/spiraletto/partite";
  const std::string unreadable = folder + "/unreadable/spiraletto/partite";
  // A missing file is an empty history, not a failure, and with recording off the same page gains
  // a line saying so. In the CR LF row the blank line right after the count of 2 shows that no
  // line was skipped.
  const std::vector<Row> rows = {
      {"missing file", record_place(nullptr, folder.c_str(), nullptr), std::nullopt,
       "Nessuna partita registrata finora.\nRegistro: " + missing + "\n"},
      {"recording off", record_place("0", folder.c_str(), nullptr), std::nullopt,
       "Nessuna partita registrata finora.\nRegistro: " + missing +
           "\nLa registrazione delle partite è disattivata (SPIRALETTO_REGISTRO=0).\n"},
      {"lines ending in CR LF", record_place(nullptr, (folder + "/crlf").c_str(), nullptr),
       std::nullopt,
       "STATISTICHE DELLE PARTITE\nRegistro: " + folder +
           "/crlf/spiraletto/partite\nPartite registrate: 2\n\n"},
      {"a folder in its place", record_place(nullptr, (folder + "/unreadable").c_str(), nullptr),
       "impossibile leggere il registro " + unreadable + ": al suo posto c'è una cartella", ""},
      {"no home", record_place(nullptr, nullptr, nullptr),
       "non so dove cercare il registro delle partite: né XDG_STATE_HOME né HOME indicano una "
       "cartella",
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::ostringstream out;
    EXPECT_EQ(run_statistics(row.place, out), row.failure);
    EXPECT_EQ(out.str().substr(0, row.out_start.size()), row.out_start);
    // Needed apart from the check above, where an empty prefix would match any output.
    if (row.out_start.empty()) {
      EXPECT_EQ(out.str(), "");
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace spiraletto
