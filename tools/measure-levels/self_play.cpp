#include "self_play.h"

#include <string>
#include <utility>
#include <variant>

#include "computer/computer.h"
#include "game/random.h"
#include "player/move.h"

namespace spiraletto::measure {

namespace {

// The game as the player's side sees it: the sides swapped, so that the
// computer's search takes the player's words as its own and the computer's
// as its opponent's, at the player's level, uncapped.
GameState mirrored(const GameState& game, int player_level) {
  GameState mirror = game;
  mirror.level = player_level;
  std::swap(mirror.player, mirror.computer);
  mirror.score_cap = kNoCap;
  mirror.calibration = false;
  return mirror;
}

bool player_accepts(const GameState& game, const Board& board, const Candidate& candidate) {
  if (word_check_failure(game, candidate.word, TextEncoding::Bytes)) return false;
  const auto checked = check_position_line(position_line_of(candidate.positions), candidate.word,
                                           board, game.level, TextEncoding::Bytes);
  return std::holds_alternative<AcceptedPositions>(checked);
}

}  // namespace

PlayedMove search_player_move(const GameState& game, const Board& board,
                              const LetterInventory& inventory, int player_level, Random& rng) {
  const GameState mirror = mirrored(game, player_level);
  CurrentChoice choice;
  search_candidates(mirror, board, inventory, rng, [&](const Candidate& candidate) {
    const CurrentChoice before = choice;
    if (offer_candidate(choice, candidate, mirror) && !player_accepts(game, board, candidate)) {
      choice = before;
    }
  });
  if (choice.move_points == 0) return PlayedMove{std::string(kPass), {}};
  return PlayedMove{std::string(choice.word), choice.positions};
}

SelfPlayResult play_self_game(unsigned seed, int player_level, int computer_level) {
  Board board;
  LetterInventory inventory;
  GlibcRandom rng;
  fill_board(board, inventory, rng, seed);
  // The player's side draws from a generator of its own, so that the
  // computer's draws are those of the real game on the same Board.
  GlibcRandom player_rng(seed ^ 0x5DEECE6Du);
  GameState game = new_game_state(computer_level);
  SelfPlayResult result;
  for (;;) {
    take_screen_counts(game, board);
    if (game_over_reason(game)) break;
    const PlayedMove move = search_player_move(game, board, inventory, player_level, player_rng);
    const MoveStart start = start_move(game, move.move);
    if (start == MoveStart::FivePasses) break;
    if (start == MoveStart::Word) {
      play_word_move(game, board, inventory, move.move, move.positions);
    } else {
      commit_player_move(game, board, move.move);
    }
    computer_turn(game, board, inventory, rng);
    ++result.turns;
  }
  result.outcome = outcome_by_totals(game);
  result.player_total = game.player.total;
  result.computer_total = game.computer.total;
  return result;
}

}  // namespace spiraletto::measure
