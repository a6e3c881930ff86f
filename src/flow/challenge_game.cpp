// A friend's challenge: the Board, level and words that a challenge code
// carries, and the codes a finished game gives to send on.
#include <optional>
#include <string>
#include <variant>

#include "challenge/challenge.h"
#include "console/screens.h"
#include "flow/flow.h"
#include "game/board.h"
#include "game/game_state.h"

namespace spiraletto {

// Leaves `identity` at 0, since run_games draws it once the deal has succeeded. The GameState
// comes last, after the menus.
std::optional<Game> deal_challenge_game(Console& console, Random& rng, const std::string& code,
                                        bool strict_asked) {
  const auto playable = playable_challenge(code);
  const auto* challenge = std::get_if<Challenge>(&playable);
  // A refused code ends here, before anything is written or `rng` is used.
  if (challenge == nullptr) return std::nullopt;
  Game game;
  game.seed = challenge->seed;
  // The code decides, not the command line: both players must be held to the same words.
  game.strict = challenge->strict;
  // A non-empty `challenge` is what marks the game as a challenge later on, in dealing_of,
  // play_game and challenge_end_text.
  game.challenge = grouped_code(code);
  fill_board(game.board, game.inventory, rng, game.seed);
  const ColourOption colours = choose_colours(console);
  game.colours = std::string(colours.code);
  // In place of the main menu: what the code deals, then a key.
  console.clear_screen();
  console.set_chosen_colours(colours.code);
  console.write("\n\n " + challenge_heading(*challenge));
  if (strict_asked && !challenge->strict) {
    console.write(
        "\n Come la partita di chi ti sfida, questa non è rigorosa: --rigoroso vale"
        "\n per le partite dopo di lei.");
  }
  console.write(
      "\n\n Stesso tabellone, stesso livello, stesso computer: vince la sfida chi fa più"
      "\n punti. Il suo totale, turno per turno, corre sotto i punteggi.\n\n ");
  console.pause();
  game.state = new_game_state(challenge->level);
  return game;
}

std::optional<std::string> game_code(const Game& game) {
  // A day's own game passes this test and gets a code.
  if (game.practice_of) return std::nullopt;
  Challenge challenge;
  challenge.seed = game.seed;
  challenge.level = game.state.level;
  challenge.strict = game.strict;
  challenge.calibration = game.state.calibration;
  const int player = game.state.player.total;
  const int computer = game.state.computer.total;
  // Seen from the player's side: 812 against 790 is Won, 790 against 812 Lost, equal totals Drawn.
  challenge.result = player > computer   ? ChallengeResult::Won
                     : player < computer ? ChallengeResult::Lost
                                         : ChallengeResult::Drawn;
  const ChallengeRules rules = current_challenge_rules();
  challenge.words = rules.words;
  challenge.rules = rules.rules;
  // complete_turn adds a total only when the turn counter moved, so a closing turn in which both
  // sides passed has no entry here.
  challenge.totals = game.turn_totals;
  return encode_challenge(challenge);
}

std::string code_line(std::string_view code) { return "Codice di sfida: " + std::string(code); }

std::string challenge_end_text(const Game& game, const std::optional<std::string>& code) {
  // run_games takes an empty text as its cue to show the game's own code line instead.
  if (game.challenge.empty()) return {};
  const std::optional<Challenge> answered = read_challenge(game.challenge);
  if (!answered) return {};
  std::string text = challenge_verdict(*answered, game.state.player.total,
                                       static_cast<int>(game.turn_totals.size()));
  // The line break matters: in plain mode finish_game splits the text there and sends each line as
  // its own notice.
  if (code) text += "\nCodice di risposta: " + *code;
  return text;
}

}  // namespace spiraletto
