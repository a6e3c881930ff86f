// Full Boards (150 letters) dealt from fixed seeds, and a game at the
// player's first prompt on a Board: what the review's benchmark and its tests
// search.
#pragma once

#include <array>

#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"

namespace spiraletto::testing {

inline constexpr std::array<unsigned, 4> kFullBoardSeeds = {1765000000u, 1765000101u, 1765000202u,
                                                            1765000303u};

// A game at the player's prompt on `board` at `level`, the counts of its
// game screen taken: every letter on the Board is left to play.
inline GameState state_on(const Board& board, int level) {
  GameState game = new_game_state(level);
  take_screen_counts(game, board);
  game.letters_left = game.letters_on_board;
  return game;
}

// The Board that `seed` deals, as a game deals it.
struct FullBoard {
  Board board;
  LetterInventory inventory;

  explicit FullBoard(unsigned seed) {
    GlibcRandom rng;
    fill_board(board, inventory, rng, seed);
  }
};

}  // namespace spiraletto::testing
