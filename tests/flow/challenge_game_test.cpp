// A friend's challenge through the whole program: a finished game's code,
// then the same Board played from it with the friend's totals alongside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge/challenge.h"
#include "flow/flow.h"
#include "flow/game_fixture.h"

namespace spiraletto {
namespace {

using testing::GameConsole;
using testing::kSeed;

struct ChallengeRun {
  GameConsole console;
  std::vector<GameRecord> kept;
  std::string first_board;  // the first game screen's Board rows

  explicit ChallengeRun(const std::string& challenge = {}, bool extras = false,
                        bool strict = false) {
    console.set_shows_extras(extras);
    console.answer("");
    // Every colour and level answer, then the challenge's key: a challenge
    // skips the main menu, so its level answer is its key.
    console.answers({"3", "s", "", "5"});
    for (int i = 0; i < 3; ++i) console.play_a_word();
    for (int i = 0; i < 6; ++i) console.answer("passo");
    console.answer("N");
    const RecordSink sink = [this](const GameRecord& record) -> std::optional<std::string> {
      kept.push_back(record);
      return std::nullopt;
    };
    PlayOptions play;
    play.challenge = challenge;
    play.strict = strict;
    GlibcRandom rng;
    EXPECT_EQ(run_program(
                  console, rng, [] { return kSeed; }, sink, play),
              0);
    const std::string& all = console.transcript();
    const std::size_t title = all.find("SPIRALETTO\n\n");
    if (title != std::string::npos) first_board = all.substr(title, 25 * 152);
  }
};

TEST(ChallengeGame, AFinishedGamesCodeDealsItsBoardAndRacesItsTotals) {
  const ChallengeRun sent;
  ASSERT_EQ(sent.kept.size(), 1U);
  const GameRecord& game = sent.kept[0];
  ASSERT_FALSE(game.code.empty());
  EXPECT_TRUE(game.challenge.empty());
  EXPECT_EQ(sent.console.exit_line(),
            "SPIRALETTO: partita " +
                std::string(game.outcome == Outcome::Won    ? "vinta"
                            : game.outcome == Outcome::Lost ? "persa"
                                                            : "pareggiata") +
                " " + std::to_string(game.player_total) + " a " +
                std::to_string(game.computer_total) +
                ", livello ALTO\nCodice di sfida: " + game.code);
  // The code stands under the result on a terminal's end screen; plain
  // mode's transcript and standard error stay the game's own.
  EXPECT_EQ(sent.console.transcript().find("Codice di sfida"), std::string::npos);
  EXPECT_TRUE(sent.console.notices().empty());
  const ChallengeRun on_terminal({}, true);
  ASSERT_EQ(on_terminal.kept.size(), 1U);
  EXPECT_EQ(on_terminal.kept[0].code, game.code);
  EXPECT_NE(on_terminal.console.transcript().find("!\n\n Codice di sfida: " + game.code +
                                                  "\n\n VUOI GIOCARE DI NUOVO?"),
            std::string::npos);
  EXPECT_EQ(on_terminal.console.exit_line(), sent.console.exit_line());

  const std::optional<Challenge> carried = read_challenge(game.code);
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->seed, kSeed);
  EXPECT_EQ(carried->level, 5);
  EXPECT_FALSE(carried->strict);
  EXPECT_EQ(carried->turns(), game.turns);
  EXPECT_EQ(carried->final_total(), game.player_total);
  EXPECT_GT(carried->totals.at(2), 0) << "three words were played";
  EXPECT_TRUE(std::is_sorted(carried->totals.begin(), carried->totals.end()));

  // The same moves from the code: the same Board and computer, so the same
  // game, a tie, and a reply code equal to the code.
  const ChallengeRun answered(game.code, true);
  ASSERT_EQ(answered.kept.size(), 1U);
  const GameRecord& reply = answered.kept[0];
  EXPECT_EQ(answered.first_board, sent.first_board);
  EXPECT_EQ(reply.challenge, game.code);
  EXPECT_EQ(reply.code, game.code);
  EXPECT_EQ(reply.player_total, game.player_total);
  const std::string& screen = answered.console.transcript();
  EXPECT_NE(screen.find("LETTERE NEL TABELLONE: 150\n SFIDA: 0 al turno 0, siete pari\n"),
            std::string::npos);
  EXPECT_NE(
      screen.find("\n SFIDA: " + std::to_string(carried->totals[0]) + " al turno 1, siete pari\n"),
      std::string::npos);
  const std::string verdict = "SFIDA PAREGGIATA: " + std::to_string(game.player_total) + " a " +
                              std::to_string(game.player_total) + ", in " +
                              std::to_string(game.turns) + " turni contro " +
                              std::to_string(game.turns);
  EXPECT_NE(screen.find("\n\n " + verdict + "\n Codice di risposta: " + game.code +
                        "\n\n VUOI GIOCARE DI NUOVO?"),
            std::string::npos);
  EXPECT_TRUE(
      answered.console.exit_line().ends_with(verdict + "\nCodice di risposta: " + game.code));

  EXPECT_EQ(screen.find("--rigoroso vale"), std::string::npos);

  // Asked for strict play, the challenge is still played as the code was,
  // and its heading says so.
  const ChallengeRun strict_asked(game.code, true, true);
  ASSERT_EQ(strict_asked.kept.size(), 1U);
  EXPECT_FALSE(strict_asked.kept[0].strict);
  EXPECT_EQ(strict_asked.kept[0].player_total, game.player_total);
  EXPECT_NE(strict_asked.console.transcript().find(
                "contro il computer).\n Come la partita di chi ti sfida, questa non è rigorosa: "
                "--rigoroso vale\n per le partite dopo di lei.\n\n Stesso tabellone"),
            std::string::npos);

  // Plain mode: the screens stay as specified; the verdict goes apart.
  const ChallengeRun plain(game.code, false);
  EXPECT_EQ(plain.console.transcript().find("SFIDA: "), std::string::npos);
  EXPECT_EQ(plain.console.notices(),
            (std::vector<std::string>{verdict, "Codice di risposta: " + game.code}));
}

}  // namespace
}  // namespace spiraletto
