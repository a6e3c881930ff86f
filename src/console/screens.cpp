/*
 * Draws the pages that stand outside play on a Console and turns typed lines into decisions: a
 * colour option, a level or the exit, a cut game resumed or given up. A page clears the window,
 * sets its colours and writes its text, then waits in pause() or read_line(). The menus and the
 * offer are loops that draw the whole page anew after an answer they do not accept. The option
 * choose_colours returns is meant for choose_level, which sets its code at each drawing. Nothing
 * is remembered here between calls, and the end of input leaves the loops as an exception.
 */
#include "console/screens.h"

#include <string>

#include "clock/clock.h"
#include "console/texts.h"

namespace spiraletto {

// Entry i must hold number i + 1: check_colour_answer finds an option by its place, while the menu
// prints the number stored in it. A row moved without renumbering would give the player another
// pair than the one read.
const std::array<ColourOption, kColourOptionCount> kColourOptions{{
    {1, "SFONDO NERO E TESTO BIANCO", "0F"},
    {2, "SFONDO NERO E TESTO GIALLO", "0E"},
    {3, "SFONDO NERO E TESTO AZZURRO", "0B"},
    {4, "SFONDO NERO E TESTO VERDE", "02"},
    {5, "SFONDO NERO E TESTO FUCSIA", "0D"},
    {6, "SFONDO BIANCO E TESTO NERO", "F0"},
    {7, "SFONDO BIANCO E TESTO BLU", "F9"},
    {8, "SFONDO BIANCO E TESTO VERDE", "F2"},
    {9, "SFONDO BIANCO E TESTO ROSSO", "FC"},
    {10, "SFONDO BIANCO E TESTO FUCSIA", "FD"},
    {11, "SFONDO GIALLO E TESTO NERO", "E0"},
    {12, "SFONDO GIALLO E TESTO VERDE", "E2"},
    {13, "SFONDO GIALLO E TESTO VIOLA", "E5"},
    {14, "SFONDO GIALLO E TESTO BLU", "E9"},
    {15, "SFONDO FUCSIA E TESTO BIANCO", "DF"},
    {16, "SFONDO AZZURRO E TESTO NERO", "B0"},
    {17, "SFONDO AZZURRO E TESTO VERDE", "B2"},
    {18, "SFONDO AZZURRO E TESTO VIOLA", "B5"},
    {19, "SFONDO AZZURRO E TESTO ROSSO", "BC"},
    {20, "SFONDO AZZURRO E TESTO FUCSIA", "BD"},
    {21, "SFONDO VERDE ACQUA E TESTO NERO", "30"},
    {22, "SFONDO VERDE ACQUA E TESTO BIANCO", "3F"},
    {23, "SFONDO VERDE ACQUA E TESTO GIALLO", "3E"},
    {24, "SFONDO VERDE ACQUA E TESTO ROSSO", "3C"},
    {25, "SFONDO VIOLA E TESTO GIALLO", "5E"},
    {26, "SFONDO BLU SCURO E TESTO BIANCO", "1F"},
    {27, "SFONDO BLU SCURO E TESTO GIALLO", "1E"},
    {28, "SFONDO VERDE CON TESTO NERO", "20"},
    {29, "SFONDO VERDE E TESTO BIANCO", "2F"},
    {30, "SFONDO VERDE E TESTO GIALLO", "2E"},
}};

namespace {

// The pair of the intro and of the colour menu, which recommends it.
constexpr std::string_view kMenuColours = "0B";
// Used by the information screen whatever option was chosen; write_main_menu sets the chosen pair
// again afterwards.
constexpr std::string_view kInfoColours = "1F";
// A row's second option starts in column 40, counting from 1 as the screen's
// other column references do: the first option is padded to 39 characters.
constexpr std::size_t kRightColumn = 39;

// The line break goes before each line, so the cursor stays at the end of the last one and the
// caller writes the next break. A caller that has just written "\n" gets one blank line above the
// banner.
void write_banner(Console& console, const std::array<std::string_view, 5>& banner) {
  for (std::string_view line : banner) {
    console.write("\n");
    console.write(line);
  }
}

std::string hyphens(std::size_t count) { return std::string(count, '-'); }

// ------------------------------------------------------------------ intro

}  // namespace

void show_intro_screen(Console& console) {
  console.clear_screen();
  console.set_colours(kMenuColours);
  write_banner(console, kIntroBanner);
  console.write("\n\n" + std::string(37, ' ') + "INTRODUZIONE");
  console.write("\n");
  for (std::string_view line : kIntroLines) {
    console.write("\n");
    console.write(line);
  }
  console.write("\n\n -->PER FAVORE, INGRANDIRE SUBITO QUESTA FINESTRA PRIMA DI CONTINUARE<--");
  console.write("\n -->PLEASE, MAXIMIZE SOON THIS WINDOW BEFORE CONTINUING<--");
  console.write("\n    Press any key to continue... \n    ");
  console.pause();
}

// ------------------------------------------------------------ colour menu

namespace {

// "   1> SFONDO NERO E TESTO BIANCO": the number right-aligned in four columns.
std::string option_text(const ColourOption& option) {
  std::string number = std::to_string(option.number);
  // 7 gets three blanks and 12 gets two. The subtraction is unsigned, so a number of more than
  // four digits would wrap round to a huge count.
  return std::string(4 - number.size(), ' ') + number + "> " + std::string(option.label);
}

void write_colour_menu(Console& console) {
  console.clear_screen();
  console.set_colours(kMenuColours);
  console.write("\n\n                      MENU DEI COLORI PER LO SPIRALETTO");
  console.write("\n                          (Opzione n.3 consigliata)");
  console.write("\n");
  // Half the options in each column: row k shows options k + 1 and k + 16, the first row 1 and 16,
  // the last 15 and 30. An odd count would leave the last option out.
  constexpr int kRows = kColourOptionCount / 2;
  for (int k = 0; k < kRows; ++k) {
    std::string row = option_text(kColourOptions[static_cast<std::size_t>(k)]);
    // resize cuts as well as pads. The longest left-hand text now takes 4 + 2 + 28 = 34
    // characters; a label over 33 would lose its end.
    row.resize(kRightColumn, ' ');
    row += option_text(kColourOptions[static_cast<std::size_t>(k + kRows)]);
    console.write("\n");
    console.write(row);
  }
  console.write("\n\n SCEGLI TRA LE OPZIONI SOPRA ELENCATE: ");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The option a colour-menu answer names, or the message that rejects it
// (empty for an empty line, which only redraws the menu).
struct ColourAnswer {
  // Points into kColourOptions, so it stays valid after the answer is gone; null whenever the line
  // named no option.
  const ColourOption* option = nullptr;
  std::string_view error;
};

// The order of the tests matters: with at most two characters, all of them digits, the value lies
// between 0 and 99 and cannot overflow. A leading zero is accepted, so "07" names option 7, while
// "00" and "31" fail the range test.
ColourAnswer check_colour_answer(std::string_view line) {
  if (line.empty()) return {};
  if (line.size() > 2)
    return {nullptr, "\n\n ERRORE! HAI USATO PIU' DI DUE CARATTERI O CIFRE, RIPETI!"};
  for (char c : line) {
    if (!is_digit(c))
      return {nullptr, "\n\n ERRORE! HAI USATO CARATTERI DIVERSI DALLE CIFRE, RIPETI!"};
  }
  int value = 0;
  for (char c : line) value = value * 10 + (c - '0');
  // The message spells out the limit, so a change of kColourOptionCount has to be made in its text
  // too.
  if (value == 0 || value > kColourOptionCount) {
    return {nullptr, "\n\n ERRORE! DEVI SCEGLIERE MIN 1 E MAX 30!"};
  }
  return {&kColourOptions[static_cast<std::size_t>(value - 1)], {}};
}

}  // namespace

ColourOption choose_colours(Console& console) {
  for (;;) {
    write_colour_menu(console);
    // The line read is a temporary that ends with this statement. The answer may outlive it
    // because it refers only to the table and to string literals.
    const ColourAnswer answer = check_colour_answer(console.read_line());
    if (!answer.option) {
      if (!answer.error.empty()) {
        console.write(answer.error);
        console.write("\n\n ");
        // Holds the message on the screen until the player goes on; the next turn of the loop
        // clears it.
        console.pause();
      }
      continue;
    }
    const ColourOption& option = *answer.option;
    // The pair is applied before the question so that the player judges it on the screen. A
    // refusal needs no undoing here, since write_colour_menu sets the menu's pair again.
    console.set_chosen_colours(option.code);
    console.write("\n STAI VISUALIZZANDO L'OPZIONE " + std::to_string(option.number) +
                  " , LA CONFERMI? (s/n) ");
    const std::string confirm = console.read_line();
    // Enter alone does not confirm: anything but "s" or "S" leads back to the menu, without a
    // message.
    if (confirm == "s" || confirm == "S") {
      console.write("\n ");
      console.pause();
      console.clear_screen();
      return option;
    }
  }
}

// ------------------------------------------------- main menu and information

namespace {

void show_information_screen(Console& console) {
  console.clear_screen();
  console.set_colours(kInfoColours);
  console.write("\n\n\n\n\n " + hyphens(46));
  console.write("\n\n Titolo del programma:");
  console.write("\n SPIRALETTO");
  console.write("\n\n Autore del programma e della sua icona:");
  console.write("\n ORESTE VOLPANI");
  console.write("\n\n Versione:");
  console.write("\n 04/2022");
  console.write("\n\n " + hyphens(46));
  console.write("\n\n\n ");
  console.pause();
}

void write_main_menu(Console& console, const ColourOption& colours) {
  console.clear_screen();
  // Set at every drawing, because the information screen may have left its own colours standing.
  console.set_chosen_colours(colours.code);
  console.write("\n\n " + hyphens(77));
  console.write("\n");
  write_banner(console, kMenuBanner);
  console.write("\n\n " + hyphens(77));
  console.write("\n\n\n MENU DELLE OPZIONI:");
  console.write("\n\n b> Informazioni");
  console.write("\n\n c> Uscita dal programma");
  console.write("\n\n\n NOTA: si puo' accedere all'Aiuto di Spiraletto inserendo");
  console.write("\n in minuscole la SCELTA: \"aiuto\" durante il gioco stesso.");
  console.write("\n\n\n LIVELLI DI DIFFICOLTA':");
  console.write("\n\n 1> ELEMENTARE");
  console.write("\n 2> FACILE");
  console.write("\n 3> BASSO");
  console.write("\n 4> MEDIO");
  console.write("\n 5> ALTO");
  console.write("\n 6> DIFFICILE");
  console.write("\n 7> ARDUO");
  console.write("\n 8> IPER-ARDUO");
  console.write("\n\n\n SCEGLI L'OPZIONE O IL LIVELLO CHE PREFERISCI: ");
}

}  // namespace

std::optional<int> choose_level(Console& console, const ColourOption& colours) {
  for (;;) {
    write_main_menu(console, colours);
    console.write_menu_hint();
    const std::string line = console.read_line();
    if (line.empty()) continue;
    if (line == "b") {
      show_information_screen(console);
      continue;
    }
    if (line == "c") {
      console.write("\n");
      return std::nullopt;
    }
    // The length test comes first, so line[0] exists and "12" or "05" is refused; '5' - '0' gives
    // 5.
    if (line.size() == 1 && line[0] >= '1' && line[0] <= '8') return line[0] - '0';
    console.write(
        "\n ERRORE! PUOI SCEGLIERE SOLO UN'OPZIONE TRA a,b,c OPPURE UN LIVELLO DA 1 A 8. RIPROVA!");
    console.write("\n ");
    console.pause();
  }
}

bool offer_cut_game(Console& console, const CutGame& game) {
  for (;;) {
    console.clear_screen();
    console.set_colours("0B");
    // Broken at blanks to fit the window: the kind of game and the options
    // not followed can make a line of any length.
    console.write_fitted(
        "\n\n UNA PARTITA È RIMASTA A METÀ\n\n La partita iniziata il " + format_local(game.began) +
        " si è interrotta prima della fine.\n\n Livello: " + std::to_string(game.level) + " " +
        std::string(game.level_name) + "\n Turno di gioco: " + std::to_string(game.turn) +
        "\n Punti del giocatore: " + std::to_string(game.player_total) +
        "\n Punti del computer: " + std::to_string(game.computer_total) +
        (game.kind.empty() ? std::string() : "\n Partita: " + game.kind) +
        (game.options_ignored.empty()
             ? std::string()
             : "\n\n Le opzioni " + game.options_ignored +
                   " di questo avvio non valgono per la partita interrotta, che riprende "
                   "come era cominciata.") +
        "\n\n Vuoi riprenderla da dove si era fermata? (S/n) ");
    const std::string answer = console.read_line();
    // Enter counts as yes here, so a hasty key keeps the game instead of losing it.
    if (answer.empty() || answer == "s" || answer == "S") return true;
    if (answer != "n" && answer != "N") continue;
    if (!game.once_only) return false;
    console.write_fitted("\n La partita del giorno vale una volta sola: la abbandoni? (s/N) ");
    const std::string sure = console.read_line();
    // Only a plain yes gives the game up. Enter or any other answer falls out of the loop body,
    // and the whole offer is drawn again from its first question.
    if (sure == "s" || sure == "S") return false;
  }
}

}  // namespace spiraletto
