// The rules of a move, apart from the dialogue around them.

#include "player/move.h"

#include <algorithm>

#include "scoring/scoring.h"
#include "words/words.h"

namespace spiraletto {

namespace {

constexpr std::string_view kLowerCase =
    "\n ERRORE! LA PAROLA INSERITA CONTIENE LETTERE MINUSCOLE, RIPETI!";
constexpr std::string_view kLength =
    "\n ERRORE! LA PAROLA INSERITA DEVE ESSERE LUNGA MIN. 2 E MAX. 10 CARATTERI, RIPETI!";
constexpr std::string_view kAlreadyPlayed =
    "\n ERRORE! QUESTA PAROLA E' GIA' STATA USATA IN PRECEDENZA, INSERISCINE UN'ALTRA.";

constexpr std::string_view kCalibrationActive =
    "\n ATTENZIONE! LA TARATURA E' GIA' ATTIVA, VEDI IL SIMBOLO @ ACCANTO AL LIVELLO!";
constexpr std::string_view kCalibrationTurn =
    "\n ATTENZIONE! LA TARATURA PUO' ESSERE EFFETTUATA SOLO PER TURNO=0, PROSEGUI NEL GIOCO "
    "OPPURE INSERISCI: nuovo!";
constexpr std::string_view kCalibrationLevels =
    "\n ATTENZIONE! LA FUNZIONE DI TARATURA E' DISPONIBILE SOLO DAL LIVELLO MEDIO AL LIVELLO "
    "ARDUO!";
constexpr int kFirstCalibrationLevel = 4;
constexpr int kLastCalibrationLevel = 7;

constexpr int kMaxPasses = 5;

// Whether the word was a move of either side in an earlier turn: the player's
// slots first, then the computer's, over the turns before this one.
bool already_played(const GameState& game, std::string_view word) {
  const auto earlier = static_cast<std::size_t>(std::max(game.screen_turn(), 0));
  for (const SideState* side : {&game.player, &game.computer}) {
    for (std::size_t slot = 0; slot < earlier; ++slot) {
      if (slot_text(side->history[slot]) == word) return true;
    }
  }
  return false;
}

// Whether a small Latin letter with an accent or other mark: à è é ì ò ù and
// the rest of Latin-1 (ß to ÿ, but not ÷) and of Latin Extended-A, where
// capital and small letters alternate.
bool is_small_marked_letter(char32_t c) {
  if (c >= 0xDF && c <= 0xFF) return c != 0xF7;
  if (c < 0x100 || c > 0x17F) return false;
  if (c == 0x138 || c == 0x149 || c == 0x17F) return true;  // ĸ, ŉ, ſ: no capitals
  if (c == 0x178) return false;                             // Ÿ
  const bool odd_is_small = c < 0x138 || (c > 0x149 && c < 0x178);
  return (c % 2 == 1) == odd_is_small;
}

// The lower-case check: a to z, and in UTF-8 the small marked letters too.
bool is_lower_case(std::string_view character, TextEncoding encoding) {
  if (character.size() == 1) return character[0] >= 'a' && character[0] <= 'z';
  if (encoding != TextEncoding::Utf8) return false;
  const std::optional<char32_t> code = code_point_of(character);
  return code && is_small_marked_letter(*code);
}

// A word of at least one letter, as opposed to a pass or the empty entry.
bool is_word_move(std::string_view move) { return !move.empty() && move != kPass; }

// Keeps the game's best word for the player's record; no rule reads it.
// Only a word that counts: one the player confirmed that counts for nothing
// is no best word, as the review says of it.
void note_best_word(GameState& game, std::string_view word) {
  if (!judge_word(word).counts()) return;
  if (game.best_word.empty() || game.player.move_points > game.best_word_points) {
    game.best_word = std::string(word);
    game.best_word_points = game.player.move_points;
  }
}

}  // namespace

std::optional<std::string> word_check_failure(const GameState& game, std::string_view word,
                                              TextEncoding encoding) {
  const std::vector<std::string_view> characters = characters_of(word, encoding);
  if (std::any_of(characters.begin(), characters.end(),
                  [encoding](std::string_view c) { return is_lower_case(c, encoding); })) {
    return std::string(kLowerCase);
  }
  const auto length = static_cast<int>(characters.size());
  if (length < kMinWordLength || length > kMaxWordLength) return std::string(kLength);
  if (length > game.letters_left) {
    return "\n ERRORE! PUOI INSERIRE UNA PAROLA SOLO FINO A " + std::to_string(game.letters_left) +
           " LETTERE, RIPETI!";
  }
  if (already_played(game, word)) return std::string(kAlreadyPlayed);
  return std::nullopt;
}

std::optional<std::string_view> calibration_refusal(const GameState& game) {
  const bool level_allows =
      game.level >= kFirstCalibrationLevel && game.level <= kLastCalibrationLevel;
  if (!level_allows) return kCalibrationLevels;
  if (game.calibration) return kCalibrationActive;
  if (game.screen_turn() > 0) return kCalibrationTurn;
  return std::nullopt;
}

MoveStart start_move(GameState& game, std::string_view move) {
  const bool pass = move == kPass;
  if (pass) {
    game.player.move_points = 0;
    game.player.position_bonus_count = 0;
    if (game.computer.last_move == kPass) return MoveStart::BothPassed;
  }
  if (game.pass_count >= kMaxPasses) return MoveStart::FivePasses;
  if (!pass) return MoveStart::Word;
  ++game.pass_count;
  return MoveStart::Pass;
}

void clear_marks_if_any(const GameState& game, Board& board) {
  if (game.screen_turn() > 0 && is_word_move(game.computer.last_move)) {
    clear_computer_marks(board, game.computer_word_positions.view());
  }
}

// The move becomes the player's last move and is recorded; the computer's
// marks go before the computer plays again.
void commit_player_move(GameState& game, Board& board, std::string_view move) {
  game.player.last_move = std::string(move);
  clear_marks_if_any(game, board);
  set_slot(game.player.history[static_cast<std::size_t>(game.turn_counter - 1)], move);
}

void play_word_move(GameState& game, Board& board, LetterInventory& inventory,
                    std::string_view word, const PositionList& positions) {
  score_player_move(game, word, positions.view());
  note_best_word(game, word);
  game.player_word_positions = positions;
  take_player_word(game, board, inventory, word, positions.view());
  commit_player_move(game, board, word);
}

}  // namespace spiraletto
