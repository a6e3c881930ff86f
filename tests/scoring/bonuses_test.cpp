/*
 * Pins the scoring rules to worked numbers, first the separate bonuses and then whole moves on
 * game states built by hand. The player's moves are scored straight into the GameState. The
 * computer's pass through two steps: a candidate is valued, and a chosen ComputerMove is then
 * settled into the totals. Both sides share the state's letter counts, totals and dictionary flag,
 * so a test sets these before it scores. The turn counter matters too, since settling the
 * computer's move in turn 8 also decides the zigzag bonus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scoring/scoring.h"

namespace spiraletto {
namespace {

TEST(RareLetterBonus, CountsEveryQHAndZ) {
  // The three letters weigh differently. ZIZZA gives 30 for three Zs, so a Z is worth 10;
  // EQUINOZIO then leaves 30 for its Q, and QHZ leaves 20 for the H.
  EXPECT_EQ(rare_letter_bonus("EQUINOZIO"), 40);
  EXPECT_EQ(rare_letter_bonus("ZIZZA"), 30);
  EXPECT_EQ(rare_letter_bonus("PIZZA"), 20);
  EXPECT_EQ(rare_letter_bonus("QHZ"), 60);
  EXPECT_EQ(rare_letter_bonus("CASA"), 0);
}

TEST(PositionBonusCount, CountsPositionsEndingIn5Or8) {
  // Five match: 45, 175 and 55 end in 5, 78 and 348 in 8. The corners 0 and 624 do not count.
  const std::vector<Position> positions = {45, 175, 78, 348, 0, 624, 55};
  EXPECT_EQ(position_bonus_count(positions), 5);
}

struct ReadingCase {
  const char* name;
  std::vector<Position> positions;
  int level;
  int bonus;
};

TEST(ReadingDirectionBonus, RewardsHopsTowardsTheRight) {
  const std::vector<Position> gatto = {300, 301, 277, 252, 226};  // E, NE, N, NW
  // The bonus follows the share of oriented hops, and a route with nothing but oriented hops earns
  // the level itself. GATTO has two such hops out of four, E and NE; half of 7 is 3.5 and 4 is
  // expected. Rows are 25 cells long, so +25 is south, -24 north-east and +24 south-west. Level 5
  // gives nothing for the same route that earns 4 at level 7.
  const ReadingCase cases[] = {
      {"GATTO level 7", gatto, 7, 4},
      {"GATTO level 5", gatto, 5, 0},
      {"ZERO level 8", {105, 106, 131, 158}, 8, 8},
      {"north and west only", {312, 287, 286, 260}, 8, 0},
      {"south-west is not oriented", {30, 54}, 8, 0},
      {"south is oriented", {30, 55}, 6, 6},
      {"two letters, one oriented hop", {30, 31}, 7, 7},
      {"north-east", {55, 31}, 8, 8},
  };
  for (const ReadingCase& c : cases) {
    EXPECT_EQ(reading_direction_bonus(c.positions, c.level), c.bonus) << c.name;
  }
}

TEST(CompensationValue, FollowsTheWordAndTheBoardMajorities) {
  struct Case {
    std::string_view word;
    int vowels, consonants, value;
  };
  // A balanced word earns 2 whatever the Board holds. A word with a majority earns 5 when the
  // Board has the same majority, and nothing on a tie.
  const Case cases[] = {
      {"CASA", 50, 60, 2}, {"CASA", 60, 50, 2}, {"CASA", 55, 55, 2},  // balanced word
      {"TRAM", 50, 60, 5}, {"TRAM", 60, 50, 0}, {"TRAM", 55, 55, 0},  // more consonants
      {"AIA", 60, 50, 5},  {"AIA", 50, 60, 0},  {"AIA", 55, 55, 0},   // more vowels
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compensation_value(c.word, c.vowels, c.consonants), c.value) << c.word;
  }
}

// A game at `level` in the middle of play, with the screen's counts set.
GameState playing(int level, int letters_left = 100) {
  GameState game = new_game_state(level);
  game.letters_left = letters_left;
  game.letters_on_board = letters_left;
  // An odd count gives its extra letter to the consonants: 7 letters make 3 vowels and 4
  // consonants. An even count leaves the Board tied, so a test that needs a majority must set
  // these two fields itself.
  game.board_vowels = letters_left / 2;
  game.board_consonants = letters_left - letters_left / 2;
  return game;
}

TEST(ScorePlayerMove, AssemblesTheWorkedExamples) {
  const std::vector<Position> gatto = {300, 301, 277, 252, 226};
  GameState at7 = playing(7);
  score_player_move(at7, "GATTO", gatto);
  // 165 for the word plus 4 for direction. The 165 fits hops squared times 50 over the path
  // length: 16 * 50 / 4.83, rounded down. The zigzag count is the number of hops, one less than
  // the letters.
  EXPECT_EQ(at7.player.move_points, 169);
  EXPECT_EQ(at7.player.total, 169);
  EXPECT_EQ(at7.player.zigzag_count, 4);

  GameState at5 = playing(5);
  score_player_move(at5, "GATTO", gatto);
  EXPECT_EQ(at5.player.move_points, 165);

  GameState at8 = playing(8);
  score_player_move(at8, "ZERO", std::vector<Position>{105, 106, 131, 158});
  // The sum fits 106 for the path (9 * 50 / 4.24), 10 for the Z, 8 for direction and 10 for each
  // of the Positions 105 and 158.
  EXPECT_EQ(at8.player.move_points, 144);
  EXPECT_EQ(at8.player.position_bonus_count, 2);

  GameState five_bonus = playing(8);
  score_player_move(five_bonus, "CASSA", std::vector<Position>{5, 8, 15, 18, 25});
  EXPECT_EQ(five_bonus.player.position_bonus_count, 5);

  GameState below8 = playing(7);
  // The same Positions as at level 8, but here the count stays 0 although 105 and 158 end in 5 and
  // 8.
  score_player_move(below8, "ZERO", std::vector<Position>{105, 106, 131, 158});
  EXPECT_EQ(below8.player.position_bonus_count, 0);
}

TEST(ScorePlayerMove, CompensatesThePlayerWhoIsStrictlyBehind) {
  struct Case {
    const char* name;
    std::string_view word;
    int player_total, computer_total, vowels, consonants, letters_left, level, compensation;
  };
  // The first two rows earn the bonus, and the later ones each change what cancels it: the Board's
  // majority, equal totals, a level below 5, or no more than 10 letters left.
  const Case cases[] = {
      {"balanced word", "CASA", 200, 250, 40, 60, 100, 6, 2},
      {"consonants on consonants", "TRAM", 200, 250, 40, 60, 100, 6, 5},
      {"consonants on vowels", "TRAM", 200, 250, 60, 40, 100, 6, 0},
      {"consonants on a balanced Board", "TRAM", 200, 250, 50, 50, 100, 6, 0},
      {"equal totals", "CASA", 250, 250, 40, 60, 100, 6, 0},
      {"level 4", "CASA", 200, 250, 40, 60, 100, 4, 0},
      {"end game", "CASA", 200, 250, 4, 6, 10, 6, 0},
  };
  const std::vector<Position> positions = {0, 1, 2, 3};
  for (const Case& c : cases) {
    GameState game = playing(c.level, c.letters_left);
    game.player.total = c.player_total;
    game.computer.total = c.computer_total;
    game.board_vowels = c.vowels;
    game.board_consonants = c.consonants;
    score_player_move(game, c.word, positions);
    // Being behind is judged on the totals before this move. CASA's own points lift 200 above 250,
    // yet its compensation of 2 is still due.
    EXPECT_EQ(game.player.compensation_bonus, c.compensation) << c.name;
    EXPECT_EQ(game.player.total, c.player_total + game.player.move_points + c.compensation)
        << c.name;
  }
}

TEST(ScorePlayerMove, DictionaryAndZeroLettersInTheEndGame) {
  // The last 7 letters right after the computer's pass, at level 4.
  const std::vector<Position> seven = {0, 1, 2, 3, 4, 5, 6};
  // ABITARE uses up all 7 letters left, which earns the 100 for reaching zero letters.
  GameState game = playing(4, 7);
  game.computer.last_move = "passo";
  score_player_move(game, "ABITARE", seven);
  // Seven adjacent cells in a row make a path of 6.0.
  const int base = word_score(7, 6.0, 50);
  EXPECT_EQ(game.player.move_points, base + 100);
  EXPECT_EQ(game.player.dictionary_bonus, 50);
  EXPECT_TRUE(game.dictionary_bonus_given);
  // The dictionary bonus goes into the total but stays out of move_points, so it has to be added
  // separately here.
  EXPECT_EQ(game.player.total, base + 100 + 50);

  // Already given, or at level 3, or after a computer word: no bonus.
  GameState again = game;
  // The copy still has the computer's pass as its last move, so it is the flag set by the first
  // word that refuses a second bonus.
  score_player_move(again, "AB", std::vector<Position>{0, 1});
  EXPECT_EQ(again.player.dictionary_bonus, 0);
  GameState level3 = playing(3, 7);
  level3.computer.last_move = "passo";
  score_player_move(level3, "AB", std::vector<Position>{0, 1});
  EXPECT_EQ(level3.player.dictionary_bonus, 0);
  EXPECT_FALSE(level3.dictionary_bonus_given);
}

TEST(ScoreCandidate, AddsTheCompensationOnlyWhenTheComputerIsBehind) {
  const std::vector<Position> casa = {0, 1, 4, 6};
  GameState game = playing(6);
  game.computer.total = 260;
  game.player.total = 300;
  game.player.move_points = 60;  // 260 < 240 fails: no compensation
  // The player's points of this turn are taken off first, so the computer is compared with 300 -
  // 60 = 240, the total before the player moved.
  EXPECT_EQ(score_candidate(game, "CASA", casa).compensation, 0);
  game.computer.total = 239;
  const CandidateScore behind = score_candidate(game, "CASA", casa);
  EXPECT_EQ(behind.compensation, 2);
  // The candidate's value already includes the compensation. CASA's path is 1 + 3 + 2 = 6, so its
  // base is 9 * 50 / 6 = 75; its hops all go east, which at level 6 adds 6, for 83 in all.
  EXPECT_EQ(behind.value, 75 + 2 + reading_direction_bonus(casa, 6));

  // Behind as well, but below level 5 or with 10 letters left: none.
  struct Case {
    int level, letters_left, compensation;
  };
  // The first case sits on both limits, the lowest level and the smallest letter count that still
  // allow the bonus; the other two step just past one limit each.
  for (const Case& c : {Case{5, 11, 2}, Case{4, 100, 0}, Case{6, 10, 0}}) {
    GameState other = playing(c.level, c.letters_left);
    other.computer.total = 239;
    other.player.total = 300;
    other.player.move_points = 60;
    EXPECT_EQ(score_candidate(other, "CASA", casa).compensation, c.compensation)
        << c.level << " " << c.letters_left;
  }

  // Four letters are left and CASA uses them all, hence the 100. Level 5 adds nothing for
  // direction.
  GameState last = playing(5, 4);
  const CandidateScore zero = score_candidate(last, "CASA", casa);
  EXPECT_EQ(zero.value, 75 + 100);

  GameState at8 = playing(8);
  const CandidateScore zero8 =
      score_candidate(at8, "ZERO", std::vector<Position>{105, 106, 131, 158});
  // The same 144 that the player gets for this word on these Positions at level 8: both sides are
  // scored alike.
  EXPECT_EQ(zero8.value, 144);
  EXPECT_EQ(zero8.position_bonus_count, 2);
}

TEST(SettleComputerMove, BooksAWordAPassAndTheEmptyEntry) {
  GameState game = playing(4);
  game.turn_counter = 3;
  // A leftover from an earlier turn, which settling the next move must overwrite with that move's
  // own bonus, here 0.
  game.computer.dictionary_bonus = 50;
  ComputerMove word{ComputerMove::Kind::Word, "CASA", 75, 5, 0, 0};
  settle_computer_move(game, word);
  EXPECT_EQ(game.computer.last_move, "CASA");
  // Points 75 and compensation 5 are booked together, while move_points keeps the 75 alone.
  EXPECT_EQ(game.computer.total, 80);
  EXPECT_EQ(game.computer.move_points, 75);
  EXPECT_EQ(game.computer.dictionary_bonus, 0);
  EXPECT_EQ(game.computer.zigzag_count, 3);

  // A default ComputerMove is a pass: it clears the points of the turn and leaves the total as it
  // was.
  settle_computer_move(game, ComputerMove{});
  EXPECT_EQ(game.computer.last_move, "passo");
  EXPECT_EQ(game.computer.move_points, 0);
  EXPECT_EQ(game.computer.compensation_bonus, 0);
  EXPECT_EQ(game.computer.total, 80);

  ComputerMove empty;
  empty.kind = ComputerMove::Kind::Empty;
  settle_computer_move(game, empty);
  EXPECT_EQ(game.computer.last_move, "");
  // Still the 3 hops of CASA: neither the pass nor the empty entry adds zigzags.
  EXPECT_EQ(game.computer.zigzag_count, 3);

  GameState end = playing(5, 6);
  // The mirror of the player's rule: here it is the player's pass that opens the bonus to the
  // computer.
  end.player.last_move = "passo";
  ASSERT_TRUE(computer_earns_dictionary_bonus(end, true));
  EXPECT_FALSE(computer_earns_dictionary_bonus(end, false));
  // With 11 letters left the end game has not begun, so the same pass earns nothing.
  GameState before_end = playing(5, 11);
  before_end.player.last_move = "passo";
  EXPECT_FALSE(computer_earns_dictionary_bonus(before_end, true));
  settle_computer_move(end, ComputerMove{ComputerMove::Kind::Word, "AB", 50, 0, 0, 50});
  EXPECT_EQ(end.computer.total, 100);
  // One flag in the GameState serves both sides, so a bonus booked for either closes it for the
  // rest of the game.
  EXPECT_TRUE(end.dictionary_bonus_given);
  EXPECT_FALSE(computer_earns_dictionary_bonus(end, true));
}

TEST(ZigzagBonus, IsDecidedAtTheEndOfTheEighthTurn) {
  struct Case {
    int level, player_count, computer_count, player_bonus, computer_bonus;
  };
  // The winner's bonus fits 10 plus the lead times the level's multiplier: a lead of 4 gives 10 +
  // 4 * 2 = 18 at level 5 and 10 + 4 * 3 = 22 at level 7. Equal counts give neither side anything.
  const Case cases[] = {
      {5, 30, 26, 18, 0},
      {1, 26, 30, 0, 10},
      {8, 20, 20, 0, 0},
      {7, 10, 14, 0, 22},
  };
  for (const Case& c : cases) {
    GameState game = playing(c.level);
    game.turn_counter = 8;
    game.player.zigzag_count = c.player_count;
    game.computer.zigzag_count = c.computer_count;
    game.player.total = 100;
    settle_computer_move(game, ComputerMove{});  // a pass in turn 8
    EXPECT_EQ(game.player.zigzag_bonus, c.player_bonus) << c.level;
    EXPECT_EQ(game.computer.zigzag_bonus, c.computer_bonus) << c.level;
    EXPECT_EQ(game.player.total, 100 + c.player_bonus);
    EXPECT_EQ(game.computer.total, c.computer_bonus);
    EXPECT_EQ(game.zigzag_multiplier, level_info(c.level).zigzag_multiplier);
  }
  // The computer's word of the eighth turn counts before the bonus is decided:
  // its three zigzags turn 12 against 10 into 12 against 13.
  GameState eighth = playing(5);
  eighth.turn_counter = 8;
  eighth.player.zigzag_count = 12;
  eighth.computer.zigzag_count = 10;
  settle_computer_move(eighth, ComputerMove{ComputerMove::Kind::Word, "CASA", 75, 0, 0, 0});
  EXPECT_EQ(eighth.player.zigzag_bonus, 0);
  // A lead of 1 at level 5: 10 + 1 * 2 = 12.
  EXPECT_EQ(eighth.computer.zigzag_bonus, 12);
  EXPECT_EQ(eighth.computer.total, 75 + 12);

  GameState seventh = playing(5);
  // One turn early, even a lead of 9 to 0 pays nothing.
  seventh.turn_counter = 7;
  seventh.player.zigzag_count = 9;
  settle_computer_move(seventh, ComputerMove{});
  EXPECT_EQ(seventh.player.zigzag_bonus, 0);
}

}  // namespace
}  // namespace spiraletto
