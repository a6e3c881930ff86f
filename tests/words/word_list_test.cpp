// How well the words that count match the rules, measured on a list of
// words chosen by hand without looking at the game's lists: everyday
// singular nouns, which should count, and words that are not singular
// nouns (plurals, verb forms, proper names), which should not.  The README
// quotes the figures that this list gives; a change of what counts that
// moves them shows here first.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "words/words.h"

namespace spiraletto {
namespace {

constexpr std::string_view kEverydayNouns[] = {
    "CASA",     "TAVOLO",     "SEDIA",      "LETTO",      "FINESTRA",  "PORTA",      "CUCINA",
    "BAGNO",    "LIBRO",      "PENNA",      "MATITA",     "QUADERNO",  "SCUOLA",     "MAESTRA",
    "AMICO",    "FAMIGLIA",   "MADRE",      "PADRE",      "FRATELLO",  "SORELLA",    "NONNO",
    "ZIO",      "CANE",       "GATTO",      "CAVALLO",    "MUCCA",     "PECORA",     "UCCELLO",
    "PESCE",    "ALBERO",     "FIORE",      "FOGLIA",     "ERBA",      "PRATO",      "MONTAGNA",
    "FIUME",    "LAGO",       "MARE",       "SPIAGGIA",   "SOLE",      "LUNA",       "STELLA",
    "CIELO",    "NUVOLA",     "PIOGGIA",    "NEVE",       "VENTO",     "STRADA",     "PIAZZA",
    "CITTA",    "PAESE",      "NEGOZIO",    "MERCATO",    "PANE",      "LATTE",      "FORMAGGIO",
    "UOVO",     "MELA",       "PERA",       "ARANCIA",    "LIMONE",    "PATATA",     "POMODORO",
    "CIPOLLA",  "CAROTA",     "MINESTRA",   "PASTA",      "CARNE",     "ZUCCHERO",   "SALE",
    "ACQUA",    "VINO",       "BICCHIERE",  "PIATTO",     "FORCHETTA", "COLTELLO",   "CUCCHIAIO",
    "TAZZA",    "BOTTIGLIA",  "CAMICIA",    "GONNA",      "SCARPA",    "CAPPELLO",   "GIACCA",
    "OROLOGIO", "TELEFONO",   "TELEVISORE", "LAMPADA",    "CHIAVE",    "BORSA",      "TRENO",
    "AUTOBUS",  "BICICLETTA", "MACCHINA",   "AEREO",      "NAVE",      "STAZIONE",   "OSPEDALE",
    "MEDICO",   "LAVORO",     "UFFICIO",    "GIORNALE",   "LETTERA",   "REGALO",     "FESTA",
    "GIOCO",    "PALLA",      "MUSICA",     "CANZONE",    "TEATRO",    "CINEMA",     "MATTINA",
    "SERA",     "NOTTE",      "GIORNO",     "SETTIMANA",  "ANNO",      "CUORE",      "TESTA",
    "MANO",     "PIEDE",      "OCCHIO",     "NASO",       "BOCCA",     "DENTE",      "CAPELLO",
    "BRACCIO",  "GAMBA",      "SPALLA",     "MATTARELLO", "SALIERA",   "SCOLAPASTA", "GIOVENTU",
};

constexpr std::string_view kPlurals[] = {
    "TAVOLI",    "LIBRI",    "CASE",   "SEDIE",  "CANI",    "GATTI",     "FIORI",     "ALBERI",
    "AMICI",     "STRADE",   "UOVA",   "DITA",   "BRACCIA", "BUOI",      "UOMINI",    "MANI",
    "GINOCCHIA", "LENZUOLA", "OSSA",   "LABBRA", "MELE",    "PERE",      "SCARPE",    "CAMICIE",
    "GIORNI",    "ANNI",     "NOTTI",  "OCCHI",  "DENTI",   "PIEDI",     "MEDICI",    "LAGHI",
    "FIUMI",     "MONTAGNE", "STELLE", "NUVOLE", "PIATTI",  "BICCHIERI", "BOTTIGLIE", "CHIAVI",
};

constexpr std::string_view kVerbForms[] = {
    "MANGIAVAMO", "MANGIO",    "BEVIAMO",    "DORMIVANO", "CORRERE",    "PARLATE",   "SCRIVEVO",
    "LEGGONO",    "ANDIAMO",   "VENGONO",    "FACEVANO",  "DICEVA",     "VEDRAI",    "SENTIRETE",
    "PORTERANNO", "CANTAVA",   "BALLIAMO",   "GIOCARONO", "CAMMINANDO", "PENSATO",   "CAPISCO",
    "FINISCONO",  "PARTIRONO", "ARRIVANO",   "TORNEREMO", "ASPETTAVO",  "GUARDANDO", "CERCARE",
    "TROVATO",    "APRIRE",    "CHIUDEVANO", "SALIRE",    "SCENDIAMO",  "VOLEVO",    "POTREMMO",
    "DOVETE",     "SAPEVANO",  "CONOSCO",    "RIDEVA",    "PIANGONO",
};

constexpr std::string_view kProperNames[] = {
    "MARIO",   "GIULIA",  "ROMA",     "MILANO",   "NAPOLI",    "TORINO",  "FIRENZE",
    "VENEZIA", "PALERMO", "SICILIA",  "SARDEGNA", "ITALIA",    "FRANCIA", "GERMANIA",
    "EUROPA",  "TEVERE",  "PIEMONTE", "GIUSEPPE", "FRANCESCO", "LUCIA",
};

template <std::size_t N>
std::vector<std::string_view> where(const std::string_view (&words)[N], bool counts) {
  std::vector<std::string_view> found;
  for (const std::string_view word : words) {
    if (judge_word(word).counts() == counts) found.push_back(word);
  }
  return found;
}

// The figures that the README gives: of the everyday nouns, which do not
// count; of the other words, which count (and so are not refused).
TEST(WordList, GivesTheReadmesFigures) {
  EXPECT_EQ(std::size(kEverydayNouns), 133u);
  EXPECT_EQ(where(kEverydayNouns, false),
            (std::vector<std::string_view>{"MATTARELLO", "SALIERA", "SCOLAPASTA", "GIOVENTU"}));
  EXPECT_EQ(std::size(kPlurals) + std::size(kVerbForms) + std::size(kProperNames), 100u);
  EXPECT_EQ(where(kPlurals, true), std::vector<std::string_view>{});
  EXPECT_EQ(where(kVerbForms, true), std::vector<std::string_view>{});
  EXPECT_EQ(where(kProperNames, true), std::vector<std::string_view>{});
}

}  // namespace
}  // namespace spiraletto
