// A hand-made Board and GameState for the player's turn, and a scripted
// console that plays the answers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "game/board.h"
#include "game/game_state.h"
#include "player/player.h"

namespace spiraletto::testing {

class TurnFixture {
 public:
  explicit TurnFixture(int level = 5) : game_(new_game_state(level)) { board_.cells.fill(' '); }

  // Puts the letters of `word` (upper case: in play; lower case: the
  // computer's marks) at the Positions, one per letter.
  void place(std::string_view word, std::initializer_list<Position> positions) {
    auto p = positions.begin();
    for (const char letter : word) board_.cells[static_cast<std::size_t>(*p++)] = letter;
    recount();
  }

  // The counts a game screen would make, and the inventory of the Board.
  void recount() {
    int entries = 0;
    for (Position p = 0; p < kBoardCells; ++p) {
      const char cell = board_.cells[static_cast<std::size_t>(p)];
      if (!is_upper_letter(cell)) continue;
      inventory_.letters[static_cast<std::size_t>(entries)] = cell;
      inventory_.positions[static_cast<std::size_t>(entries)] = p;
      ++entries;
    }
    game_.letters_left = entries;
    game_.letters_on_board = entries;
    game_.board_vowels = count_board_vowels(board_);
    game_.board_consonants = entries - game_.board_vowels;
  }

  // The computer's last word, shown in lower case at its Positions.
  void computer_played(std::string_view word, std::initializer_list<Position> positions) {
    std::string marks(word);
    for (char& c : marks) c = static_cast<char>(c - 'A' + 'a');
    place(marks, positions);
    game_.computer.last_move = std::string(word);
    game_.computer_word_positions = {};
    for (const Position p : positions) game_.computer_word_positions.push_back(p);
  }

  void answer(std::string line) { console_.answer(std::move(line)); }
  // How the turns judge words that the game's Dictionary does not know.
  void set_rules(WordRules rules) { rules_ = rules; }

  // One player's turn on the answers given; the transcript is what it wrote.
  PlayerTurnResult turn() {
    const std::size_t start = console_.transcript().size();
    const PlayerTurnResult result = player_turn(console_, game_, board_, inventory_, rules_);
    written_ = console_.transcript().substr(start);
    return result;
  }

  // What the last turn wrote after its prompt.
  std::string after_prompt() const {
    constexpr std::string_view kPrompt = "\n QUALE PAROLA VUOI INSERIRE? ";
    return written_.substr(0, kPrompt.size()) == kPrompt ? written_.substr(kPrompt.size())
                                                         : written_;
  }

  char cell(Position p) const { return board_.cells[static_cast<std::size_t>(p)]; }

  GameState& game() { return game_; }
  Board& board() { return board_; }
  LetterInventory& inventory() { return inventory_; }
  ScriptedConsole& console() { return console_; }

 private:
  GameState game_;
  Board board_;
  LetterInventory inventory_;
  ScriptedConsole console_;
  WordRules rules_;
  std::string written_;
};

inline constexpr std::string_view kPauseEnd = "\n Premi un tasto per continuare...\n";

// The word and position errors that several tests expect.
inline constexpr std::string_view kLowerCase =
    "\n ERRORE! LA PAROLA INSERITA CONTIENE LETTERE MINUSCOLE, RIPETI!";
inline constexpr std::string_view kLength =
    "\n ERRORE! LA PAROLA INSERITA DEVE ESSERE LUNGA MIN. 2 E MAX. 10 CARATTERI, RIPETI!";
inline constexpr std::string_view kBadNumber =
    "\n ERRORE NEL NUMERO DI POSIZIONE DI ALMENO UNA LETTERA, RIPETI!";

}  // namespace spiraletto::testing
