#include "player/pointing.h"

#include <algorithm>
#include <optional>

#include "game/game_screen.h"
#include "player/move.h"
#include "scoring/scoring.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// The letter in play on cell `p`; nullopt for an empty cell or a mark of
// the computer's.
std::optional<char> letter_on(const Board& board, Position p) {
  const char cell = board.cells[static_cast<std::size_t>(p)];
  if (!is_upper_letter(cell)) return std::nullopt;
  return cell;
}

bool holds(const Board& board, Position p, std::string_view letter) {
  const std::optional<char> on = letter_on(board, p);
  return on && letter.size() == 1 && letter[0] == *on;
}

ScreenMark mark_of(Position p, MarkKind kind) {
  ScreenMark mark = board_cell_stretch(p);
  mark.kind = kind;
  return mark;
}

// A token that names a cell: one to three digits, below 625.
std::optional<Position> named_cell(std::string_view token) {
  if (token.empty() || token.size() > 3) return std::nullopt;
  Position p = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    p = p * 10 + (c - '0');
  }
  if (p >= kBoardCells) return std::nullopt;
  return p;
}

// How many Positions the line holds whole: a last token still being typed
// (no blank after it) is not one yet.
std::size_t placed_count(std::string_view line) {
  const std::size_t tokens = split_position_line(line).size();
  return tokens > 0 && line.back() != ' ' ? tokens - 1 : tokens;
}

// The text that adds Position `p` to the end of `line`: a blank first where
// the line's last token would otherwise run on, and one after.
std::string appended(std::string_view line, Position p) {
  std::string text = !line.empty() && line.back() != ' ' ? " " : "";
  return text + std::to_string(p) + " ";
}

}  // namespace

std::vector<ScreenMark> WordPointer::marks(std::string_view line) const {
  std::vector<ScreenMark> marks;
  std::string wanted;
  // An accented capital is its plain letter, as the word check reads it.
  const std::optional<std::string> plain =
      encoding_ == TextEncoding::Utf8 ? read_accented_capitals(line) : std::nullopt;
  if (plain) line = *plain;
  for (const std::string_view c : characters_of(line, encoding_)) {
    if (c.size() == 1 && is_upper_letter(c[0])) wanted += c[0];
  }
  if (wanted.empty()) return marks;
  for (Position p = 0; p < kBoardCells; ++p) {
    const std::optional<char> on = letter_on(board_, p);
    if (on && wanted.find(*on) != std::string::npos) marks.push_back(mark_of(p, MarkKind::Next));
  }
  return marks;
}

std::optional<std::string> WordPointer::click(std::string_view /*line*/, ScreenSpot spot) const {
  const std::optional<Position> p = board_cell_at(spot);
  if (!p) return std::nullopt;
  const std::optional<char> on = letter_on(board_, *p);
  if (!on) return std::nullopt;
  return std::string(1, *on);
}

PositionPointer::PositionPointer(const GameState& game, const Board& board, std::string_view word,
                                 TextEncoding encoding)
    : game_(game), board_(board), word_(word), encoding_(encoding) {
  letters_ = characters_of(word_, encoding_);
}

std::vector<Position> PositionPointer::cells_for(std::size_t next, std::string_view line) const {
  std::vector<Position> cells;
  if (next >= letters_.size()) return cells;
  std::vector<Position> named;
  for (const std::string_view token : split_position_line(line)) {
    if (const std::optional<Position> p = named_cell(token)) named.push_back(*p);
  }
  for (Position p = 0; p < kBoardCells; ++p) {
    if (holds(board_, p, letters_[next]) &&
        std::find(named.begin(), named.end(), p) == named.end()) {
      cells.push_back(p);
    }
  }
  return cells;
}

std::vector<ScreenMark> PositionPointer::marks(std::string_view line) const {
  std::vector<ScreenMark> marks;
  for (const std::string_view token : split_position_line(line)) {
    const std::optional<Position> p = named_cell(token);
    if (p && letter_on(board_, *p)) marks.push_back(mark_of(*p, MarkKind::Named));
  }
  for (const Position p : cells_for(placed_count(line), line)) {
    marks.push_back(mark_of(p, MarkKind::Next));
  }
  return marks;
}

std::optional<std::string> PositionPointer::click(std::string_view line, ScreenSpot spot) const {
  const std::optional<Position> p = board_cell_at(spot);
  if (!p) return std::nullopt;
  // The click ends a Position being typed: the blank it adds comes first.
  const std::vector<Position> cells = cells_for(split_position_line(line).size(), line);
  if (std::find(cells.begin(), cells.end(), *p) == cells.end()) return std::nullopt;
  return appended(line, *p);
}

// Nearest first, by the distance that scores the move, from the last
// Position on the line; with none before it, in reading order.
std::vector<std::string> PositionPointer::tab_lines(std::string_view line) const {
  const std::vector<std::string_view> tokens = split_position_line(line);
  const std::size_t placed = placed_count(line);
  // A Position still being typed is replaced, not run on.
  const std::string_view kept =
      placed < tokens.size()
          ? line.substr(0, static_cast<std::size_t>(tokens.back().data() - line.data()))
          : line;
  std::vector<Position> cells = cells_for(placed, kept);
  const std::optional<Position> from =
      placed > 0 ? named_cell(tokens[placed - 1]) : std::optional<Position>{};
  if (from) {
    std::stable_sort(cells.begin(), cells.end(), [&](Position a, Position b) {
      return hop_distance(*from, a) < hop_distance(*from, b);
    });
  }
  std::vector<std::string> lines;
  lines.reserve(cells.size());
  for (const Position p : cells) lines.push_back(std::string(kept) + appended(kept, p));
  return lines;
}

std::string PositionPointer::preview(std::string_view line) const {
  return position_preview(game_, board_, word_, line, encoding_);
}

// The clicks of the word prompt that spelt the word from its first letter:
// each the letter at its place in the word, on a cell holding it.
std::string PositionPointer::prefill(std::span<const PointedClick> earlier) const {
  std::string line;
  std::vector<Position> used;
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    std::optional<Position> found;
    for (const PointedClick& click : earlier) {
      const std::optional<Position> p = board_cell_at(click.spot);
      if (click.at_character == i && p && holds(board_, *p, letters_[i]) &&
          std::find(used.begin(), used.end(), *p) == used.end()) {
        found = p;
      }
    }
    if (!found) break;
    used.push_back(*found);
    line += std::to_string(*found) + " ";
  }
  return line;
}

std::string position_preview(const GameState& game, const Board& board, std::string_view word,
                             std::string_view line, TextEncoding encoding) {
  const std::size_t letters = characters_of(word, encoding).size();
  const auto length = static_cast<int>(letters);
  if (length < kMinWordLength || length > kMaxWordLength) return {};
  if (split_position_line(line).size() < letters) return {};
  const auto checked = check_position_line(line, word, board, game.level, encoding);
  if (const auto* message = std::get_if<std::string>(&checked)) {
    return message->starts_with('\n') ? message->substr(1) : *message;
  }
  const auto& accepted = std::get<AcceptedPositions>(checked);
  const int points = player_move_gain(game, word, accepted.positions.view());
  return " varrebbe " + std::to_string(points) + (points == 1 ? " punto" : " punti") +
         ", bonus compresi";
}

}  // namespace spiraletto
