// The computer's turn: the choice among the offered Candidates, the level
// limits, the booking of the move and the calibration of the next score cap.
#include <algorithm>
#include <cmath>

#include "computer/computer.h"
#include "scoring/scoring.h"

namespace spiraletto {

namespace {

constexpr int kFullBag = kBagSize;  // the letters-left estimate starts from the whole bag
constexpr int kFirstCalibratedTurn = 5;
constexpr int kFirstCalibratedLevel = 4;
constexpr int kLastCalibratedLevel = 7;
constexpr double kGameLengthLetters = 140.0;
constexpr int kEstimatedTurnsLimit = 13;
constexpr int kSpreadFromTurn = 6;
constexpr int kBudgetBase = 125;
constexpr int kBudgetPerTurn = 25;
constexpr int kCapFloor = 25;
constexpr int kDictionaryBonus = 50;

bool both_passed(const GameState& game) {
  return game.player.last_move == kPass && game.computer.last_move == kPass;
}

// The cap set by the last turn holds unless this is the first turn or the
// game is about to reach the end game.
void reset_cap_if_due(GameState& game) {
  const int entry_length = static_cast<int>(game.player.last_move.size());
  if (game.turn_counter == 1 || game.letters_left_estimate - entry_length <= kEndGameLetters) {
    game.score_cap = kNoCap;
  }
}

ComputerMove decide_move(const GameState& game, const CurrentChoice& choice) {
  ComputerMove move;
  if (game.letters_left == 0 && game.board_emptied_by == BoardEmptiedBy::Player) {
    move.kind = ComputerMove::Kind::Empty;
    return move;
  }
  if (choice.move_points == 0) {
    move.kind = ComputerMove::Kind::Pass;
    return move;
  }
  move.kind = ComputerMove::Kind::Word;
  move.word = choice.word;
  move.move_points = choice.move_points;
  move.compensation = choice.compensation;
  move.position_bonus_count = choice.position_bonus_count;
  move.dictionary_bonus = computer_earns_dictionary_bonus(game, true) ? kDictionaryBonus : 0;
  return move;
}

// The chosen word leaves the inventory and stays on the Board in lower case.
void play_word(GameState& game, Board& board, LetterInventory& inventory,
               const CurrentChoice& choice) {
  if (take_computer_word(board, inventory, game.letters_left, choice.word,
                         choice.positions.view())) {
    game.board_emptied_by = BoardEmptiedBy::Computer;
  }
  game.computer_word_positions = choice.positions;
}

void record_in_history(GameState& game) {
  const int slot = game.turn_counter - 1;
  if (slot >= 0 && slot < kHistorySlots) {
    set_slot(game.computer.history[static_cast<std::size_t>(slot)], game.computer.last_move);
  }
}

}  // namespace

bool offer_candidate(CurrentChoice& choice, const Candidate& candidate, const GameState& game) {
  if (candidate.value > game.score_cap) return false;
  if (game.level <= kLastLengthLimitedLevel &&
      static_cast<int>(candidate.word.size()) > kComputerLengthLimit) {
    return false;
  }
  if (candidate.value <= choice.move_points) return false;
  choice.word = candidate.word;
  choice.positions = candidate.positions;
  choice.move_points = candidate.value - candidate.compensation;
  choice.compensation = candidate.compensation;
  choice.position_bonus_count = candidate.position_bonus_count;
  return true;
}

int count_letters_played(const WordHistory& history, int turn_counter) {
  const int slots = std::clamp(turn_counter, 0, kHistorySlots);
  int letters = 0;
  for (int t = 0; t < slots; ++t) {
    const std::string_view entry = slot_text(history[static_cast<std::size_t>(t)]);
    letters += static_cast<int>(std::count_if(entry.begin(), entry.end(), is_upper_letter));
  }
  return letters;
}

void calibrate_score_cap(GameState& game) {
  const int t = game.turn_counter;
  if (t < kFirstCalibratedTurn || game.letters_left_estimate <= kEndGameLetters ||
      game.level < kFirstCalibratedLevel || game.level > kLastCalibratedLevel ||
      !game.calibration) {
    game.score_cap = kNoCap;
    return;
  }
  if (t == kFirstCalibratedTurn) game.calibration_snapshot = game.computer.total;

  // Average word lengths so far, in whole letters; at least 1 each.
  const int p = std::max(1, count_letters_played(game.player.history, t) / t);
  const int c = std::max(1, count_letters_played(game.computer.history, t) / t);
  // Estimated turns of the whole game, rounded half away from zero.
  const int turns =
      std::min(kEstimatedTurnsLimit, static_cast<int>(std::round(kGameLengthLetters / (p + c))));
  const int spread =
      turns <= kSpreadFromTurn ? 1 : (turns - kSpreadFromTurn) * (turns - kSpreadFromTurn + 1) / 2;
  const int budget =
      std::max(0, game.level_record().calibration_target - game.calibration_snapshot + kBudgetBase -
                      kBudgetPerTurn * turns);
  const int weight = std::max(0, turns - t - 1);
  game.score_cap = budget / spread * weight + kCapFloor;
}

void computer_turn(GameState& game, Board& board, LetterInventory& inventory, Random& rng) {
  if (both_passed(game)) return;  // the game loop ends the game
  reset_cap_if_due(game);

  CurrentChoice choice;
  search_candidates(game, board, inventory, rng,
                    [&](const Candidate& candidate) { offer_candidate(choice, candidate, game); });

  const ComputerMove move = decide_move(game, choice);
  if (move.kind == ComputerMove::Kind::Word) {
    play_word(game, board, inventory, choice);
  } else {
    game.computer_word_positions = {};
  }
  settle_computer_move(game, move);
  record_in_history(game);

  game.letters_left_estimate = kFullBag -
                               count_letters_played(game.player.history, game.turn_counter) -
                               count_letters_played(game.computer.history, game.turn_counter);
  calibrate_score_cap(game);
  ++game.turn_counter;
}

}  // namespace spiraletto
