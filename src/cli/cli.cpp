/*
 * Turns the program's arguments into an Options value, prepares from it the seeds and the record
 * lookups that a game needs, and carries out the actions that print and exit. One constant table
 * describes the options: parsing finds a row in it, takes the row's value if it has one, checks
 * that no second action is asked for, and only then applies it. A fault at any step replaces the
 * whole result with a Misuse, which run_command later turns into an error line and exit status.
 * Seeds and challenge codes are checked while parsing, so a bad one is refused before any game
 * starts.
 */
#include "cli/cli.h"

#include <unistd.h>

#include <array>
#include <ctime>
#include <ostream>
#include <vector>

#include "challenge/challenge.h"
#include "console/typed_text.h"
#include "record/rating.h"
#include "record/statistics.h"
#include "review/review_file.h"
#include "today/today.h"

namespace spiraletto {

namespace {

#ifndef SPIRALETTO_VERSION
// The fallback must stay a string literal: program_version gives a view straight onto it.
#define SPIRALETTO_VERSION "0"
#endif

// One row of the option table. A row's address is the option's identity: the find functions give
// pointers into the table and the parser compares them, so "-o" and "--oggi" count as the same
// option.
struct KnownOption {
  std::string_view long_name;
  // '\0' when the option has no short form.
  char short_name;
  bool takes_value;
  Action action;  // Play for options that only set a value
  std::string_view usage;
  bool PlayOptions::*play_flag = nullptr;  // the way of play that the option turns on
  // What the line asks for besides playing as always: one at most.
  bool is_action = false;
};

// Blocks on a UTF-8 terminal; ASCII in a pipe, a file or another encoding.
ChartGlyphs chart_glyphs() {
  // This asks about the process's standard output, not about the stream given to run_command; the
  // choice of glyphs fits only when the two are the same.
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  return terminal && detect_typed_text().encoding == TextEncoding::Utf8 ? ChartGlyphs::Blocks
                                                                        : ChartGlyphs::Ascii;
}

// One table drives the parser and the usage text alike.
constexpr std::array kOptions{
    KnownOption{"seed", 's', true, Action::Play,
                "  -s, --seed N        genera il primo tabellone dal seme N (da 0 a 4294967295),\n"
                "                      per poterlo rigiocare"},
    KnownOption{"rigoroso", 'r', false, Action::Play,
                "  -r, --rigoroso      solo parole conosciute: una parola che né il gioco\n"
                "                      né il lessico dei nomi (Morph-it!) contengono\n"
                "                      è rifiutata, senza la domanda LA CONFERMI?",
                &PlayOptions::strict},
    KnownOption{"oggi", 'o', false, Action::Play,
                "  -o, --oggi          gioca il tabellone del giorno: lo stesso per tutti in\n"
                "                      quella data, al livello del giorno della settimana",
                &PlayOptions::today, true},
    KnownOption{"senza-mouse", 'm', false, Action::Play,
                "  -m, --senza-mouse   il mouse non sceglie le posizioni: resta la selezione\n"
                "                      del terminale (anche con SPIRALETTO_MOUSE=0)",
                &PlayOptions::no_mouse},
    KnownOption{"sfida", '\0', true, Action::Play,
                "      --sfida CODICE  raccogli la sfida di un amico: il suo tabellone, al suo\n"
                "                      livello e con le sue parole, contro il suo punteggio",
                nullptr, true},
    KnownOption{"statistiche", 'S', false, Action::Statistics,
                "  -S, --statistiche   mostra le statistiche delle partite registrate ed esce",
                nullptr, true},
    KnownOption{"rivedi", 'R', false, Action::Review,
                "  -R, --rivedi        mostra la mossa migliore di ogni turno dell'ultima\n"
                "                      partita finita, accanto alla tua, ed esce",
                nullptr, true},
    KnownOption{"help", 'h', false, Action::Help,
                "  -h, --help          mostra questo aiuto ed esce"},
    KnownOption{"version", 'V', false, Action::Version,
                "  -V, --version       mostra la versione ed esce"},
};

// Starts from fresh Options, so whatever earlier arguments had set is dropped along with the
// faulty line.
Options misuse(std::string error) {
  Options options;
  options.action = Action::Misuse;
  options.error = std::move(error);
  return options;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The option named by a long name or an unambiguous prefix of one.  `arg`
// is the whole argument, for the error.
const KnownOption* find_long(std::string_view name, std::string_view arg, std::string& error) {
  // Prefix matches are gathered, not returned at the first, because an exact name further down the
  // table must win over them. "--st" finds only statistiche, while "--se" finds both seed and
  // senza-mouse and is refused as ambiguous.
  std::vector<const KnownOption*> matches;
  for (const KnownOption& known : kOptions) {
    if (known.long_name == name) return &known;
    // Every name starts with the empty string, so without the first test "--=5" would be reported
    // as ambiguous among all the options instead of unknown.
    if (!name.empty() && known.long_name.starts_with(name)) matches.push_back(&known);
  }
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    error = "opzione non riconosciuta: " + quoted(arg);
    return nullptr;
  }
  error = "opzione ambigua: " + quoted(arg) + " (";
  for (const KnownOption* known : matches) {
    if (known != matches.front()) error += ", ";
    error += "--" + std::string(known->long_name);
  }
  error += ")";
  return nullptr;
}

const KnownOption* find_short(char name) {
  // '\0' marks rows without a short form, so looking it up would wrongly find sfida.
  if (name == '\0') return nullptr;
  for (const KnownOption& known : kOptions) {
    if (known.short_name == name) return &known;
  }
  return nullptr;
}

// Gives the full name even when a prefix was typed: "--sta" is reported as "--statistiche".
std::string display_name(const KnownOption& known, bool as_long) {
  return as_long ? "--" + std::string(known.long_name) : std::string("-") + known.short_name;
}

// Applies one recognised option.  Gives false (with `options` a misuse) when
// its value is missing or malformed.
bool apply(const KnownOption& known, bool as_long, std::optional<std::string_view> value,
           Options& options) {
  if (!known.takes_value) {
    // Only the "--name=value" form can lead here, as in "--oggi=1": the parser never hands a
    // following argument to an option that takes none, and in "-r5" the 5 is looked up as another
    // short option.
    if (value) {
      options = misuse("l'opzione " + display_name(known, as_long) + " non accetta argomenti");
      return false;
    }
    // An option that only sets a way of play leaves the action as it was:
    // "-S -r" still shows the statistics.
    if (known.action != Action::Play) options.action = known.action;
    if (known.play_flag != nullptr) options.play.*known.play_flag = true;
    return true;
  }
  if (!value) {
    options = misuse("l'opzione " + display_name(known, as_long) + " richiede un argomento");
    return false;
  }
  // Options with a value are told apart here by name, and any other than sfida is read as a seed;
  // a new one needs its own branch before that.
  if (known.long_name == "sfida") {
    const auto playable = playable_challenge(*value);
    if (const auto* refused = std::get_if<CodeRefusal>(&playable)) {
      options = misuse(refused->why);
      return false;
    }
    // Stores the code written anew from the decoded challenge, so the rest of the program sees one
    // spelling however it was typed. The dereference relies on a challenge read from a code
    // fitting the layout again.
    options.play.challenge = *encode_challenge(std::get<Challenge>(playable));
    return true;
  }
  const std::optional<unsigned> seed = parse_decimal(*value);
  if (!seed) {
    options = misuse("seme non valido: " + quoted(*value) + " (serve un intero da 0 a 4294967295)");
    return false;
  }
  // A repeated --seed is no fault: the last one counts.
  options.seed = seed;
  return true;
}

// Help and Version end the parsing at once, so "-h --nonsense" still shows the help, while "-S
// --nonsense" is a misuse because the rest of the line is read.
bool acts_now(Action action) { return action == Action::Help || action == Action::Version; }

}  // namespace

std::string_view program_version() { return SPIRALETTO_VERSION; }

// Walks the arguments once, the index also stepping over those consumed as values. When one_action
// or apply gives false it has already put the misuse into `options`, which is why that is returned
// as it stands.
Options parse_command_line(std::span<const std::string_view> args) {
  Options options;
  bool options_ended = false;
  // The first action named, as it was written; a second one is a misuse.
  const KnownOption* action = nullptr;
  std::string action_name;
  const auto one_action = [&](const KnownOption& known, bool as_long) {
    if (!known.is_action) return true;
    // Repeating the same action is allowed, and the error then quotes its latest spelling: "-S
    // --statistiche -R" complains of --statistiche and -R.
    if (action == nullptr || action == &known) {
      action = &known;
      action_name = display_name(known, as_long);
      return true;
    }
    options = misuse("una sola azione per volta: " + action_name + " e " +
                     display_name(known, as_long) + " non vanno insieme");
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // No positional arguments exist, so after "--" anything is refused, a second "--" included. An
    // empty argument is refused here too, as it does not start with a hyphen.
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      return misuse("argomento non previsto: " + quoted(arg));
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      // Only the first '=' separates, so a value may contain others. Without one, the substr below
      // takes the whole body as the name.
      const std::size_t equals = body.find('=');
      std::string error;
      const KnownOption* known = find_long(body.substr(0, equals), arg, error);
      if (known == nullptr) return misuse(error);
      std::optional<std::string_view> value;
      if (equals != std::string_view::npos) {
        value = body.substr(equals + 1);
      } else if (known->takes_value && i + 1 < args.size()) {
        // The next argument is taken whatever it looks like: in "--seed --help" the value is
        // "--help", refused as a seed, and no help is shown.
        value = args[++i];
      }
      if (!one_action(*known, true)) return options;
      if (!apply(*known, true, value, options)) return options;
      if (acts_now(options.action)) return options;
      continue;
    }
    // A cluster of short options: "-hV", "-s5", "-s 5".
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const KnownOption* known = find_short(arg[k]);
      if (known == nullptr) {
        return misuse("opzione non riconosciuta: " + quoted(std::string("-") + arg[k]));
      }
      std::optional<std::string_view> value;
      if (known->takes_value) {
        // The rest of the cluster is the value if there is any, else the next argument: "-rs5" and
        // "-rs 5" both set strict play and seed 5.
        if (k + 1 < arg.size()) {
          value = arg.substr(k + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        }
        // Ends the cluster, whose remaining characters were the value; otherwise the 5 of "-s5"
        // would be looked up as an option.
        k = arg.size();
      }
      if (!one_action(*known, false)) return options;
      if (!apply(*known, false, value, options)) return options;
      if (acts_now(options.action)) return options;
    }
  }
  // Checked after the loop so that the order of the two options does not matter. --oggi with
  // --sfida needs no test here, both being actions that one_action keeps apart.
  if (options.play.today && options.seed) {
    return misuse("--oggi e --seed non vanno insieme: il seme del tabellone del giorno è la data");
  }
  if (!options.play.challenge.empty() && options.seed) {
    return misuse("--sfida e --seed non vanno insieme: il seme del tabellone è nel codice");
  }
  return options;
}

SeedSource seed_source(std::optional<unsigned> first) {
  if (!first) return clock_seed;
  // The flag lives in the closure, so a copy made before the first call would give the fixed seed
  // once more.
  return [first, used = false]() mutable {
    if (used) return clock_seed();
    used = true;
    return *first;
  };
}

std::vector<std::string_view> arguments_of(int argc, const char* const* argv) {
  // An empty argument list (argc 0) is possible: there is no name to skip.
  if (argc < 1) return {};
  // The two pointers are read as a range, empty when argc is 1. The views point into argv's own
  // strings, which must outlive them.
  return {argv + 1, argv + argc};
}

std::optional<std::string> day_unavailable(const Options& options, std::int64_t now) {
  if (!options.play.today || local_day(now)) return std::nullopt;
  return "l'orologio del sistema segna una data fuori dagli anni 2000-9999: non c'è un "
         "tabellone del giorno";
}

GameDependencies game_dependencies(const Options& options, const RecordPlace& record) {
  GameDependencies needs;
  // Without a record to consult, both callbacks keep their defaults, even with --oggi.
  if (!record.enabled || !record.path) return needs;
  if (options.play.today) {
    // The path is copied into each closure, so they stay usable after `record` is gone.
    needs.day_games = [path = *record.path](std::uint32_t day) { return find_day_game(path, day); };
  }
  // Without --oggi too: a cut day's game resumed at any start holds its day.
  needs.take_day = [path = *record.path] { return hold_day(path) != DayHold::Elsewhere; };
  return needs;
}

// The status is 0 on success, 1 when reading or writing failed and kMisuseStatus for a bad line.
// Errors go to `err` alone, so `out` can be piped.
int run_command(const Options& options, const RecordPlace& record, std::ostream& out,
                std::ostream& err) {
  switch (options.action) {
    case Action::Play:
      return 0;  // the game is not a command
    case Action::Help:
      out << "Uso: " << kProgramName << " [OPZIONE]...\n"
          << "Gioco di parole in italiano contro il computer, per la console di testo.\n\n";
      for (const KnownOption& known : kOptions) out << known.usage << '\n';
      out << "\nSenza --seed, ogni tabellone viene generato dall'ora corrente.\n"
          << "Ogni partita conclusa, e ogni partita abbandonata dopo la prima mossa, si\n"
          << "aggiunge al registro $XDG_STATE_HOME/spiraletto/partite (di norma\n"
          << "~/.local/state/spiraletto/partite); SPIRALETTO_REGISTRO=0 lo disattiva.\n"
          << "Con --oggi il seme del tabellone è la data locale AAAAMMGG: --seed AAAAMMGG\n"
          << "al livello del giorno (2 FACILE il lunedì, uno in più ogni giorno, fino a\n"
          << "8 IPER-ARDUO la domenica) ridà lo stesso tabellone. Conta solo la prima\n"
          << "partita del giorno; le altre sono di allenamento.\n"
          << "Ogni partita finita dà un codice di sfida (alla fine e con --rivedi): chi lo\n"
          << "riceve gioca lo stesso tabellone con --sfida CODICE, contro il tuo punteggio.\n"
          << "Guida completa: man 6 " << kProgramName << '\n';
      break;
    case Action::Version:
      out << kProgramName << ' ' << program_version() << '\n';
      break;
    case Action::Statistics: {
      // The games of the day close the statistics, their runs as they stand today.
      // Then the player's strength, the charts drawn in blocks on a UTF-8
      // terminal only.
      DayStreaksBuilder days;
      RatingBuilder strength;
      // The first callback feeds both builders and the second prints what they gathered, so it has
      // to run after the last game. Both hold references, so the builders must outlive the
      // section.
      const StatisticsSection day_section{[&days, &strength](const GameRecord& game) {
                                            days.add(game);
                                            strength.add(game);
                                          },
                                          [&days, &strength](std::ostream& to) {
                                            // The clock is read when printing, not when the games
                                            // are gathered.
                                            print_day_streaks(
                                                to, days.streaks(local_day(std::time(nullptr))));
                                            print_strength(to, strength, chart_glyphs());
                                          }};
      if (const std::optional<std::string> why = run_statistics(record, out, day_section)) {
        err << kProgramName << ": " << *why << '\n';
        return 1;
      }
      break;
    }
    case Action::Review:
      if (const std::optional<std::string> why = run_review(record, out)) {
        err << kProgramName << ": " << *why << '\n';
        return 1;
      }
      break;
    case Action::Misuse:
      err << kProgramName << ": " << options.error << '\n'
          << "Prova '" << kProgramName << " --help' per maggiori informazioni.\n";
      err.flush();
      return kMisuseStatus;
  }
  // Output may sit in a buffer until now, so a full disk or a closed pipe may show only after the
  // flush; testing the stream earlier could report success for text that was never written.
  out.flush();
  if (!out) {
    err << kProgramName << ": errore di scrittura sullo standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace spiraletto
