// Whole games on words that count only (--rigoroso): the game's Dictionary
// and the lexicon of nouns decide instead of the question, the Italian
// dictionary gives the reason of a refusal, and the record says the game was
// strict and which words counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "flow/game_fixture.h"
#include "game/tables.h"
#include "words/italian_dictionary.h"
#include "words/lexicon.h"
#include "words/words.h"

namespace spiraletto {
namespace {

PlayOptions strict_play() {
  PlayOptions play;
  play.strict = true;
  return play;
}

using testing::GameConsole;
using testing::kSeed;
using testing::ScreenView;
using testing::StarvedRandom;

// The Positions that spell `word` from the letters in view, or empty.
std::string positions_of(const ScreenView& view, std::string_view word) {
  std::vector<bool> used(view.letters.size());
  std::string positions;
  for (const char letter : word) {
    std::size_t i = 0;
    while (i < view.letters.size() && (used[i] || view.letters[i].first != letter)) ++i;
    if (i == view.letters.size()) return {};
    used[i] = true;
    positions += (positions.empty() ? "" : " ") + std::to_string(view.letters[i].second);
  }
  return positions;
}

struct StrictRun {
  GameConsole console;
  std::vector<GameRecord> kept;
  std::string played;  // the lexicon's noun played

  void run() {
    StarvedRandom rng;
    const RecordSink sink = [this](const GameRecord& record) -> std::optional<std::string> {
      kept.push_back(record);
      return std::nullopt;
    };
    EXPECT_EQ(run_program(
                  console, rng, [] { return kSeed; }, sink, strict_play()),
              0);
  }

  // ZQZQV and MANGIAVAMO (refused: a key for each pause), then the first
  // noun of the lexicon that the game's Dictionary lacks and the Board
  // spells, then a pass: the starved computer passed too, so the game is
  // over; no new game.
  void script() {
    console.start(5);
    console.answers({"ZQZQV", "key", "MANGIAVAMO", "key"});
    console.answer([this](std::string_view screen) -> std::vector<std::string> {
      const ScreenView view = testing::read_screen(screen);
      for (int i = 0; i < lexicon_size(); ++i) {
        const std::string_view word = lexicon_entry(i);
        if (word.size() < 5 || dictionary_find(word) || !judge_word(word).counts()) continue;
        const std::string positions = positions_of(view, word);
        if (positions.empty()) continue;
        played = word;
        return {std::string(word), positions};
      }
      return {"passo"};
    });
    console.answers({"passo", "N"});
  }
};

// The scripted console reads and shows bytes, as in a locale that is not
// UTF-8: the game's own lines write their accented letters as its screens
// do.
constexpr std::string_view kRefused =
    "\n ERRORE! NESSUN DIZIONARIO CONOSCE LA PAROLA ZQZQV: IN MODALITA' RIGOROSA NON SI PUO' "
    "GIOCARE, RIPETI!\n Premi un tasto per continuare...\n";
constexpr std::string_view kRefusedVerb =
    "\n ERRORE! MANGIAVAMO E' UNA FORMA DEL VERBO MANGIARE: IN MODALITA' RIGOROSA NON SI PUO' "
    "GIOCARE, RIPETI!\n Premi un tasto per continuare...\n";

TEST(StrictGame, RefusesNonsensePlaysItalianWordsAndIsRecordedStrict) {
  const std::optional<DictionaryFiles> files =
      find_dictionary(dictionary_folders(std::getenv("DICPATH")));
  ItalianDictionary italian(files);
  if (!italian.installed()) {
    GTEST_SKIP() << "no Hunspell it_IT dictionary (apt-get install hunspell-it), or a build "
                    "without libhunspell";
  }
  const UseItalianDictionary use(italian);
  StrictRun run;
  run.script();
  run.run();
  ASSERT_FALSE(run.played.empty()) << "the Board spells none of the lexicon's nouns";
  const std::string& out = run.console.transcript();
  EXPECT_NE(out.find(kRefused), std::string::npos);
  EXPECT_NE(out.find(kRefusedVerb), std::string::npos);
  EXPECT_EQ(out.find("LA CONFERMI? (S/N)"), std::string::npos);  // the word's question
  EXPECT_NE(out.find("\n BENE, E' UN NOME DEL LESSICO ITALIANO: " + run.played + " ("),
            std::string::npos);
  EXPECT_TRUE(run.console.notices().empty());
  ASSERT_EQ(run.kept.size(), 1u);
  EXPECT_TRUE(run.kept[0].strict);
  EXPECT_EQ(run.kept[0].word_set, word_set_identity());
  EXPECT_EQ(run.kept[0].best_word, run.played);
  EXPECT_EQ(run.console.answers_left(), 0u);
}

TEST(StrictGame, WithoutTheItalianDictionarySaysSoWhenTheGameBegins) {
  ItalianDictionary none(std::nullopt);
  const UseItalianDictionary use(none);
  StrictRun run;
  run.console.start(5);
  run.console.answers({"ZQZQV", "key", "passo", "N"});
  run.run();
  EXPECT_NE(run.console.transcript().find(
                "\n ERRORE! IL LESSICO DEI NOMI NON CONOSCE LA PAROLA ZQZQV: IN MODALITA' RIGOROSA "
                "NON SI PUO' GIOCARE, RIPETI!"),
            std::string::npos);
  EXPECT_EQ(run.console.notices(),
            std::vector<std::string>{
                "Modalità rigorosa senza il dizionario italiano (pacchetto hunspell-it): valgono "
                "il dizionario del gioco e i nomi del lessico, ma un rifiuto non dirà se la "
                "parola è italiana."});
  ASSERT_EQ(run.kept.size(), 1u);
  EXPECT_TRUE(run.kept[0].strict);
}

}  // namespace
}  // namespace spiraletto
