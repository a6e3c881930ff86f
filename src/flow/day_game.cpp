// The start of a game of the day: its Board from the date, its level from
// the weekday, and, once the day is played, its result and the practice
// game on the same Board.
#include <ctime>
#include <optional>
#include <string>

#include "console/screens.h"
#include "flow/flow.h"
#include "game/board.h"
#include "game/game_state.h"
#include "today/today.h"

namespace spiraletto {

namespace {

// The colours of the menus before the player's own are chosen.
constexpr std::string_view kMenuColours = "0B";

std::string day_heading(DayNumber day) {
  return "\n\n IL TABELLONE DEL GIORNO: " + day_words(day) + ", livello " +
         std::to_string(day_level(day)) + "> " + std::string(level_info(day_level(day)).name);
}

// In place of the main menu: which Board and level, then a key.
void show_day_line(Console& console, const ColourOption& colours, DayNumber day, bool practice) {
  console.clear_screen();
  console.set_chosen_colours(colours.code);
  console.write(day_heading(day));
  console.write(
      practice
          ? "\n\n Partita di allenamento, con le sole parole conosciute come la partita del"
            "\n giorno: il risultato del giorno resta quello già giocato."
          : "\n\n Una sola partita del giorno, con le sole parole conosciute e senza taratura:"
            "\n conta da quando compare il tabellone, e uscire prima della fine la abbandona.");
  console.write("\n\n ");
  console.pause();
}

// Whether the player plays the day's Board as practice.  Only "n" leaves:
// a stray key asks again rather than end the program.
bool ask_practice(Console& console) {
  for (;;) {
    console.write(
        "\n\n Vuoi rigiocare lo stesso tabellone per allenamento? La partita del giorno"
        "\n resta quella già giocata. (s/n) ");
    const std::string answer = console.read_line();
    if (answer == "s" || answer == "S") return true;
    if (answer == "n" || answer == "N") break;
  }
  console.write("\n");
  return false;
}

// The day's game already played: its result to share, and the offer of the
// same Board as practice.  Gives true when the player takes it.
bool offer_practice(Console& console, DayNumber day, const GameRecord& played) {
  const std::string share = share_text(played);
  console.clear_screen();
  console.set_colours(kMenuColours);
  console.write(day_heading(day));
  // Given up before its first move, the day was never played: it was given up.
  console.write(played.outcome == Outcome::GivenUp && share_turns(played) == 0
                    ? "\n\n La partita del giorno è stata abbandonata. Il risultato da "
                      "condividere:\n\n"
                    : "\n\n La partita del giorno è già stata giocata. Il risultato da "
                      "condividere:\n\n");
  console.write(share);
  console.leave_on_exit(share);
  return ask_practice(console);
}

// Another copy of the program is playing the day's game: practice on its
// Board, or nothing.  Gives true when the player takes it.
bool offer_practice_elsewhere(Console& console, DayNumber day) {
  console.clear_screen();
  console.set_colours(kMenuColours);
  console.write(day_heading(day));
  console.write(
      "\n\n La partita del giorno è in corso in un'altra copia di Spiraletto, e vale una"
      "\n volta sola: qui si può giocare il suo tabellone solo per allenamento.");
  return ask_practice(console);
}

}  // namespace

Game deal_day_game(Console& console, Random& rng, std::uint32_t day, bool practice) {
  Game game;
  game.seed = day_seed(day);
  // The day's game is played on known words only, so that two results of
  // one day are comparable; practice on its Board plays by the same words,
  // so that it trains for them, but is never the day's result.
  game.strict = true;
  if (practice) {
    game.practice_of = day;
  } else {
    game.day = day;
  }
  fill_board(game.board, game.inventory, rng, game.seed);
  const ColourOption colours = choose_colours(console);
  game.colours = std::string(colours.code);
  show_day_line(console, colours, day, practice);
  game.state = new_game_state(day_level(day));
  return game;
}

std::optional<Game> start_day_game(Console& console, Random& rng, const SeedSource& seed_source,
                                   const PlayOptions& play, const GameDependencies& needs,
                                   const std::optional<GameRecord>& played,
                                   const std::function<void()>& before_deal) {
  const std::int64_t now = needs.clock ? needs.clock() : std::time(nullptr);
  const std::optional<DayNumber> day = local_day(now);
  if (!day) {
    console.notice(
        "l'orologio del sistema segna una data fuori dagli anni 2000-9999: niente tabellone "
        "del giorno, si gioca una partita normale");
    if (before_deal) before_deal();
    return start_game(console, rng, seed_source, play);
  }
  std::optional<GameRecord> done;
  if (played && played->day == *day) {
    done = played;
  } else if (needs.day_games) {
    done = needs.day_games(*day);
  }
  if (done && !offer_practice(console, *day, *done)) return std::nullopt;
  // The day is taken by the copy that deals it: another one plays practice.
  const bool elsewhere = !done && needs.take_day && !needs.take_day();
  if (elsewhere && !offer_practice_elsewhere(console, *day)) return std::nullopt;
  if (before_deal) before_deal();
  return deal_day_game(console, rng, *day, done.has_value() || elsewhere);
}

}  // namespace spiraletto
