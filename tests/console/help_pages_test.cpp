#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/screen_copy.h"
#include "console/screens.h"

namespace spiraletto {
namespace {

// Forwards to a ScriptedConsole and remembers where in the transcript each
// clear happened, so that every page can be cut out exactly.
class PageRecorder final : public Console {
 public:
  explicit PageRecorder(ScriptedConsole& inner) : inner_(inner) {}
  void write(std::string_view text) override { inner_.write(text); }
  std::string read_line() override { return inner_.read_line(); }
  void clear_screen() override {
    inner_.clear_screen();
    clears_.push_back(inner_.transcript().size());
  }
  void set_colours(std::string_view code) override { inner_.set_colours(code); }
  void pause() override { inner_.pause(); }
  bool shows_extras() const override { return inner_.shows_extras(); }

  // The text written between consecutive clears.
  std::vector<std::string> pages() const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < clears_.size(); ++i) {
      result.push_back(inner_.transcript().substr(clears_[i], clears_[i + 1] - clears_[i]));
    }
    return result;
  }
  std::size_t clears() const { return clears_.size(); }

 private:
  ScriptedConsole& inner_;
  std::vector<std::size_t> clears_;
};

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

std::string heading_line(int page) {
  return std::string(45, ' ') + "AIUTO DELLO SPIRALETTO (PAG. " + std::to_string(page) + ")";
}

class HelpPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    show_help_pages(recorder_);
    pages_ = recorder_.pages();
  }

  ScriptedConsole console_{{"", "", ""}};
  PageRecorder recorder_{console_};
  std::vector<std::string> pages_;
};

TEST_F(HelpPagesTest, ThreePagesEachAfterAClearAndEndingWithAPause) {
  EXPECT_EQ(console_.answers_left(), 0u);
  ASSERT_EQ(recorder_.clears(), 4u);  // one per page and one after the last
  EXPECT_TRUE(console_.since_last_clear().empty());
  ASSERT_EQ(pages_.size(), 3u);
  const std::string ending = "\n\n  " + std::string(kPausePrompt) + "\n";
  for (int page = 1; page <= 3; ++page) {
    const std::string& text = pages_[page - 1];
    SCOPED_TRACE(page);
    EXPECT_EQ(text.rfind("\n" + heading_line(page) + "\n", 0), 0u);
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  }
  // Page 2 has one extra line break after its heading, before a paragraph
  // that itself starts without an empty line.
  EXPECT_EQ(pages_[1].rfind("\n" + heading_line(2) + "\n\n -BONUS ZERO LETTERE: ", 0), 0u);
  EXPECT_NE(pages_[2].find("\n  BUON DIVERTIMENTO!!!\n\n  " + std::string(kPausePrompt)),
            std::string::npos);
}

// On a terminal a fourth and a fifth page follow, in the pages' style, on
// what the game does beyond its rules; the three pages before them are those
// of plain mode byte for byte.
TEST_F(HelpPagesTest, TwoMorePagesOnATerminalOnly) {
  ScriptedConsole terminal{{"", "", "", "", ""}};
  terminal.set_shows_extras(true);
  PageRecorder recorder{terminal};
  show_help_pages(recorder);
  EXPECT_EQ(terminal.answers_left(), 0u);
  EXPECT_TRUE(terminal.since_last_clear().empty());
  const std::vector<std::string> pages = recorder.pages();
  ASSERT_EQ(pages.size(), 5u);
  for (std::size_t page = 0; page < 3; ++page) EXPECT_EQ(pages[page], pages_[page]);
  const std::string& fourth = pages[3];
  EXPECT_EQ(fourth.rfind("\n" + heading_line(4) + "\n\n -OLTRE LE REGOLE: ", 0), 0u) << fourth;
  EXPECT_EQ(pages[4].rfind("\n" + heading_line(5) + "\n\n -TABELLONE DEL GIORNO ", 0), 0u)
      << pages[4];
  const std::string both = fourth + pages[4];
  for (const std::string& page : {fourth, pages[4]}) {
    EXPECT_EQ(page.substr(page.size() - 5 - kPausePrompt.size()),
              "\n\n  " + std::string(kPausePrompt) + "\n");
  }
  for (const std::string_view said :
       {"SCHERMO COMPATTO", "hunspell-it", "--rigoroso", "--oggi", "--rivedi", "R A FINE PARTITA",
        "--sfida", "RIPRENDERE", "--statistiche", "FORZA", "Ctrl-C", "SENZA TARATURA"}) {
    EXPECT_NE(both.find(said), std::string::npos) << said;
  }
  // They flow: broken at blanks to the window, each fits a compact window of
  // 80 x 30 and the full one of 151 x 44, the pause's line the last.
  for (const std::string& page : {fourth, pages[4]}) {
    for (const auto& [columns, rows] : {std::pair{80, 30}, std::pair{151, 44}}) {
      const std::string fitted = wrapped_at_words(page, columns);
      EXPECT_LE(std::count(fitted.begin(), fitted.end(), '\n'), rows) << fitted;
      for (const std::string& line : split_lines(fitted)) {
        // Its accented capitals are two bytes each; the width is in characters.
        EXPECT_LT(columns_of(line), columns) << line;
      }
    }
  }
}

TEST_F(HelpPagesTest, LinesArePlainAsciiAndAtMost130Wide) {
  for (const std::string& page : pages_) {
    for (const std::string& line : split_lines(page)) {
      EXPECT_LE(line.size(), 130u) << line;
      for (char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~') << line;
      if (line.find("AIUTO DELLO SPIRALETTO") == std::string::npos) {
        EXPECT_EQ(line.find("   "), std::string::npos)
            << "justifying only doubles blanks: " << line;
      }
    }
  }
}

// Every paragraph with the number of lines it takes on its page, in order, and
// whether an empty line comes before it.
struct ParagraphShape {
  int page;
  std::string_view heading;
  std::size_t lines;
  bool after_empty_line;
};

constexpr ParagraphShape kShapes[] = {
    {1, "-PREMESSA:", 3, true},
    {1, "-COME SI GIOCA:", 13, true},
    {1, "-REGOLA DEL GIOCO:", 5, true},
    {1, "-FORMULA DEL GIOCO:", 3, true},
    {1, "-REGOLA DI INPUT:", 5, true},
    {1, "-PAROLA GIOCATA DAL COMPUTER SUL TABELLONE:", 2, true},
    {1, "-DEFINIZIONE DI FINE GIOCO:", 1, false},
    {2, "-BONUS ZERO LETTERE:", 1, true},  // page 2's extra line break
    {2, "-BONUS DIZIONARIO:", 1, false},
    {2, "-BONUS ZIGZAG:", 2, false},
    {2, "-BONUS DELLA LETTERE RARE Q,H,Z:", 1, false},
    {2, "-BONUS COMPENSAZIONE", 3, false},
    {2, "-BONUS VERSO DI LETTURA:", 5, false},
    {2, "-BONUS NUMERO DI POSIZIONE CHE TERMINA CON 5 OD 8 (SOLO IPER-ARDUO):", 1, false},
    {2, "-REGOLA DEI BONUS:", 1, false},
    {2, "-DIZIONARIO:", 5, true},
    {2, "-DISTORSIONE DEL TABELLONE:", 3, true},
    {2, "-PRESENZA NUMERICA DELLE LETTERE:", 11, true},
    {3, "-FINALE:", 4, true},
    {3, "-VITTORIA DEL BONUS ZERO LETTERE:", 3, true},
    {3, "-QUANDO SI VEDE CHE SI PERDE:", 5, true},
    {3, "-RICERCA PAROLA NEL DIZIONARIO SOLO PER VERIFICA:", 2, true},
    {3, "-TARATURA DEL LIVELLO DI GIOCO:", 4, true},
    {3, "-NOTA SU PROBLEMI VARI:", 2, false},
    {3, "-NOTA SUL SALVATAGGIO DEL GIOCO:", 1, false},
    {3, "-NOTA SUI LIVELLI:", 2, false},
    {3, "-NOTA SUI LIVELLI ELEMENTARE, FACILE E BASSO:", 1, false},
    {3, "-NOTA SOLO PER IL LIVELLO IPER-ARDUO:", 7, false},
};

TEST_F(HelpPagesTest, EveryParagraphHasItsHeadingAndLineCountInOrder) {
  // Cut each page into paragraphs: a paragraph starts at a line " -", and its
  // further lines are indented by two blanks.
  struct Found {
    int page;
    std::string heading_line;
    std::size_t lines;
    bool after_empty_line;
  };
  std::vector<Found> found;
  for (int page = 1; page <= 3; ++page) {
    std::vector<std::string> lines = split_lines(pages_[page - 1]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.rfind(" -", 0) == 0) {
        found.push_back({page, line, 1, i > 0 && lines[i - 1].empty()});
      } else if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ' && !found.empty() &&
                 found.back().page == page && lines[i - 1].size() > 0 &&
                 line.find("BUON DIVERTIMENTO") == std::string::npos &&
                 line.find(kPausePrompt) == std::string::npos) {
        ++found.back().lines;
      }
    }
  }
  ASSERT_EQ(found.size(), std::size(kShapes));
  for (std::size_t i = 0; i < found.size(); ++i) {
    const ParagraphShape& want = kShapes[i];
    SCOPED_TRACE(std::string(want.heading));
    EXPECT_EQ(found[i].page, want.page);
    EXPECT_EQ(found[i].heading_line.rfind(" " + std::string(want.heading) + " ", 0), 0u);
    EXPECT_EQ(found[i].lines, want.lines);
    EXPECT_EQ(found[i].after_empty_line, want.after_empty_line);
  }
}

TEST_F(HelpPagesTest, WorkedExamplesAgreeWithTheRules) {
  const std::string all = pages_[0] + pages_[1] + pages_[2];
  const std::pair<int, std::string_view> examples[] = {
      {1, "50 x 9 : 6 = 75 PUNTI"},  // CASA at K = 50 with hops 1, 3, 2
      {1, "K VALE 35 AL LIV. 1, 40 AL LIV. 2, 45 AL LIV. 3 E 50"},
      {2, "7 x 3 : 5 = 4,2, QUINDI 4 PUNTI"},   // GATTO's reading bonus at ARDUO
      {2, "DIRETTE A DESTRA O A SUD FORMANO"},  // a step straight south is oriented too
      {2, "EQUINOZIO = 30 + 10 = 40 PUNTI"},
      {2, "0, 1, 1, 2, 2, 2, 3, 3"},  // zigzag multipliers by level
      {2, "4050 PAROLE"},
      {2, "150 LETTERE (72 VOCALI E 78 CONSONANTI)"},
      {2, "A ED O: 22 CIASCUNA."},
      {3, "45, 175, 78, 348"},
  };
  for (const auto& [page, example] : examples) {
    EXPECT_NE(pages_[page - 1].find(example), std::string::npos) << example;
  }
  // The words the player types or sees keep their own case.
  for (std::string_view word : {"passo", "nuovo", " t ", " st ", " @ ", " N "}) {
    EXPECT_NE(all.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace spiraletto
