// The player's turn: one prompt, one line, and its reaction.

#include <algorithm>

#include "console/screens.h"
#include "player/player.h"
#include "player/pointing.h"
#include "scoring/scoring.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// The day's game, played once: no calibration, and a question before it is
// given up.
constexpr std::string_view kCalibrationOnceOnly =
    "\n La taratura non si usa nella partita del giorno, che vale alla pari per tutti.";
constexpr std::string_view kGiveUpOnceOnly =
    "\n La partita del giorno vale una volta sola: la abbandoni? (s/N) ";

constexpr std::string_view kKnownWord = "\n BENE, CONOSCO LA PAROLA: ";
constexpr std::string_view kUnknownWord =
    " -->Verifica che sia nel vocabolario d'italiano e segua le regole del gioco.\a";
constexpr std::string_view kConfirm = " LA CONFERMI? (S/N) ";

// Every rejected entry and every calibration warning ends the same way: its
// message, a pause, and the turn again from a fresh screen.
PlayerTurnResult reject(Console& console, std::string_view message) {
  console.write(message);
  console.write("\n ");
  console.pause();
  return PlayerTurnResult::Repeat;
}

void tell(const TurnRules& turn, const GameEvent& event) {
  if (turn.before_acting) turn.before_acting(event);
}

PlayerTurnResult choose_calibration(Console& console, GameState& game, const TurnRules& turn) {
  if (const std::optional<std::string_view> refusal = calibration_refusal(game)) {
    return reject(console, *refusal);
  }
  tell(turn, {GameEvent::Kind::Calibration, {}, {}, 0});
  game.calibration = true;
  return PlayerTurnResult::Repeat;
}

// A move committed: the thinking message stands while the computer plays.
PlayerTurnResult committed(Console& console) {
  console.write("\n ");
  console.write(kThinkingMessage);
  return PlayerTurnResult::Committed;
}

PlayerTurnResult commit(Console& console, GameState& game, Board& board, std::string_view move) {
  commit_player_move(game, board, move);
  return committed(console);
}

// A line of the game's own as the player's terminal can show it: in a
// locale that is not UTF-8 its accented letters as the game's screens write
// them (È: E').
std::string readable(const Console& console, std::string_view line) {
  if (console.typed_text().encoding == TextEncoding::Utf8) return std::string(line);
  return ascii_text(line);
}

// The accent left off to read the word, named after it: " (PERÒ → PERO)".
std::string folded_note(const WordJudgement& judgement, std::string_view shown) {
  if (judgement.folded.empty()) return {};
  return " (" + judgement.folded + " → " + std::string(shown) + ")";
}

// The Dictionary step: a known word is announced; an unknown one is played
// only when the player confirms it with exactly "S" or "s".  Under strict
// rules the judgement decides instead of the player: a word that counts is
// played, any other refused with its reason.  Gives false when the word is
// dropped (after a refusal's pause, or an answer other than "S" or "s").
bool accept_word(Console& console, std::string_view word, std::string_view typed,
                 const WordRules& rules) {
  const std::string shown = as_repeated(word, console.typed_text());
  const bool extras = console.shows_extras();
  // The Italian dictionary only where its reason is shown: plain play never
  // reads it.
  const WordJudgement judgement =
      judge_word(word, rules.strict || extras ? rules.italian : nullptr, typed);
  if (judgement.standing == WordStanding::InDictionary) {
    console.write(kKnownWord);
    console.write(shown);
    // A terminal shows a word that Italian writes with an accent as it is
    // written (CITTA: città), and an accent left off to read it.
    if (extras) {
      std::string extra = folded_note(judgement, shown);
      if (extra.empty() && !std::all_of(judgement.form.begin(), judgement.form.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
          })) {
        extra = " (" + judgement.form + ")";
      }
      console.write(readable(console, extra));
    }
    return true;
  }
  if (rules.strict) {
    if (!judgement.counts()) {
      reject(console, readable(console, strict_refusal_line(judgement, shown)));
      return false;
    }
    console.write(readable(console, "\n BENE, " + counting_reason(judgement) + ": " + shown + " (" +
                                        judgement.form + ")" + folded_note(judgement, shown)));
    return true;
  }
  console.write(" ATTENZIONE! Non conosco la parola: ");
  console.write(shown);
  console.write(kUnknownWord);
  if (extras) {
    // The question stays on the verdict's last line; the lines fit the window.
    console.write_fitted(readable(console, verdict_line(judgement, rules.italian, shown)) +
                         std::string(kConfirm));
  } else {
    console.write(kConfirm);
  }
  const std::string answer = console.read_line();
  return answer == "S" || answer == "s";
}

PlayerTurnResult play_word(Console& console, GameState& game, Board& board,
                           LetterInventory& inventory, std::string_view typed,
                           const WordRules& rules, const TurnRules& turn) {
  // On a terminal in UTF-8 an accented capital is read as its plain letter,
  // the Board having none (CITTÀ is CITTA); the verdict shows the accented
  // form.  Plain mode reads the bytes as they are.
  const TextEncoding encoding = console.typed_text().encoding;
  std::optional<std::string> plain;
  if (encoding == TextEncoding::Utf8 && console.shows_extras()) {
    plain = read_accented_capitals(typed);
  }
  const std::string_view word = plain ? std::string_view(*plain) : typed;
  if (const auto failure = word_check_failure(game, word, encoding)) {
    return reject(console, *failure);
  }
  if (!accept_word(console, word, typed, rules)) return PlayerTurnResult::Repeat;
  const PositionPointer pointer(game, board, word, encoding);
  const std::optional<AcceptedPositions> accepted =
      read_positions(console, word, board, game.level, &pointer);
  if (!accepted) {
    console.write("\n ");
    console.pause();
    return PlayerTurnResult::Repeat;
  }
  if (turn.before_acting) {
    GameState scored = game;
    score_player_move(scored, word, accepted->positions.view());
    tell(turn, {GameEvent::Kind::Move, std::string(word), accepted->positions,
                scored.player.move_points});
  }
  play_word_move(game, board, inventory, word, accepted->positions);
  return committed(console);
}

// A pass or a word, in the order of the rules (start_move).
PlayerTurnResult play_move(Console& console, GameState& game, Board& board,
                           LetterInventory& inventory, std::string_view line,
                           const WordRules& rules, const TurnRules& turn) {
  // Told before start_move, which already changes the game; what it will
  // give is read from a copy.
  if (turn.before_acting) {
    GameState ahead = game;
    switch (start_move(ahead, line)) {
      case MoveStart::BothPassed:
      case MoveStart::Pass:
        tell(turn, {GameEvent::Kind::Pass, {}, {}, 0});
        break;
      case MoveStart::FivePasses:
        tell(turn, {GameEvent::Kind::PastPasses, {}, {}, 0});
        break;
      case MoveStart::Word:
        break;
    }
  }
  switch (start_move(game, line)) {
    case MoveStart::BothPassed:
      console.write(kBothPassed);
      return commit(console, game, board, line);
    case MoveStart::FivePasses:
      console.write(kFivePasses);
      return PlayerTurnResult::GameOver;
    case MoveStart::Pass:
      return commit(console, game, board, line);
    case MoveStart::Word:
      break;
  }
  return play_word(console, game, board, inventory, line, rules, turn);
}

}  // namespace

// Whether the player leaves the game: at once, but for the day's game on a
// console that shows extras, which asks first.
bool leaves(Console& console, const TurnRules& turn) {
  if (!turn.once_only || !console.shows_extras()) return true;
  console.write(kGiveUpOnceOnly);
  const std::string answer = console.read_line();
  return answer == "s" || answer == "S";
}

PlayerTurnResult player_turn(Console& console, GameState& game, Board& board,
                             LetterInventory& inventory, const WordRules& rules,
                             const TurnRules& turn) {
  console.write(kWordPrompt);
  const std::string line =
      console.read_pointed_line(WordPointer(board, console.typed_text().encoding));
  if (line == "u") {
    if (!leaves(console, turn)) return PlayerTurnResult::Repeat;
    console.write("\n");
    return PlayerTurnResult::Quit;
  }
  if (line.empty()) return PlayerTurnResult::Repeat;
  if (line == "C") {
    if (turn.before_acting) {
      Board cleared = board;
      clear_marks_if_any(game, cleared);
      if (cleared != board) tell(turn, {GameEvent::Kind::Clear, {}, {}, 0});
    }
    clear_marks_if_any(game, board);
    return PlayerTurnResult::Repeat;
  }
  if (line == "t") {
    if (turn.once_only) return reject(console, kCalibrationOnceOnly);
    return choose_calibration(console, game, turn);
  }
  if (line == "nuovo")
    return leaves(console, turn) ? PlayerTurnResult::NewGame : PlayerTurnResult::Repeat;
  if (line == "aiuto") {
    show_help_pages(console);
    return PlayerTurnResult::Repeat;
  }
  return play_move(console, game, board, inventory, line, rules, turn);
}

std::string verdict_line(const WordJudgement& judgement, ItalianDictionary* italian,
                         std::string_view shown) {
  const std::string sentence = judgement_sentence(judgement);
  // Its first letter a capital: È, or a plain letter.
  const std::size_t first = static_cast<unsigned char>(sentence.front()) >= 0x80 ? 2 : 1;
  std::string line = "\n " + upper_case(sentence.substr(0, first)) + sentence.substr(first) +
                     folded_note(judgement, shown) + ".";
  if (judgement.italian_missing && italian != nullptr && italian->tell_missing()) {
    line += "\n Il dizionario italiano non è installato: lo porta il pacchetto " +
            std::string(kItalianDictionaryPackage) + ".";
  }
  return line;
}

std::string strict_refusal_line(const WordJudgement& judgement, std::string_view shown) {
  constexpr std::string_view kStrictEnd = ": IN MODALITÀ RIGOROSA NON SI PUÒ GIOCARE, RIPETI!";
  return "\n ERRORE! " + refusal_reason(judgement, shown) + folded_note(judgement, shown) +
         std::string(kStrictEnd);
}

std::optional<std::string> strict_without_italian_line(const ItalianDictionary* italian) {
  if (italian != nullptr && italian->installed()) return std::nullopt;
  return "Modalità rigorosa senza il dizionario italiano (pacchetto " +
         std::string(kItalianDictionaryPackage) +
         "): valgono il dizionario del gioco e i nomi del lessico, ma un rifiuto non dirà se la "
         "parola è "
         "italiana.";
}

}  // namespace spiraletto
