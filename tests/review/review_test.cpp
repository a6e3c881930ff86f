// The review of whole games: played again through the game's own code, each
// best move legal and scored as the player's move would be, kept in its
// file and shown where the player asks for it.
#include "review/review.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "clock/clock.h"
#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "review/review_file.h"
#include "words/words.h"

namespace spiraletto {
namespace {

using testing::GameConsole;

// A player who plays the best move of every turn takes all it offered.  The
// replay plays each best move through the player's own turn, so a best move
// that the player's checks refused would leave no game to review.
TEST(Review, EveryBestMoveIsLegalAndScoresWhatTheReviewSays) {
  for (const int level : {3, 5, 8}) {
    const GameLog log = best_play_log(1765000000u + static_cast<unsigned>(level), level);
    ASSERT_GT(log.moves.size(), 2u);
    const std::optional<Review> review = review_game(log);
    ASSERT_TRUE(review) << "level " << level;
    for (const ReviewTurn& turn : review->turns) {
      if (!turn.best.found()) continue;
      EXPECT_EQ(turn.move, turn.best.word);
      EXPECT_EQ(turn.gain, turn.best.points);
    }
    EXPECT_EQ(review->percent, 100);
  }
}

// A word the player confirmed that counts for nothing is marked in the
// review and left out of the share; the best of its turn still counts.
TEST(Review, AConfirmedWordThatCountsForNothingIsMarkedAndLeftOut) {
  GameConsole console;
  console.start(5);
  std::string played;
  console.answer([&played](std::string_view screen) -> std::vector<std::string> {
    const testing::ScreenView view = testing::read_screen(screen);
    for (std::size_t i = 0; i + 1 < view.letters.size(); ++i) {
      const std::string word{view.letters[i].first, view.letters[i + 1].first};
      if (judge_word(word).counts()) continue;
      played = word;
      return {word, "S",
              std::to_string(view.letters[i].second) + " " +
                  std::to_string(view.letters[i + 1].second)};
    }
    return {"passo"};
  });
  for (int pass = 0; pass < 5; ++pass) console.answer("passo");
  console.answers({"CASA", "N"});
  std::vector<GameRecord> kept;
  const RecordSink sink = [&kept](const GameRecord& record) -> std::optional<std::string> {
    kept.push_back(record);
    return std::nullopt;
  };
  GlibcRandom rng;
  ASSERT_EQ(run_program(
                console, rng, [] { return testing::kSeed; }, sink),
            0);
  ASSERT_FALSE(played.empty());
  ASSERT_EQ(kept.size(), 1u);
  const std::optional<Review> review = review_game(game_log_of(kept[0]));
  ASSERT_TRUE(review);
  ASSERT_FALSE(review->turns.empty());
  const ReviewTurn& first = review->turns[0];
  EXPECT_EQ(first.move, played);
  EXPECT_FALSE(first.counts);
  EXPECT_GT(first.gain, 0);
  EXPECT_EQ(review->player_points, 0);  // the rest were passes
  EXPECT_EQ(review->percent, 0);
  const std::string text = review_text(*review);
  EXPECT_NE(text.find("     0  " + played + " (" + std::to_string(first.move_points) + ") *"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n * Parola che non vale"), std::string::npos) << text;
}

// A game played through the loop as a player would: its record carries the
// moves, the review plays it again to the same totals, and no move of the
// player scores more than that turn's best.
TEST(Review, AGamePlayedThroughTheLoop) {
  GameConsole console;
  console.start(5);
  console.play_a_word();
  console.play_a_word();
  for (int pass = 0; pass < 5; ++pass) console.answer("passo");
  console.answers({"CASA", "N"});  // after five passes any move ends the game
  std::vector<GameRecord> kept;
  const RecordSink sink = [&kept](const GameRecord& record) -> std::optional<std::string> {
    kept.push_back(record);
    return std::nullopt;
  };
  GlibcRandom rng;
  ASSERT_EQ(run_program(
                console, rng, [] { return testing::kSeed; }, sink),
            0);
  ASSERT_EQ(kept.size(), 1u);
  const GameLog log = game_log_of(kept[0]);
  ASSERT_EQ(log.moves.size(), 7u);
  const std::optional<Review> review = review_game(log);
  ASSERT_TRUE(review);
  ASSERT_EQ(review->turns.size(), 7u);
  for (std::size_t i = 0; i < review->turns.size(); ++i) {
    const ReviewTurn& turn = review->turns[i];
    EXPECT_EQ(turn.turn, static_cast<int>(i));
    EXPECT_EQ(turn.move, log.moves[i].move);
    EXPECT_LE(turn.gain, turn.best.points);
    EXPECT_TRUE(turn.best.found());
  }
  EXPECT_GT(review->turns[0].gain, 0);
  EXPECT_LT(review->percent, 100);
  const std::string text = review_text(*review);
  EXPECT_NE(text.find("     2  passo (0)  "), std::string::npos) << text;
  EXPECT_NE(text.find("% di quanto offriva il tabellone, turno per turno.\n"), std::string::npos);

  GameLog other = log;  // moves that lead elsewhere are refused, not reviewed
  other.player_total += 1;
  EXPECT_FALSE(review_game(other));
  other = log;
  other.moves[0].positions.items[0] = (other.moves[0].positions.items[0] + 1) % kBoardCells;
  EXPECT_FALSE(review_game(other));
}

TEST(ReviewFile, LinesRoundTripAndDamagedLinesAreSkipped) {
  PositionList casa;
  for (const Position p : {12, 13, 16, 624}) casa.push_back(p);
  const GameLog log{1765000000, 4294967295u, 8, true, 640, 812, {{"CASA", casa}, {"passo", {}}}};
  const std::string line = format_game_log(log);
  EXPECT_EQ(line, "1\t1765000000\t4294967295\t8\t1\t640\t812\tCASA:12,13,16,624\tpasso\n");
  EXPECT_EQ(parse_game_log(line.substr(0, line.size() - 1)), log);
  // The game's identity goes last, and the review reads past it.
  const std::string with_identity = format_game_log(log, 0x00c0ffee5eed0001U);
  EXPECT_EQ(with_identity, line.substr(0, line.size() - 1) + "\t00c0ffee5eed0001\n");
  EXPECT_EQ(parse_game_log(with_identity.substr(0, with_identity.size() - 1)), log);
  // A strict game says so at the very end; other lines stay as they were.
  GameLog strict = log;
  strict.strict = true;
  const std::string strict_line = format_game_log(strict, 0x00c0ffee5eed0001U);
  EXPECT_EQ(strict_line, with_identity.substr(0, with_identity.size() - 1) + "\trigorosa\n");
  EXPECT_EQ(parse_game_log(strict_line.substr(0, strict_line.size() - 1)), strict);
  for (const std::string_view bad :
       {"", "2\t1\t1\t8\t1\t0\t0\tpasso", "1\t1\t1\t9\t1\t0\t0\tpasso",
        "1\t1\t1\t8\t2\t0\t0\tpasso", "1\t1\t1\t8\t1\t0\t0", "1\t1\t1\t8\t1\t0\t0\tCASA:1,2,3",
        "1\t1\t1\t8\t1\t0\t0\tcasa:1,2,3,4", "1\t1\t1\t8\t1\t0\t0\tCASA:1,2,3,625",
        "1\t1\t1\t8\t1\t0\t0\tCASA", "1\t1\t1\t8\t1\t0\t0\tPASSO"}) {
    EXPECT_FALSE(parse_game_log(bad)) << bad;
  }
}

// The sink keeps the moves and gives the record its share; --rivedi shows
// the last game kept.
TEST(ReviewFile, FinishedGamesAreKeptAndShown) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("review-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const RecordPlace place{true, (folder / "spiraletto" / "partite").string()};
  std::vector<GameRecord> kept;
  const RecordSink sink = keeping_reviews(
      [&kept](const GameRecord& r) -> std::optional<std::string> {
        kept.push_back(r);
        return std::nullopt;
      },
      place);
  const GameLog log = best_play_log(1765000101u, 5);
  GameRecord record;
  record.time = 1765001000;
  record.level = 5;
  record.seed = log.seed;
  record.player_total = log.player_total;
  record.computer_total = log.computer_total;
  record.outcome = Outcome::Won;
  record.moves = log.moves;
  record.identity = 0x5eed5eed5eed5eedU;
  // Kept twice (a game cut after its moves were kept, then resumed to its
  // end): its moves are kept once.
  EXPECT_FALSE(sink(record));
  EXPECT_FALSE(sink(record));
  std::ifstream file(review_path(*place.path));
  const std::string moves{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(std::count(moves.begin(), moves.end(), '\n'), 1) << moves;
  record.outcome = Outcome::GivenUp;  // a game given up is not reviewed
  record.time += 10;
  EXPECT_FALSE(sink(record));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].review_percent, 100);
  EXPECT_FALSE(kept[2].review_percent);

  std::ostringstream out;
  EXPECT_FALSE(run_review(place, out));
  // A heading anyone can check: the time as the player's clock shows it,
  // the level, and the command that deals the same Board.
  EXPECT_EQ(out.str().find(" REVISIONE DELLA PARTITA finita il " + format_local(1765001000) +
                           ", livello 5 ALTO\n"
                           " Lo stesso tabellone: spiraletto --seed 1765000101, poi il livello 5 "
                           "ALTO.\n"),
            0U)
      << out.str();
  EXPECT_NE(out.str().find("Hai colto il 100% di quanto"), std::string::npos);

  // A strict game's Board is dealt again for a strict game.
  record.outcome = Outcome::Won;
  record.strict = true;
  record.time += 10;
  record.identity += 1;
  EXPECT_FALSE(sink(record));
  out.str("");
  EXPECT_FALSE(run_review(place, out));
  EXPECT_NE(out.str().find(" Lo stesso tabellone: spiraletto --seed 1765000101 --rigoroso, poi il "
                           "livello 5 ALTO.\n"),
            std::string::npos)
      << out.str();
  std::filesystem::remove_all(folder);
}

// A console that offers the review or not, answers from a list and keeps
// what is written.
class EndConsole final : public Console {
 public:
  EndConsole(bool offers, std::deque<std::string> answers)
      : offers_(offers), answers_(std::move(answers)) {}
  void write(std::string_view text) override { transcript += text; }
  std::string read_line() override {
    if (answers_.empty()) throw EndOfInput{};
    std::string line = answers_.front();
    answers_.pop_front();
    return line;
  }
  void clear_screen() override { transcript += "<clear>"; }
  void set_colours(std::string_view) override {}
  void pause() override {}
  bool offers_review() const override { return offers_; }
  std::string transcript;

 private:
  bool offers_;
  std::deque<std::string> answers_;
};

TEST(ReviewAnswer, ShownOnlyWhereTheConsoleOffersIt) {
  const GameState game = new_game_state(5);
  const auto review = [] { return std::string("THE REVIEW\n"); };
  EndConsole terminal(true, {"R", "N"});
  EXPECT_FALSE(finish_game(terminal, game, {}, {}, review));
  const std::string question = "\n\n VUOI GIOCARE DI NUOVO?\a (S/N, R per rivedere la partita) ";
  EXPECT_EQ(terminal.transcript, "\n\n GIOCATORE E COMPUTER HANNO PAREGGIATO!" + question +
                                     "<clear>THE REVIEW\n" + question + "\n");
  // Plain mode: the question of always, and R is any other answer.
  EndConsole plain(false, {"R", "S"});
  EXPECT_FALSE(finish_game(plain, game, {}, {}, review));
  EXPECT_EQ(plain.transcript,
            "\n\n GIOCATORE E COMPUTER HANNO PAREGGIATO!\n\n VUOI GIOCARE DI NUOVO?\a (S/N) \n");
}

}  // namespace
}  // namespace spiraletto
