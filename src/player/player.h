// The player's turn: the prompt, the choices, the Dictionary lookup and the
// position line, around the rules of a move (player/move.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/console.h"
#include "game/board.h"
#include "game/dealing.h"
#include "game/game_state.h"
#include "player/move.h"
#include "words/italian_dictionary.h"
#include "words/words.h"

namespace spiraletto {

enum class PlayerTurnResult { Quit, NewGame, Repeat, Committed, GameOver };

// The prompt of every turn.
inline constexpr std::string_view kWordPrompt = "\n QUALE PAROLA VUOI INSERIRE? ";

// Why the game ends at a move after five passes, under that move's prompt.
inline constexpr std::string_view kFivePasses =
    "\n IL GIOCATORE NON PUO' CHIEDERE PIU' DI 5 PASSI!";

// Why the game ends when both sides passed: said at the player's pass that
// follows the computer's, and under the screen after the computer's pass
// that follows the player's.
inline constexpr std::string_view kBothPassed =
    "\n\n FINE PARTITA, ENTRAMBI I GIOCATORI HANNO CHIESTO PASSO!";

// How the player's words are judged beyond the game's Dictionary.
struct WordRules {
  // Words that count only: a word that neither the game's Dictionary nor
  // the lexicon of singular nouns holds is refused with its reason, and a
  // word that either holds is played without the question.
  bool strict = false;
  // The Italian dictionary to ask for the reason a word does not count;
  // null: none.
  ItalianDictionary* italian = nullptr;
};

// What a game played once allows at the prompt.
struct TurnRules {
  // The board of the day's game, which a player plays once: calibration
  // ("t") is refused with one line, so that the results of a day compare,
  // and on a console that shows extras "u" and "nuovo" ask before they give
  // the game up.
  bool once_only = false;
  // Told every event of the turn right before the game acts on it, so that
  // what keeps the game has it first; empty: no one is told.
  std::function<void(const GameEvent&)> before_acting;
};

// One prompt and its reaction.  Quit: "\n" has been written and the program
// ends.  NewGame: the game is abandoned.  Repeat: the screen is drawn again
// (after a choice, an empty line or a rejected word; a rejection's message,
// "\n " and a pause have been written).  Committed: a word or pass was
// committed (the player's last move, the computer's marks cleared, the
// thinking message, the WordHistory slot) and the computer's turn follows.
// GameOver: a move typed after five passes; its message has been written.
// Reads the counts of the last game screen (letters, vowels, consonants).
// A word that the game's Dictionary does not know is judged by `rules`: on a
// console that shows extras the Italian dictionary's verdict stands before
// the question; under strict rules there is no question.  `turn` says what
// a game played once allows; a question declined gives Repeat.
PlayerTurnResult player_turn(Console& console, GameState& game, Board& board,
                             LetterInventory& inventory, const WordRules& rules = {},
                             const TurnRules& turn = {});

// The line that the question follows on a console that shows extras: the
// judgement of the word (a noun of the lexicon, a plural, a form of a verb,
// a word the lists lack, ...), and, the first time only, that the Italian
// dictionary is not installed when its reason was needed.  `shown` is the
// word as the game repeats it, named with an accent left off to read it.
std::string verdict_line(const WordJudgement& judgement, ItalianDictionary* italian,
                         std::string_view shown = {});

// The line that refuses, under strict rules, a word that does not count,
// with the reason from the same judgement; `shown` is the word as the game
// repeats it.
std::string strict_refusal_line(const WordJudgement& judgement, std::string_view shown);

// The line that opens a strict game when only the game's Dictionary counts
// (no Italian dictionary); nullopt when the Italian dictionary is there.
std::optional<std::string> strict_without_italian_line(const ItalianDictionary* italian);

// Shows `word` over the input columns, reads the position line and checks it,
// measuring and showing the word as the console's typed_text() says.
// `pointer`, when given, answers for the Board while the line is typed.
// On a rejection its message has been written and nullopt is given; nothing
// changes before acceptance.
std::optional<AcceptedPositions> read_positions(Console& console, std::string_view word,
                                                const Board& board, int level,
                                                const BoardPointer* pointer = nullptr);

}  // namespace spiraletto
