#include "game/game_screen.h"

#include <string>

namespace spiraletto {

namespace {

constexpr int kDictionaryBonus = 50;
constexpr int kZigzagScreenTurn = 9;  // the screen right after the zigzag bonus

constexpr int kCellColumns = 6;

int digits_of(Position p) { return p < 10 ? 1 : p < 100 ? 2 : 3; }

// One six-character cell: a letter in play shows its Position after it, a
// letter of the computer's last word as many X as the Position has digits.
void append_cell(std::string& out, char cell, Position p) {
  const int digits = digits_of(p);
  if (is_upper_letter(cell)) {
    const std::string number = std::to_string(p);
    out += cell;
    out += ' ';
    out += std::string(static_cast<std::size_t>(digits) - number.size(), ' ');
    out += number;
  } else if (cell >= 'a' && cell <= 'z') {
    out += cell;
    out += ' ';
    out += std::string(static_cast<std::size_t>(digits), 'X');
  } else {
    out += "      ";
    return;
  }
  out += std::string(static_cast<std::size_t>(4 - digits), ' ');
}

void append_board(std::string& out, const Board& board) {
  for (int row = 0; row < kBoardSide; ++row) {
    out += ' ';
    for (int column = 0; column < kBoardSide; ++column) {
      const Position p = row * kBoardSide + column;
      append_cell(out, board.cells[static_cast<std::size_t>(p)], p);
    }
    out += '\n';
  }
}

void append_score_line(std::string& out, const GameState& game, int letters_on_board,
                       const TypedText& form, bool strict_shown) {
  const bool bonus_cells = game.level == kLevelCount;
  out += " PUNTEGGI: " + as_repeated(game.player.last_move, form) + " (" +
         std::to_string(game.player.move_points) + ") ";
  if (bonus_cells) out += "(+" + std::to_string(game.player.position_bonus_count) + " BONUS) ";
  out += as_repeated(game.computer.last_move, form) + " (" +
         std::to_string(game.computer.move_points) + ")";
  if (bonus_cells) out += " (+" + std::to_string(game.computer.position_bonus_count) + " BONUS) ";
  out += " GIOCATORE> " + std::to_string(game.player.total);
  out += "  COMPUTER> " + std::to_string(game.computer.total);
  out += " LIVELLO: (" + std::string(game.level_record().name) + ")";
  out += game.calibration ? "@" : "st";
  if (strict_shown) out += " RIGOROSO";
  out += " >LETTERE NEL TABELLONE: " + std::to_string(letters_on_board);
}

// Slots 0 to T - 1, T the turn counter, each followed by a blank.  The moves
// are shown as the console repeats typed text: a move is only ever made of
// Board letters, but what the screen shows must never act on the terminal.
void append_history(std::string& out, const WordHistory& history, int turn_counter,
                    const TypedText& form) {
  for (int slot = 0; slot < turn_counter && slot < kHistorySlots; ++slot) {
    out += as_repeated(slot_text(history[static_cast<std::size_t>(slot)]), form);
    out += ' ';
  }
}

void append_announcements(std::string& out, const GameState& game) {
  if (game.turn_counter == kZigzagScreenTurn) {
    if (game.player.zigzag_bonus > 0) {
      out += " --> il Giocatore vince un Bonus Zigzag di " +
             std::to_string(game.player.zigzag_bonus) + " pt";
    } else if (game.computer.zigzag_bonus > 0) {
      out += " --> il Computer vince un Bonus Zigzag di " +
             std::to_string(game.computer.zigzag_bonus) + " pt";
    } else {
      out += " --> PAREGGIO! I giocatori non ricevono il Bonus Zigzag.";
    }
    return;
  }
  if (game.computer.dictionary_bonus == kDictionaryBonus) {
    out += " --> il Computer riceve il Bonus Dizionario!";
  }
  if (game.player.dictionary_bonus == kDictionaryBonus) {
    out += " --> il Giocatore riceve il Bonus Dizionario!";
  }
}

}  // namespace

ScreenMark board_cell_stretch(Position p) {
  ScreenMark stretch;
  stretch.at = {kBoardFirstLine + row_of(p), 1 + kCellColumns * column_of(p)};
  stretch.width = 2 + digits_of(p);
  return stretch;
}

std::optional<Position> board_cell_at(ScreenSpot spot) {
  const int row = spot.line - kBoardFirstLine;
  if (row < 0 || row >= kBoardSide || spot.column < 1) return std::nullopt;
  const int column = (spot.column - 1) / kCellColumns;
  if (column >= kBoardSide) return std::nullopt;
  const Position p = row * kBoardSide + column;
  if ((spot.column - 1) % kCellColumns >= 2 + digits_of(p)) return std::nullopt;
  return p;
}

void draw_game_screen(Console& console, GameState& game, const Board& board, bool strict,
                      std::string_view under_scores) {
  take_screen_counts(game, board);

  std::string out;
  out.reserve(6000);
  out += std::string(70, ' ') + "SPIRALETTO\n\n";
  append_board(out, board);
  out += '\n';
  const TypedText form = console.typed_text();
  append_score_line(out, game, game.letters_on_board, form, strict && console.shows_extras());
  if (!under_scores.empty() && console.shows_extras()) {
    out += "\n ";
    out += under_scores;
  }
  out += "\n PAROLE DEL GIOCATORE: ";
  append_history(out, game.player.history, game.turn_counter, form);
  out += "\n PAROLE DEL COMPUTER: ";
  append_history(out, game.computer.history, game.turn_counter, form);
  out += "\n [n. Vocali nel tabellone: " + std::to_string(game.board_vowels) +
         "] [n. Consonanti nel tabellone: " + std::to_string(game.board_consonants) + "]";
  if (game.level == kLevelCount) {
    out += " [n. Bonus rimasti: " + std::to_string(count_bonus_cells(board)) + "]";
  }
  append_announcements(out, game);
  out += "\n\n TURNO DI GIOCO: " + std::to_string(game.screen_turn()) +
         " >Inserire IN MAIUSCOLE ogni parola del gioco!!! " +
         ">Solo una C maiuscola per cancellare la parola del computer dal tabellone.";
  out +=
      "\n Altrimenti UNA SCELTA IN MINUSCOLE: t, passo, aiuto, nuovo, u (t=TARATURA, "
      "u=USCITA)";
  out += "  [n. Zigzag del Giocatore: " + std::to_string(game.player.zigzag_count) + "]";
  out += "  [n. Zigzag del Computer: " + std::to_string(game.computer.zigzag_count) + "]";

  console.clear_screen();
  console.write(out);
}

}  // namespace spiraletto
