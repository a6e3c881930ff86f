// The exact best move of a player's turn: over every word that counts (the
// game's Dictionary and the lexicon of nouns, words/words.h) that the
// player may still play and every placement of it on the letters of the
// Board, the one that adds the most to the player's total, scored by the
// player's own scoring.  Reads the Board and the GameState; changes nothing
// and never talks to the console.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/board.h"
#include "game/game_state.h"
#include "scoring/scoring.h"  // player_move_gain

namespace spiraletto {

struct BestMove {
  std::string_view word;  // a word that counts; empty when no word can be played
  int word_index = -1;    // its index in counting_words(); -1 when none
  PositionList positions;
  int points = 0;       // what the move adds to the player's total
  double path = 0;      // the sum of its hops' distances, which breaks ties of points
  long placements = 0;  // complete placements scored to find it (the search's work)

  bool found() const { return word_index >= 0; }
};

// The best move of the player's turn in `game` (the counts of its last game
// screen) on `board`.  Words: every entry of counting_words() that the
// player's word checks let through (no longer than the letters left, not played by either
// side in an earlier turn); placements: distinct cells holding its letters
// in upper case, at level 8 at most five of them on Positions ending in 5 or
// 8.  Of equal points the most compact move wins: the smallest sum of
// distances (path_length), then the first word in counting_words() order
// (the Dictionary's first), then the
// placement whose Positions, in word order, come first (compared as lists).
BestMove find_best_move(const GameState& game, const Board& board);

// The best placement of one word on `board` under the same rules and tie
// rule; nullopt when the word has none (its letters are not all there, or at
// level 8 every placement holds more than five bonus Positions).  The word's
// own checks (length, already played) are the caller's.
std::optional<BestMove> find_best_placement(const GameState& game, const Board& board,
                                            std::string_view word);

}  // namespace spiraletto
