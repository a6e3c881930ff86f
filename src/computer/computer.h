// The computer player: the candidate search and the choice and booking of its
// move, with the level limits and the calibration.
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "game/board.h"
#include "game/game_state.h"
#include "game/random.h"

namespace spiraletto {

// ---- Candidate search ------------------------------------------------------

inline constexpr int kDrawsPerLetter = 50;
inline constexpr double kInitialNearestDistance = 100.0;  // beyond any hop on the Board
inline constexpr int kFirstBalanceLevel = 5;
inline constexpr int kPositionBonusLimit = 5;

// One valued placement of a Dictionary word, offered to the move selection.
struct Candidate {
  std::string_view word;         // a Dictionary entry: it lives as long as the program
  PositionList positions;        // one per letter, in word order
  int value = 0;                 // candidate value, compensation included
  int compensation = 0;          // 0, 2 or 5
  int position_bonus_count = 0;  // level 8 only
};

// A non-owning reference to whatever receives the Candidates of a search; the
// callable must outlive the search.  Cheaper than std::function and never
// allocates.
class CandidateOffer {
 public:
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, CandidateOffer> &&
           std::invocable<std::remove_reference_t<F>&, const Candidate&>)
      CandidateOffer(F&& f)  // NOLINT: implicit on purpose, a lambda converts at the call
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* target, const Candidate& c) {
          (*static_cast<std::remove_reference_t<F>*>(target))(c);
        }) {}

  void operator()(const Candidate& c) const { call_(target_, c); }

 private:
  void* target_;
  void (*call_)(void*, const Candidate&);
};

// The whole search of one computer turn.  Outside the end game (more than 10
// letters left): `search_words` random Dictionary draws, each word that passes
// the length, balance and used-word filters placed `placement_tries` times by
// place_nearest.  In the end game: every entry in table order, length and
// used-word filters, first-fit placement.  Every valued placement (at level 8
// those with at most five bonus Positions) goes to `offer`, in the order
// found.  Reads the Board, the inventory and the GameState; changes none.
// Draws from `rng` exactly as the rules say and nothing more.
void search_candidates(const GameState& game, const Board& board, const LetterInventory& inventory,
                       Random& rng, CandidateOffer offer);

// True when the word may be examined: always, unless the level is 5 or higher
// and the computer is behind (total below the player's less this turn's move
// points); then a word whose majority (vowels or consonants) is opposite to
// the Board's majority fails.
bool passes_balance_filter(std::string_view word, const GameState& game);

// True when either side has played the word: the player's entries of turns 1
// to the current one, the computer's of turns 1 to the previous one.
bool is_word_used(std::string_view word, const GameState& game);

// The random nearest-neighbour placement over entries 0..letters_left-1 of the
// inventory: up to 50 draws for the first letter (stopping at its first
// match), exactly 50 for every later one (the nearest untaken match wins;
// an entry once chosen stays taken for the attempt).  nullopt when a letter
// found no cell.  REQUIRES: letters_left > 0, word not empty.
std::optional<PositionList> place_nearest(std::string_view word, const LetterInventory& inventory,
                                          int letters_left, Random& rng);

// The first-fit placement: each letter takes the lowest-numbered cell that
// holds it and is not used by an earlier letter.  nullopt when one finds none.
std::optional<PositionList> place_first_fit(std::string_view word, const Board& board);

// ---- Move selection --------------------------------------------------------

inline constexpr int kComputerLengthLimit = 8;  // levels 1 to 3
inline constexpr int kLastLengthLimitedLevel = 3;

// The computer's current choice during one turn; nothing while move_points is 0.
struct CurrentChoice {
  std::string_view word;
  PositionList positions;
  int move_points = 0;  // candidate value less its compensation
  int compensation = 0;
  int position_bonus_count = 0;
};

// Makes `candidate` the current choice unless its value is above the score
// cap, the level is 1 to 3 and it has more than 8 letters, or its value is not
// above the current choice's move points (compensation NOT included there, by
// design: a compensated choice can be replaced by a slightly lower value).
// Gives whether it was taken.
bool offer_candidate(CurrentChoice& choice, const Candidate& candidate, const GameState& game);

// The upper-case letters A to Z in the entries of turns 1 to `turn_counter`.
int count_letters_played(const WordHistory& history, int turn_counter);

// Sets the score cap for the computer's next turn from the letters played so
// far, the level's calibration target and the snapshot of turn 5 (taken here
// when the turn counter is 5); 10000 before turn 5, in the end game, outside
// levels 4 to 7 or with the calibration off.
void calibrate_score_cap(GameState& game);

// The computer's whole turn, right after the player's move was committed:
// search, decide, book (Board, inventory, history, totals), work out the next
// turn's score cap and raise the turn counter.  When both sides have passed,
// nothing changes.
void computer_turn(GameState& game, Board& board, LetterInventory& inventory, Random& rng);

}  // namespace spiraletto
