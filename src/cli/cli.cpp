#include "cli/cli.h"

#include <array>
#include <charconv>
#include <ostream>
#include <vector>

#include "record/statistics.h"

namespace spiraletto {

namespace {

#ifndef SPIRALETTO_VERSION
#define SPIRALETTO_VERSION "0"
#endif

constexpr std::string_view kProgram = "spiraletto";

struct KnownOption {
  std::string_view long_name;
  char short_name;
  bool takes_value;
  Action action;  // Play for options that only set a value
  std::string_view usage;
};

// One table drives the parser and the usage text alike.
constexpr std::array kOptions{
    KnownOption{"seed", 's', true, Action::Play,
                "  -s, --seed N        primo tabellone dal seme N (0-4294967295), per rigiocarlo"},
    KnownOption{"statistiche", 'S', false, Action::Statistics,
                "  -S, --statistiche   mostra le statistiche delle partite registrate ed esce"},
    KnownOption{"help", 'h', false, Action::Help,
                "  -h, --help          mostra questo aiuto ed esce"},
    KnownOption{"version", 'V', false, Action::Version,
                "  -V, --version       mostra la versione ed esce"},
};

Options misuse(std::string error) {
  Options options;
  options.action = Action::Misuse;
  options.error = std::move(error);
  return options;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Digits only (leading zeros allowed), at most 4294967295.
std::optional<unsigned> parse_seed(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value > 0xFFFFFFFFULL) {
    return std::nullopt;
  }
  return static_cast<unsigned>(value);
}

// The option named by a long name or an unambiguous prefix of one.
const KnownOption* find_long(std::string_view name, std::string& error) {
  std::vector<const KnownOption*> matches;
  for (const KnownOption& known : kOptions) {
    if (known.long_name == name) return &known;
    if (known.long_name.starts_with(name)) matches.push_back(&known);
  }
  if (matches.size() == 1) return matches.front();
  error = (matches.empty() ? "opzione non riconosciuta: " : "opzione ambigua: ") +
          quoted("--" + std::string(name));
  return nullptr;
}

const KnownOption* find_short(char name) {
  for (const KnownOption& known : kOptions) {
    if (known.short_name == name) return &known;
  }
  return nullptr;
}

std::string display_name(const KnownOption& known, bool as_long) {
  return as_long ? "--" + std::string(known.long_name) : std::string("-") + known.short_name;
}

// Applies one recognised option.  Gives false (with `options` a misuse) when
// its value is missing or malformed.
bool apply(const KnownOption& known, bool as_long, std::optional<std::string_view> value,
           Options& options) {
  if (!known.takes_value) {
    if (value) {
      options = misuse("l'opzione " + display_name(known, as_long) + " non vuole argomenti");
      return false;
    }
    options.action = known.action;
    return true;
  }
  if (!value) {
    options = misuse("l'opzione " + display_name(known, as_long) + " richiede un argomento");
    return false;
  }
  const std::optional<unsigned> seed = parse_seed(*value);
  if (!seed) {
    options = misuse("seme non valido: " + quoted(*value) + " (un intero da 0 a 4294967295)");
    return false;
  }
  options.seed = seed;
  return true;
}

bool acts_now(Action action) { return action == Action::Help || action == Action::Version; }

}  // namespace

std::string_view program_version() { return SPIRALETTO_VERSION; }

Options parse_command_line(std::span<const std::string_view> args) {
  Options options;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      return misuse("argomento inatteso: " + quoted(arg));
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      const std::size_t equals = body.find('=');
      std::string error;
      const KnownOption* known = find_long(body.substr(0, equals), error);
      if (known == nullptr) return misuse(error);
      std::optional<std::string_view> value;
      if (equals != std::string_view::npos) {
        value = body.substr(equals + 1);
      } else if (known->takes_value && i + 1 < args.size()) {
        value = args[++i];
      }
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
        if (k + 1 < arg.size()) {
          value = arg.substr(k + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        }
        k = arg.size();
      }
      if (!apply(*known, false, value, options)) return options;
      if (acts_now(options.action)) return options;
    }
  }
  return options;
}

SeedSource seed_source(std::optional<unsigned> first) {
  if (!first) return clock_seed;
  return [first, used = false]() mutable {
    if (used) return clock_seed();
    used = true;
    return *first;
  };
}

int run_command(const Options& options, const RecordPlace& record, std::ostream& out,
                std::ostream& err) {
  switch (options.action) {
    case Action::Help:
      out << "Uso: " << kProgram << " [OPZIONE]...\n"
          << "Gioco di parole in italiano contro il computer, per la console di testo.\n\n";
      for (const KnownOption& known : kOptions) out << known.usage << '\n';
      out << "\nSenza opzioni il tabellone di ogni partita nasce dall'orologio.\n"
          << "Le partite giocate vanno nel registro $XDG_STATE_HOME/spiraletto/partite\n"
          << "(di norma ~/.local/state/spiraletto/partite); SPIRALETTO_REGISTRO=0 lo spegne.\n"
          << "Guida completa: man 6 " << kProgram << '\n';
      break;
    case Action::Version:
      out << kProgram << ' ' << program_version() << '\n';
      break;
    case Action::Statistics:
      if (const int status = run_statistics(record, out, err); status != 0) return status;
      break;
    case Action::Misuse:
      err << kProgram << ": " << options.error << '\n'
          << "Prova '" << kProgram << " --help' per maggiori informazioni.\n";
      err.flush();
      return kMisuseStatus;
    default:
      return 0;
  }
  out.flush();
  if (!out) {
    err << kProgram << ": errore di scrittura sullo standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace spiraletto
