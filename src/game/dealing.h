// A game as data: how it was dealt, and the events that change it after.
// The loop plays them, the keeper keeps them, and a game cut short is
// dealt again from the first and rebuilt by applying the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/board.h"

namespace spiraletto {

// The way into a game: an ordinary game (the main menu's level), the board
// of the day's game, practice on a day's Board once its game is played, or
// a friend's challenge code (its Board, level and words).
enum class WayIn { Ordinary, Day, Practice, Challenge };

// How a game was dealt, all that deals it again the same.
struct Dealing {
  WayIn way = WayIn::Ordinary;
  unsigned seed = 0;                 // the Board's seed
  std::uint64_t identity = 0;        // the game's identity
  bool strict = false;               // an ordinary game's words (the day's are always known ones)
  std::optional<std::uint32_t> day;  // the day's game's or practice's date, YYYYMMDD
  std::string challenge;             // the code a challenge was dealt from

  bool operator==(const Dealing&) const = default;
};

// One thing the player did that changes the game.  Refused words, help
// pages, questions declined and everything else that leaves the game as it
// was are no events.
struct GameEvent {
  enum class Kind {
    Move,         // a word with its Positions, and the move points it scores
    Pass,         // "passo"
    Calibration,  // "t", accepted
    Clear,        // "C", when there were marks to clear
    PastPasses,   // any move after five passes: the game is over
    GiveUp,       // "nuovo", "u", or the game declined when offered again
  };
  Kind kind = Kind::Pass;
  std::string word;        // Move
  PositionList positions;  // Move, in word order
  int points = 0;          // Move: its move points

  bool operator==(const GameEvent&) const = default;
};

}  // namespace spiraletto
