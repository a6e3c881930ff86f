/*
 * Works out what a move earns from its cells, its word and the state of the game, and books it for
 * either side. The points of the cells come from one helper for both sides, so the same placement
 * is worth the same to each. The player's word is scored and booked in one step, while the
 * computer's candidates are valued without touching the game and the chosen move is booked later.
 * Both sides share the flag that lets the dictionary bonus be given once, and their zigzag counts
 * turn into points when the computer's move is settled at turn counter 8.
 */
#include <algorithm>

#include "scoring/scoring.h"

namespace spiraletto {

namespace {

constexpr int kFirstCompensationLevel = 5;  // "above level 4"
constexpr int kFirstDictionaryLevel = 4;
constexpr int kDictionaryBonus = 50;
constexpr int kZeroLettersBonus = 100;
constexpr int kZigzagBase = 10;

int count_vowels(std::string_view word) {
  return static_cast<int>(std::count_if(word.begin(), word.end(), is_vowel));
}

// What a placement's cells earn, and its count of bonus Positions (0 where
// the level pays no position bonus).
struct PlacementScore {
  int points = 0;
  int position_bonus_count = 0;
};

// Needs at least two distinct Positions, because word_score divides by the path's length. The
// count is returned with the points so that callers can book it without counting again.
PlacementScore score_placement(std::span<const Position> positions, int level) {
  const int letters = static_cast<int>(positions.size());
  const int count = pays_position_bonus(level) ? position_bonus_count(positions) : 0;
  return {word_score(letters, path_length(positions), level_info(level).scoring_constant) +
              position_bonus_points(level, count) + reading_direction_bonus(positions, level),
          count};
}

}  // namespace

// Repeated letters each pay: PIZZA earns 20 for its two Zs.
int rare_letter_bonus(std::string_view word) {
  int bonus = 0;
  for (const char c : word) {
    if (c == 'Q') bonus += 30;
    if (c == 'H') bonus += 20;
    if (c == 'Z') bonus += 10;
  }
  return bonus;
}

int position_bonus_count(std::span<const Position> positions) {
  return static_cast<int>(std::count_if(positions.begin(), positions.end(), is_bonus_position));
}

// At level 6, four letters with two oriented hops give (2 + 1) / 4 * 6 = 4.5, floored to 4. A word
// of n letters has n - 1 hops, so one with every hop oriented earns exactly the level. The test
// for no Positions also keeps the division from a zero count.
int reading_direction_bonus(std::span<const Position> positions, int level) {
  if (!pays_reading_direction(level) || positions.empty()) return 0;
  int oriented = 0;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    oriented += static_cast<int>(is_oriented(positions[i - 1], positions[i]));
  }
  return reading_direction_points(level, oriented, static_cast<int>(positions.size()));
}

int placement_points(std::span<const Position> positions, int level) {
  return score_placement(positions, level).points;
}

// A balanced word such as CASA gets 2 whatever the Board holds. STRADA, with four consonants and
// two vowels, gets 5 only if the Board has more consonants than vowels; a tie on the Board gives
// 0.
int compensation_value(std::string_view word, int board_vowels, int board_consonants) {
  const int vowels = count_vowels(word);
  const int consonants = static_cast<int>(word.size()) - vowels;
  if (vowels == consonants) return 2;
  if (consonants > vowels) return board_consonants > board_vowels ? 5 : 0;
  return board_vowels > board_consonants ? 5 : 0;
}

bool player_may_have_compensation(const GameState& game) {
  return game.player.total < game.computer.total && game.letters_left > kEndGameLetters &&
         game.level >= kFirstCompensationLevel;
}

// With the player at 60 after a move of 15 points, the computer is compared with 45: at 50 it gets
// nothing, though it is behind on the screen.
bool computer_may_have_compensation(const GameState& game) {
  // The player's total as it stood before this move's own points.
  return game.computer.total < game.player.total - game.player.move_points &&
         game.letters_left > kEndGameLetters && game.level >= kFirstCompensationLevel;
}

void score_player_move(GameState& game, std::string_view word,
                       std::span<const Position> positions) {
  const int letters = static_cast<int>(word.size());
  const PlacementScore placement = score_placement(positions, game.level);
  int move_points = placement.points + rare_letter_bonus(word);
  int compensation = 0;
  SideState& player = game.player;
  // The dictionary bonus belongs to the end game and the compensation to the turns before it, so
  // one move never earns both.
  if (game.letters_left <= kEndGameLetters) {
    if (game.computer.last_move == kPass && game.level >= kFirstDictionaryLevel &&
        !game.dictionary_bonus_given) {
      player.dictionary_bonus = kDictionaryBonus;
      game.dictionary_bonus_given = true;
    } else {
      // The total below adds whatever this field holds, so a bonus left from an earlier turn has
      // to be cleared.
      player.dictionary_bonus = 0;
    }
    if (letters == game.letters_on_board) move_points += kZeroLettersBonus;
  } else {
    player.dictionary_bonus = 0;
    // Asked before the total grows, since the answer depends on the player being behind before
    // this move.
    if (player_may_have_compensation(game)) {
      compensation = compensation_value(word, game.board_vowels, game.board_consonants);
    }
  }
  player.move_points = move_points;
  player.position_bonus_count = placement.position_bonus_count;
  player.compensation_bonus = compensation;
  add_zigzags(game, Side::Player, word);
  player.total += move_points + player.dictionary_bonus + compensation;
}

int player_move_gain(const GameState& game, std::string_view word,
                     std::span<const Position> positions) {
  // Scoring also changes the zigzag count and may use up the dictionary bonus. The copy takes
  // those changes, so trying a word costs the real game nothing.
  GameState trial = game;
  score_player_move(trial, word, positions);
  return trial.player.total - game.player.total;
}

CandidateScore score_candidate(const GameState& game, std::string_view word,
                               std::span<const Position> positions) {
  const int letters = static_cast<int>(word.size());
  const PlacementScore placement = score_placement(positions, game.level);
  const int compensation = computer_may_have_compensation(game)
                               ? compensation_value(word, game.board_vowels, game.board_consonants)
                               : 0;
  // The compensation is part of the value that candidates are compared by, but is also returned
  // apart: a value of 27 with 5 of compensation is booked as 22 move points plus 5, not counted
  // twice.
  int value = placement.points + rare_letter_bonus(word) + compensation;
  if (letters == game.letters_left) value += kZeroLettersBonus;
  return {value, compensation, placement.position_bonus_count};
}

bool computer_earns_dictionary_bonus(const GameState& game, bool found_word) {
  return game.letters_left <= kEndGameLetters && game.player.last_move == kPass &&
         game.level >= kFirstDictionaryLevel && found_word && !game.dictionary_bonus_given;
}

void settle_computer_move(GameState& game, const ComputerMove& move) {
  SideState& computer = game.computer;
  const bool is_word = move.kind == ComputerMove::Kind::Word;
  switch (move.kind) {
    case ComputerMove::Kind::Word:
      computer.last_move = move.word;
      break;
    case ComputerMove::Kind::Pass:
      computer.last_move = kPass;
      break;
    case ComputerMove::Kind::Empty:
      // The empty text differs from "passo", so this entry doesn't open the dictionary bonus to
      // the player's next word as a pass does.
      computer.last_move.clear();
      break;
  }
  // A pass or an empty entry sets all four figures to 0, so nothing from the computer's previous
  // word is added again.
  computer.move_points = is_word ? move.move_points : 0;
  computer.compensation_bonus = is_word ? move.compensation : 0;
  computer.position_bonus_count = is_word ? move.position_bonus_count : 0;
  computer.dictionary_bonus = is_word ? move.dictionary_bonus : 0;
  if (computer.dictionary_bonus > 0) game.dictionary_bonus_given = true;
  // Must come before the award below, so that a word played at turn counter 8 still counts towards
  // it.
  if (is_word) add_zigzags(game, Side::Computer, move.word);

  int gain = computer.move_points + computer.dictionary_bonus + computer.compensation_bonus;
  // Reached whatever the kind of move, so a pass by the computer at this turn still pays the
  // zigzag bonus. The player's share is added here too, as its own move was booked earlier.
  if (game.turn_counter == 8) {
    award_zigzag_bonus(game);
    gain += computer.zigzag_bonus;
    game.player.total += game.player.zigzag_bonus;
  }
  computer.total += gain;
}

void award_zigzag_bonus(GameState& game) {
  game.zigzag_multiplier = game.level_record().zigzag_multiplier;
  const int player = game.player.zigzag_count;
  const int computer = game.computer.zigzag_count;
  // Only the side ahead is paid: counts of 30 and 24 with a multiplier of 3 give 10 + 6 * 3 = 28
  // to the first and 0 to the other. Equal counts pay neither.
  game.player.zigzag_bonus =
      player > computer ? kZigzagBase + (player - computer) * game.zigzag_multiplier : 0;
  game.computer.zigzag_bonus =
      computer > player ? kZigzagBase + (computer - player) * game.zigzag_multiplier : 0;
}

}  // namespace spiraletto
