// What the game loop tells whatever keeps its game beyond the program, and
// what it asks of it: the loop stands above, and the keeper knows nothing
// of consoles or screens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/dealing.h"

namespace spiraletto {

// A game as its keeper holds it: how it was dealt, what the player chose
// before the first turn, and its events in order.
struct KeptGame {
  Dealing dealing;
  int level = 1;           // 1 to 8
  std::string colours;     // the colour pair chosen at the colour menu, e.g. "0B"
  std::int64_t began = 0;  // when its level was chosen: seconds since 1970 UTC
  bool utf8 = false;       // typed text measured as UTF-8, else as bytes
  std::vector<GameEvent> events;

  bool operator==(const KeptGame&) const = default;
};

// Keeps the game in progress so that a game cut short (a closed window, a
// signal, a crash) can be resumed at the next start.  The loop asks it once
// for a game to resume, then tells it each game's deal and events, and
// when each is over for good.
class GameKeeper {
 public:
  virtual ~GameKeeper() = default;
  // Once, at the start: the game cut short, or none.
  virtual std::optional<KeptGame> kept_game() = 0;
  // The game kept_game gave cannot be played again (`why`, in Italian): it
  // is set aside, and the player told.
  virtual void refuse(const std::string& why) = 0;
  // A game was dealt and its level chosen (`game` with no events yet), or
  // the kept game is played on.
  virtual void began(const KeptGame& game) = 0;
  // An event of the game in progress, before the game acts on it.
  virtual void event(const GameEvent& event) = 0;
  // The game is over for good: its result or its giving up recorded.
  virtual void ended() = 0;
  // Whether the game in progress is on disk as of its last event, so that
  // it resumes at the next start.
  virtual bool keeping() const = 0;
  // What the player is to be told since the last call, one line each.
  virtual std::vector<std::string> notices() = 0;
};

}  // namespace spiraletto
