// The position line: the word shown over its input columns, the tokens, and
// their checks against the word and the Board.

#include <algorithm>
#include <cstddef>

#include "player/player.h"
#include "scoring/scoring.h"

namespace spiraletto {

namespace {

// Both headings are 64 characters after their line break, so each letter of
// the word stands right above the column where its number is typed.
constexpr std::string_view kMatchHeading =
    "\n COMBACIA OGNI LETTERA CON UNA POSIZIONE:                       ";
constexpr std::string_view kInputHeading =
    "\n INSERISCI UNA SERIE DI POSIZIONI NUMERICHE SEPARATE DA SPAZI:  ";
static_assert(kMatchHeading.size() == 65 && kInputHeading.size() == 65);

constexpr std::string_view kTooBig =
    "\n ERRORE! HAI INSERITO UNA POSIZIONE PIU' GRANDE DI 624, RIPETI!";
constexpr std::string_view kBadNumber =
    "\n ERRORE NEL NUMERO DI POSIZIONE DI ALMENO UNA LETTERA, RIPETI!";
constexpr std::string_view kTooManyBonuses =
    "\n ERRORE! HAI RACCOLTO PIU' DI 5 BONUS DA 10 PUNTI, RIPETI!";
constexpr int kMaxTokenLength = 3;

std::string count_message(std::string_view which, std::size_t letters) {
  return "\n ERRORE! HAI INSERITO " + std::string(which) + " POSIZIONI DI " +
         std::to_string(letters) + " , RIPETI!";
}

bool all_digits(std::string_view token) {
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the cell holds exactly this letter in play: an empty cell and a
// lower-case mark of the computer match nothing, and a letter of several
// bytes (À) is on no cell.
bool cell_holds(const Board& board, Position p, std::string_view letter) {
  const char cell = board.cells[static_cast<std::size_t>(p)];
  return letter.size() == 1 && is_upper_letter(cell) && cell == letter[0];
}

// Each letter stands over the first of its four columns, whatever the width
// of the form it is shown in (a control byte shows as two characters, ^[);
// one that needs more still gets a blank after it.
constexpr std::size_t kLetterColumns = 4;

std::string heading_letter(std::string_view letter, const TypedText& form) {
  std::string shown = as_repeated(letter, form);
  const std::size_t width = characters_of(shown, form.encoding).size();
  shown.append(width < kLetterColumns ? kLetterColumns - width : 1, ' ');
  return shown;
}

// The Position named by the repeat message: scanning from the first value to
// the second-last, each value with a later equal replaces the one named before.
std::optional<Position> named_repeat(std::span<const Position> positions) {
  std::optional<Position> named;
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    if (std::find(positions.begin() + static_cast<std::ptrdiff_t>(i) + 1, positions.end(),
                  positions[i]) != positions.end()) {
      named = positions[i];
    }
  }
  return named;
}

}  // namespace

std::string position_line_of(const PositionList& positions) {
  std::string line;
  for (const Position p : positions.view()) {
    if (!line.empty()) line += ' ';
    line += std::to_string(p);
  }
  return line;
}

std::vector<std::string_view> split_position_line(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start < line.size()) {
    if (line[start] == ' ') {
      ++start;
      continue;
    }
    const std::size_t end = std::min(line.find(' ', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    start = end;
  }
  return tokens;
}

std::variant<AcceptedPositions, std::string> check_position_line(std::string_view line,
                                                                 std::string_view word,
                                                                 const Board& board, int level,
                                                                 TextEncoding encoding) {
  const std::vector<std::string_view> letters = characters_of(word, encoding);
  const std::vector<std::string_view> tokens = split_position_line(line);
  if (tokens.size() < letters.size()) return count_message("MENO", letters.size());
  if (tokens.size() > letters.size()) return count_message("PIU'", letters.size());

  AcceptedPositions accepted;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (token.size() > kMaxTokenLength) return std::string(kTooBig);
    if (!all_digits(token)) return std::string(kBadNumber);
    const Position p = std::stoi(std::string(token));
    if (p >= kBoardCells) return std::string(kTooBig);
    if (!cell_holds(board, p, letters[i])) return std::string(kBadNumber);
    accepted.positions.push_back(p);
  }

  if (const std::optional<Position> repeated = named_repeat(accepted.positions.view())) {
    return "\n ERRORE! HAI INSERITO LA POSIZIONE " + std::to_string(*repeated) +
           " PER ALMENO DUE VOLTE, RIPETI!";
  }

  if (pays_position_bonus(level)) {
    accepted.position_bonus_count = position_bonus_count(accepted.positions.view());
    if (too_many_position_bonuses(level, accepted.position_bonus_count)) {
      return std::string(kTooManyBonuses);
    }
  }
  return accepted;
}

std::optional<AcceptedPositions> read_positions(Console& console, std::string_view word,
                                                const Board& board, int level,
                                                const BoardPointer* pointer) {
  const TypedText form = console.typed_text();
  console.write(kMatchHeading);
  for (const std::string_view letter : characters_of(word, form.encoding)) {
    console.write(heading_letter(letter, form));
  }
  console.write(kInputHeading);
  const std::string line =
      pointer != nullptr ? console.read_pointed_line(*pointer) : console.read_line();

  auto checked = check_position_line(line, word, board, level, form.encoding);
  if (auto* message = std::get_if<std::string>(&checked)) {
    console.write(*message);
    return std::nullopt;
  }
  return std::get<AcceptedPositions>(std::move(checked));
}

}  // namespace spiraletto
