/*
 * Turns a GameState and its Board into the text of the game screen and hands it to the Console.
 * draw_game_screen is the entry: it refreshes the counts kept in the game, then builds the wide
 * layout by appending to one string. Where the console shows extras it also builds a compact
 * layout, a letter grid with rulers and a text panel beside it. Both layouts go out in one
 * BoardScreen, with the grid geometry that ties screen spots to Positions. Everything else here is
 * a helper that only reads the game, so the counts must be taken before the helpers run.
 */
#include "game/game_screen.h"

#include <string>
#include <vector>

namespace spiraletto {

namespace {

// Compared for equality when announcing, so a side's dictionary bonus of any other amount prints
// nothing.
constexpr int kDictionaryBonus = 50;
constexpr int kZigzagScreenTurn = 9;  // the screen right after the zigzag bonus

// Holds for Board Positions, 0 to 624: 0 counts as one digit, and nothing above three digits is
// expected.
int digits_of(Position p) { return p < 10 ? 1 : p < 100 ? 2 : 3; }

// One six-character cell: a letter in play shows its Position after it, a
// letter of the computer's last word as many X as the Position has digits.
void append_cell(std::string& out, char cell, Position p) {
  // The cell stays six columns wide: letter, blank, digits, then 4 - digits blanks. Position 7
  // gives 1 + 1 + 1 + 3 and Position 624 gives 1 + 1 + 3 + 1.
  const int digits = digits_of(p);
  if (is_upper_letter(cell)) {
    const std::string number = std::to_string(p);
    out += cell;
    out += ' ';
    // For Positions 0 to 624 both lengths agree and this adds nothing. The subtraction is
    // unsigned, so `digits` must not be smaller than the number's length.
    out += std::string(static_cast<std::size_t>(digits) - number.size(), ' ');
    out += number;
  } else if (cell >= 'a' && cell <= 'z') {
    out += cell;
    out += ' ';
    out += std::string(static_cast<std::size_t>(digits), 'X');
  } else {
    // Already the full six columns, hence the return before the closing padding.
    out += "      ";
    return;
  }
  out += std::string(static_cast<std::size_t>(4 - digits), ' ');
}

// A row is one leading blank plus 25 cells of six characters, 151 columns in all. The
// mouse-to-cell mapping depends on this spacing through kFullBoardGrid.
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
  // Position bonuses are shown only at the highest level, the one whose number equals kLevelCount.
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
  // The second bound keeps the index inside the history when the turn counter has passed the
  // number of slots.
  for (int slot = 0; slot < turn_counter && slot < kHistorySlots; ++slot) {
    out += as_repeated(slot_text(history[static_cast<std::size_t>(slot)]), form);
    out += ' ';
  }
}

// On the zigzag turn only the zigzag result is announced and the early return leaves out the
// dictionary bonuses. A draw is the case where neither side holds a positive zigzag bonus. On
// other turns both dictionary lines may appear, the computer's first.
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

// ---- the compact screen: a letter a cell, rulers to read Positions by ----

constexpr int kCompactCellColumns = 2;
constexpr int kCompactBoardColumn = 4;  // after the row's first Position
constexpr int kRulerLines = 2;
// 4 + 2 * 25 + 1 = 55: the grid ends at column 53 and one blank column separates it from the
// panel.
constexpr int kPanelColumn = kCompactBoardColumn + kCompactCellColumns * kBoardSide + 1;
constexpr int kPanelWidth = kCompactScreenColumns - kPanelColumn - 1;
// 2 + 25 = 27 lines, which is also the height the panel has to fit in.
constexpr int kCompactPinnedLines = kRulerLines + kBoardSide;

// Columns a text takes: one for each character of UTF-8.
int width_of(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped, so a two-byte accented letter
  // counts as one column.
  int width = 0;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++width;
  }
  return width;
}

// Cuts trailing blanks only. The result points into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` in lines of at most `width` columns, broken at blanks (a word
// longer than a line stands alone on one).
std::vector<std::string> wrapped(std::string_view text, int width) {
  // Words are gathered greedily. Empty words are skipped, so leading blanks vanish and runs of
  // blanks shrink to one; blank text gives no lines at all.
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // The + 1 is the blank that would join the word to the line. With an empty line the test is
    // skipped, so an overlong word is placed uncut instead of pushing out an empty line.
    if (!line.empty() && width_of(line) + 1 + width_of(word) > width) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is cleared before being used again.
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The two rulers over the grid: the number of each column at its letter,
// even columns on the first line and odd ones on the second, so that every
// number is read whole.
std::string ruler(int parity) {
  // Column 10 starts at 4 + 2 * 10 = 24 and column 12 at 28, so two-digit numbers on one ruler
  // keep two blanks between them. On a single ruler 10, 11 and 12 would run together. The resize
  // therefore only ever pads.
  std::string line(static_cast<std::size_t>(kCompactBoardColumn), ' ');
  for (int column = parity; column < kBoardSide; column += 2) {
    const int at = kCompactBoardColumn + kCompactCellColumns * column;
    line.resize(static_cast<std::size_t>(at), ' ');
    line += std::to_string(column);
  }
  return line;
}

// A Board row: its first Position, then each cell's letter (a dot for a
// blank cell, so that the columns can be followed by eye).
std::string compact_row(const Board& board, int row) {
  // Right-aligned in three columns plus a blank, which puts the first letter at
  // kCompactBoardColumn. Row 3 starts with " 75 "; adding the ruler's 12 gives Position 87.
  std::string first = std::to_string(row * kBoardSide);
  std::string line(3 - first.size(), ' ');
  line += first + ' ';
  for (int column = 0; column < kBoardSide; ++column) {
    const char cell = board.cells[static_cast<std::size_t>(row * kBoardSide + column)];
    // Letters of the computer's last word stay in lower case here, which is what tells them from
    // letters in play.
    line += cell == ' ' ? '.' : cell;
    line += ' ';
  }
  return line;
}

// The words of one side, newest last, packed into at most `lines` lines of
// the panel; the oldest give way where they do not fit.
std::vector<std::string> packed_words(const WordHistory& history, int turn_counter, int lines,
                                      const TypedText& form) {
  std::vector<std::string> words;
  for (int slot = 0; slot < turn_counter && slot < kHistorySlots; ++slot) {
    const std::string_view text = trimmed(slot_text(history[static_cast<std::size_t>(slot)]));
    if (!text.empty()) words.push_back(" " + as_repeated(text, form));
  }
  // Repacks from scratch, leaving out one more of the oldest words each time, until the result
  // fits. The last try drops every word and leaves just the " ..." that marks omitted words.
  for (std::size_t dropped = 0; dropped <= words.size(); ++dropped) {
    std::vector<std::string> packed;
    std::string line = dropped > 0 ? " ..." : "";
    for (std::size_t i = dropped; i < words.size(); ++i) {
      if (!line.empty() && width_of(line) + width_of(words[i]) > kPanelWidth) {
        packed.push_back(std::move(line));
        line.clear();
      }
      line += words[i];
    }
    if (!line.empty()) packed.push_back(std::move(line));
    if (static_cast<int>(packed.size()) <= lines) return packed;
  }
  // Reached when there is no room even for the dots, that is, when `lines` is zero or negative.
  return {};
}

std::string last_move_line(const SideState& side, bool bonus_cells, const TypedText& form) {
  std::string line =
      "  " + as_repeated(side.last_move, form) + " (" + std::to_string(side.move_points) + ")";
  if (bonus_cells) line += " (+" + std::to_string(side.position_bonus_count) + " BONUS)";
  return line;
}

std::vector<std::string> compact_panel(const GameState& game, const Board& board,
                                       const TypedText& form, bool strict_shown,
                                       std::string_view under_scores) {
  const bool bonus_cells = game.level == kLevelCount;
  std::vector<std::string> panel;
  panel.push_back("SPIRALETTO   TURNO: " + std::to_string(game.screen_turn()));
  std::string level = std::string(game.level_record().name) + (game.calibration ? " @" : " st");
  if (strict_shown) level += " RIGOROSO";
  // The label takes 9 columns and is left out when the level text would no longer fit beside it.
  panel.push_back((width_of(level) + 9 <= kPanelWidth ? "LIVELLO: " : "") + level);
  panel.push_back("GIOCATORE> " + std::to_string(game.player.total));
  panel.push_back(last_move_line(game.player, bonus_cells, form));
  panel.push_back("COMPUTER> " + std::to_string(game.computer.total));
  panel.push_back(last_move_line(game.computer, bonus_cells, form));
  for (std::string& line : wrapped(under_scores, kPanelWidth)) {
    panel.push_back(std::move(line));
  }
  std::string letters = "LETTERE: " + std::to_string(game.letters_on_board);
  if (bonus_cells) letters += "  BONUS: " + std::to_string(count_bonus_cells(board));
  panel.push_back(letters);
  panel.push_back("VOCALI: " + std::to_string(game.board_vowels) +
                  "  CONS.: " + std::to_string(game.board_consonants));
  panel.push_back("ZIGZAG G: " + std::to_string(game.player.zigzag_count) +
                  "  C: " + std::to_string(game.computer.zigzag_count));
  std::string announcements;
  append_announcements(announcements, game);
  for (std::string& line : wrapped(announcements, kPanelWidth)) panel.push_back(std::move(line));

  const std::vector<std::string> closing = {"POSIZIONE=RIGA+COLONNA",
                                            "PAROLA IN MAIUSCOLE, o:", "C cancella il computer",
                                            "t passo aiuto nuovo u"};
  // What remains of the 27 lines after the panel so far, the closing lines and the two headings.
  // With no wrapped text above, that is 27 - 9 - 4 - 2 = 12. The sum is cast to int first so that
  // a crowded panel gives a negative number, not a huge unsigned one.
  const int words_lines = kCompactPinnedLines - static_cast<int>(panel.size() + closing.size()) - 2;
  // The player's words get half, rounded up; lines they leave unused pass to the computer. Of 12
  // lines the player may take 6, and if 2 suffice the computer gets 10.
  const int player_lines = (words_lines + 1) / 2;
  panel.emplace_back("PAROLE DEL GIOCATORE:");
  const std::vector<std::string> player =
      packed_words(game.player.history, game.turn_counter, player_lines, form);
  panel.insert(panel.end(), player.begin(), player.end());
  panel.emplace_back("PAROLE DEL COMPUTER:");
  const std::vector<std::string> computer =
      packed_words(game.computer.history, game.turn_counter,
                   words_lines - static_cast<int>(player.size()), form);
  panel.insert(panel.end(), computer.begin(), computer.end());
  // A blank line sets off the closing help only when a line is to spare.
  if (static_cast<int>(panel.size() + closing.size()) < kCompactPinnedLines) panel.emplace_back();
  panel.insert(panel.end(), closing.begin(), closing.end());
  return panel;
}

BoardView compact_view(const GameState& game, const Board& board, const TypedText& form,
                       bool strict_shown, std::string_view under_scores) {
  const std::vector<std::string> panel =
      compact_panel(game, board, form, strict_shown, under_scores);
  BoardView view;
  // Must describe where ruler and compact_row really put the letters: below two ruler lines, from
  // column 4, two columns a cell.
  view.grid = {kRulerLines, kCompactBoardColumn, kCompactCellColumns, false};
  view.columns = kCompactScreenColumns;
  view.rows = kCompactScreenRows;
  view.pinned_lines = kCompactPinnedLines;
  view.text.reserve(2600);
  // Exactly the pinned lines are written, so panel entries past the 27th would not appear;
  // compact_panel sizes the word lists to this height.
  for (int line = 0; line < kCompactPinnedLines; ++line) {
    std::string text = line < kRulerLines ? ruler(line) : compact_row(board, line - kRulerLines);
    if (static_cast<std::size_t>(line) < panel.size() &&
        !panel[static_cast<std::size_t>(line)].empty()) {
      // Rulers and rows are plain ASCII of at most 54 characters, so this pads to the panel column
      // without cutting, and bytes equal columns.
      text.resize(static_cast<std::size_t>(kPanelColumn), ' ');
      text += panel[static_cast<std::size_t>(line)];
    }
    // Written before each line but the first, so the text does not end in a newline.
    if (line > 0) view.text += '\n';
    view.text += trimmed(text);
  }
  return view;
}

}  // namespace

// This and board_cell_at use the full layout's grid, so their answers do not apply to the compact
// layout.
ScreenMark board_cell_stretch(Position p) { return grid_cell_stretch(kFullBoardGrid, p); }

std::optional<Position> board_cell_at(ScreenSpot spot) {
  return grid_cell_at(kFullBoardGrid, spot);
}

void draw_game_screen(Console& console, GameState& game, const Board& board, bool strict,
                      std::string_view under_scores) {
  // Has to come first: the score line, the vowel and consonant line and the compact panel read
  // their counts from `game`, not from the Board.
  take_screen_counts(game, board);

  std::string out;
  out.reserve(6000);
  // The title and the blank line under it put the Board's first row on the third screen line.
  // Changing the lines above the Board means changing kFullBoardGrid as well.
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

  BoardScreen screen;
  screen.full.text = std::move(out);
  screen.full.grid = kFullBoardGrid;
  screen.full.columns = kFullScreenColumns;
  screen.full.rows = kFullScreenRows;
  // Without extras the compact view stays default-constructed, and only the full one carries text.
  if (console.shows_extras()) {
    screen.compact =
        compact_view(game, board, form, strict && console.shows_extras(), under_scores);
  }
  // Both layouts are finished by now, so nothing is left to compute between clearing the screen
  // and writing it.
  console.clear_screen();
  console.write_board_screen(screen);
}

}  // namespace spiraletto
