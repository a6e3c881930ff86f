// The exact best move against enumeration of every placement, each checked
// by the player's own position checks and scored by the player's own
// scoring.
#include "review/best_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "player/player.h"
#include "scoring/scoring.h"
#include "support/full_board.h"
#include "words/words.h"

namespace spiraletto {
namespace {

using testing::FullBoard;
using testing::kFullBoardSeeds;
using testing::state_on;

struct Enumerated {
  int points = -1;
  int index = INT_MAX;
  std::vector<Position> positions;
  double path = INFINITY;
  long placements = 0;
};

// Every placement of `word` on `board` in increasing order of Positions,
// typed as the player would type it and checked by the player's checks.
void enumerate(const GameState& game, const Board& board, std::string_view word, int index,
               std::vector<Position>& chosen, Enumerated& best) {
  if (chosen.size() == word.size()) {
    std::string line;
    for (const Position p : chosen) line += std::to_string(p) + " ";
    const auto checked = check_position_line(line, word, board, game.level, TextEncoding::Bytes);
    if (!std::holds_alternative<AcceptedPositions>(checked)) return;
    ++best.placements;
    const int points = player_move_gain(game, word, chosen);
    const double path = path_length(chosen);
    constexpr double kSame = 1e-9;  // sums of one path in another order
    const bool shorter = path < best.path - kSame;
    const bool as_short = !shorter && path <= best.path + kSame;
    const bool better =
        points > best.points ||
        (points == best.points &&
         (shorter ||
          (as_short && (index < best.index || (index == best.index && chosen < best.positions)))));
    if (better) best = {points, index, chosen, path, best.placements};
    return;
  }
  const char letter = word[chosen.size()];
  for (Position p = 0; p < kBoardCells; ++p) {
    if (board.cells[static_cast<std::size_t>(p)] != letter) continue;
    if (std::find(chosen.begin(), chosen.end(), p) != chosen.end()) continue;
    chosen.push_back(p);
    enumerate(game, board, word, index, chosen, best);
    chosen.pop_back();
  }
}

// Over every word that counts: the game's Dictionary and the lexicon.
Enumerated enumerate_all(const GameState& game, const Board& board) {
  Enumerated best;
  const std::vector<std::string_view>& words = counting_words();
  for (int index = 0; index < static_cast<int>(words.size()); ++index) {
    const std::string_view word = words[static_cast<std::size_t>(index)];
    if (word_check_failure(game, word, TextEncoding::Bytes)) continue;
    std::vector<Position> chosen;
    enumerate(game, board, word, index, chosen, best);
  }
  return best;
}

std::vector<Position> positions_of(const BestMove& move) {
  const auto view = move.positions.view();
  return {view.begin(), view.end()};
}

void expect_same(const BestMove& found, const Enumerated& expected) {
  if (expected.points < 0) {
    EXPECT_FALSE(found.found()) << found.word;
    return;
  }
  ASSERT_TRUE(found.found());
  EXPECT_EQ(found.points, expected.points);
  EXPECT_EQ(found.word, counting_words()[static_cast<std::size_t>(expected.index)]);
  EXPECT_EQ(positions_of(found), expected.positions);
  EXPECT_LE(found.placements, expected.placements);
}

Board board_of(const std::vector<std::pair<Position, char>>& letters) {
  Board board;
  board.cells.fill(' ');
  for (const auto& [p, c] : letters) board.cells[static_cast<std::size_t>(p)] = c;
  return board;
}

struct Fixture {
  std::string name;
  int level;
  std::vector<std::pair<Position, char>> letters;
  std::function<void(GameState&)> tweak;
  std::string best_word;  // what the fixture is built to show
};

// Fifteen letters in the top-left corner, so that the compensation, which
// needs more than ten letters on the Board, can be had.
std::vector<std::pair<Position, char>> crowd(std::vector<std::pair<Position, char>> letters) {
  const std::string filler = "BBBBBBBBBBB";
  for (std::size_t i = 0; i < filler.size(); ++i) {
    letters.emplace_back(static_cast<Position>(600 + i), filler[i]);
  }
  return letters;
}

void play_in_slot(GameState& game, Side side, int slot, std::string_view word) {
  set_slot(game.side(side).history[static_cast<std::size_t>(slot)], word);
}

std::vector<Fixture> fixtures() {
  const std::vector<std::pair<Position, char>> sasso = {
      {0, 'S'}, {1, 'A'}, {2, 'S'}, {27, 'S'}, {28, 'O'}, {50, 'S'}, {4, 'O'}, {26, 'L'}, {3, 'E'}};
  return {
      {"RepeatedLetters", 5, sasso, nullptr, "SASSO"},
      {"UsedWord", 5, sasso,
       [](GameState& g) {
         g.turn_counter = 3;
         play_in_slot(g, Side::Computer, 1, "SASSO");
       },
       ""},
      {"WordOfThisTurnNotYetUsed", 5, sasso,
       [](GameState& g) {
         g.turn_counter = 2;
         play_in_slot(g, Side::Player, 1, "SASSO");
       },
       "SASSO"},
      {"LevelEightBonusesOverFive",
       8,
       {{5, 'A'}, {8, 'N'}, {15, 'C'}, {18, 'O'}, {28, 'R'}, {35, 'A'}, {36, 'A'}, {600, 'A'}},
       nullptr,
       ""},
      {"ReadingDirection",
       7,
       {{300, 'G'},
        {301, 'A'},
        {277, 'T'},
        {252, 'T'},
        {226, 'O'},
        {303, 'T'},
        {304, 'T'},
        {305, 'O'}},
       nullptr,
       "GATTO"},
      {"CompensationForThePlayerBehind", 6,
       crowd({{0, 'O'}, {1, 'S'}, {2, 'S'}, {3, 'O'}, {25, 'S'}, {26, 'A'}, {27, 'L'}, {28, 'E'}}),
       [](GameState& g) {
         g.player.total = 200;
         g.computer.total = 250;
       },
       ""},
      {"ZeroLettersAndDictionaryBonus",
       4,
       {{0, 'O'}, {30, 'S'}, {60, 'S'}, {90, 'O'}, {1, 'S'}},
       [](GameState& g) { g.computer.last_move = "passo"; },
       ""},
      {"ZeroLettersBeatsAShortPath",
       4,
       {{0, 'O'}, {300, 'S'}, {600, 'S'}, {24, 'O'}},
       nullptr,
       "OSSO"},
      {"NothingToPlay", 6, {{0, 'X'}, {1, 'Y'}}, nullptr, ""},
      // A noun of the lexicon that the game's Dictionary lacks is the best.
      {"LexiconNoun",
       5,
       {{0, 'T'}, {1, 'A'}, {2, 'S'}, {3, 'T'}, {4, 'I'}, {5, 'E'}, {6, 'R'}, {7, 'A'}},
       nullptr,
       "TASTIERA"},
  };
}

class BestMoveFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(BestMoveFixtures, EqualsTheEnumerationOfEveryPlacement) {
  const Fixture& f = GetParam();
  const Board board = board_of(f.letters);
  GameState game = state_on(board, f.level);
  if (f.tweak) f.tweak(game);
  const BestMove found = find_best_move(game, board);
  expect_same(found, enumerate_all(game, board));
  if (!f.best_word.empty()) {
    EXPECT_EQ(found.word, f.best_word);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BestMoveFixtures, ::testing::ValuesIn(fixtures()),
                         [](const auto& info) { return info.param.name; });

// How many random Boards the next test checks: 24, or as many as
// SPIRALETTO_BEST_MOVE_BOARDS says (the long check after a change to a rule
// or to the bound, e.g. 500).
int random_boards() {
  const char* asked = std::getenv("SPIRALETTO_BEST_MOVE_BOARDS");
  const int boards = asked != nullptr ? std::atoi(asked) : 0;
  return boards > 0 ? boards : 24;
}

// Small random Boards crowded with few letters, so that many words and many
// placements of each compete: every level, the compensation on and off.
TEST(BestMove, EqualsTheEnumerationOnSmallRandomBoards) {
  std::mt19937 random(25);
  const std::string letters = "AAEEIOOSSTTRLNCMP";
  const int boards = random_boards();
  for (int round = 0; round < boards; ++round) {
    std::vector<std::pair<Position, char>> cells;
    std::vector<bool> taken(kBoardCells, false);
    const int count = 12 + static_cast<int>(random() % 6);
    while (static_cast<int>(cells.size()) < count) {
      const auto p = static_cast<Position>((random() % 6) * kBoardSide + random() % 8);
      if (taken[static_cast<std::size_t>(p)]) continue;
      taken[static_cast<std::size_t>(p)] = true;
      cells.emplace_back(p, letters[random() % letters.size()]);
    }
    const Board board = board_of(cells);
    GameState game = state_on(board, 1 + round % kLevelCount);
    if (round % 3 == 0) game.computer.total = 40;  // the player behind
    SCOPED_TRACE("round " + std::to_string(round));
    expect_same(find_best_move(game, board), enumerate_all(game, board));
  }
}

// On full Boards: the best of each word equals the enumeration of its
// placements (for the words whose placements are few enough to enumerate),
// and the best move equals the best over all words.
TEST(BestMove, EqualsTheBestOfEveryWordOnFullBoards) {
  for (const auto& [seed, level] :
       {std::pair{kFullBoardSeeds[0], 8}, std::pair{kFullBoardSeeds[1], 6}}) {
    const FullBoard full(seed);
    const Board& board = full.board;
    const GameState game = state_on(board, level);
    BestMove best_of_words;
    best_of_words.points = -1;
    int compared = 0;
    for (const std::string_view word : counting_words()) {
      const std::optional<BestMove> found = find_best_placement(game, board, word);
      if (found && found->points > best_of_words.points) best_of_words = *found;
      long placements = 1;
      for (const char c : word) {
        placements *= std::count(board.cells.begin(), board.cells.end(), c);
      }
      if (placements == 0 || placements > 5000) continue;
      ++compared;
      Enumerated expected;
      std::vector<Position> chosen;
      enumerate(game, board, word, 0, chosen, expected);
      SCOPED_TRACE(std::string(word));
      ASSERT_EQ(found.has_value(), expected.points >= 0);
      if (!found) continue;
      EXPECT_EQ(found->points, expected.points);
      EXPECT_EQ(positions_of(*found), expected.positions);
    }
    EXPECT_GT(compared, 50);
    const BestMove best = find_best_move(game, board);
    EXPECT_EQ(best.points, best_of_words.points);
    EXPECT_EQ(best.word, best_of_words.word);
  }
}

// Six letters on Positions ending in 5 or 8 are refused at level 8: the best
// placement of the word takes the other A, as the player would have to.
// Of equal points the most compact move is shown: TE from row 14 down to
// row 0 scores floor(35 / 14) = 2 at level 1, as from row 14 to row 2
// (floor(35 / 12)); the shorter jump is shown, though the other one's
// Positions come first.
TEST(BestMove, ATieGoesToTheShortestPath) {
  const Board board = board_of({{350, 'T'}, {0, 'E'}, {50, 'E'}});
  const GameState game = state_on(board, 1);
  const std::vector<Position> long_jump = {350, 0};
  const std::vector<Position> short_jump = {350, 50};
  ASSERT_EQ(player_move_gain(game, "TE", long_jump), player_move_gain(game, "TE", short_jump));
  const BestMove best = find_best_move(game, board);
  EXPECT_EQ(best.word, "TE");
  EXPECT_EQ(positions_of(best), short_jump);
  EXPECT_DOUBLE_EQ(best.path, 12.0);
  expect_same(best, enumerate_all(game, board));
}

TEST(BestMove, LevelEightTakesAtMostFiveBonusPositions) {
  const Board board =
      board_of({{5, 'A'}, {8, 'N'}, {15, 'C'}, {18, 'O'}, {28, 'R'}, {35, 'A'}, {36, 'A'}});
  const std::optional<BestMove> best = find_best_placement(state_on(board, 8), board, "ANCORA");
  ASSERT_TRUE(best);
  EXPECT_EQ(position_bonus_count(best->positions.view()), 5);
  const std::optional<BestMove> free = find_best_placement(state_on(board, 7), board, "ANCORA");
  ASSERT_TRUE(free);
  EXPECT_EQ(position_bonus_count(free->positions.view()), 6);  // no limit below level 8
}

// The placement's points are those of the player's own scoring, in full:
// move points, dictionary bonus and compensation.
TEST(BestMove, GainIsWhatThePlayersScoringAddsToTheTotal) {
  const Board board = board_of(crowd({{300, 'G'}, {301, 'A'}, {277, 'T'}, {252, 'T'}, {226, 'O'}}));
  GameState game = state_on(board, 7);
  const std::vector<Position> gatto = {300, 301, 277, 252, 226};
  EXPECT_EQ(player_move_gain(game, "GATTO", gatto), 169);  // 165 + direction 4
  game.player.total = 10;
  game.computer.total = 20;  // behind: a consonant word on a consonant Board gets 5
  EXPECT_EQ(player_move_gain(game, "GATTO", gatto), 174);
}

}  // namespace
}  // namespace spiraletto
