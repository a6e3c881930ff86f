/*
 * Checks how the Italian dictionary is found, read and consulted. Folder names come from DICPATH
 * and a standard list, the first folder with both it_IT files supplies them, and an
 * ItalianDictionary built on those files reads them only when a word needs it. Tests of real
 * verdicts skip themselves where the files are missing, while the search for files runs on
 * temporary folders and needs no dictionary. The last test swaps the dictionary shared by the
 * whole run and checks that it comes back.
 */
#include "words/italian_dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "player/player.h"
#include "support/italian_files.h"

namespace spiraletto {
namespace {

namespace fs = std::filesystem;

// A temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the final name over the XXXXXX, so it needs a string it can modify, and path_
    // is taken from its result.
    std::string name = (fs::temp_directory_path() / "spiraletto-words-XXXXXX").string();
    path_ = ::mkdtemp(name.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  // A copy would remove the same folder a second time, and too early for the other owner.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // Its content is no real dictionary: these files are only searched for, not read.
  void put(const std::string& name) const { std::ofstream(path_ / name) << "x\n"; }

 private:
  fs::path path_;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// An Unknown word has an empty form.
struct VerdictCase {
  const char* name;
  const char* word;
  Verdict verdict;
  const char* form;
};

// GoogleTest finds this through the type's namespace and shows the case's name in place of its raw
// bytes.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class ItalianVerdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ItalianVerdicts, ThroughTheRealDictionary) {
  NEED_ITALIAN(files);
  // Stays below NEED_ITALIAN, which returns from the test when there are no files, so the static
  // is never built without them.
  static ItalianDictionary italian(files);  // read once for the whole table
  const VerdictCase& c = GetParam();
  EXPECT_EQ(italian.look_up(c.word), (WordVerdict{c.verdict, c.form}));
}

INSTANTIATE_TEST_SUITE_P(
    Words, ItalianVerdicts,
    ::testing::Values(VerdictCase{"GameWord", "CASA", Verdict::Known, "casa"},
                      VerdictCase{"Plural", "GATTINI", Verdict::Known, "gattini"},
                      VerdictCase{"ConjugationOfTenLetters", "MANGIAVAMO", Verdict::Known,
                                  "mangiavamo"},
                      VerdictCase{"AcuteAccent", "PERCHE", Verdict::Known, "perché"},
                      VerdictCase{"GraveAccentOnA", "CITTA", Verdict::Known, "città"},
                      VerdictCase{"GraveAccentOnI", "LUNEDI", Verdict::Known, "lunedì"},
                      VerdictCase{"Nonsense", "ZQXWV", Verdict::Unknown, ""},
                      // Hunspell takes numbers and small letters as words of running text;
                      // the Board has only capitals A to Z.
                      VerdictCase{"Digits", "12345", Verdict::Unknown, ""},
                      VerdictCase{"SmallLetters", "casa", Verdict::Unknown, ""},
                      VerdictCase{"AccentTyped", "PERCH\xC3\x89", Verdict::Unknown, ""}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// Uses its own instance, because the shared static of the table may already be loaded. A digit
// rules out "A1" before the files are touched; "CASE" is the first word that makes them load.
TEST(ItalianDictionary, IsReadOnTheFirstWordThatNeedsIt) {
  NEED_ITALIAN(files);
  ItalianDictionary italian(files);
  EXPECT_TRUE(italian.installed());
  EXPECT_FALSE(italian.loaded());
  EXPECT_EQ(italian.look_up("A1").verdict, Verdict::Unknown);  // no look-up needed
  EXPECT_FALSE(italian.loaded());
  EXPECT_EQ(italian.look_up("CASE").verdict, Verdict::Known);
  EXPECT_TRUE(italian.loaded());
}

TEST(ItalianDictionary, MissingSaysSoOnceAndKnowsNothing) {
  ItalianDictionary none(std::nullopt);
  EXPECT_FALSE(none.installed());
  EXPECT_EQ(none.look_up("CASA"), WordVerdict{});
  // The first call answers true and later ones false, so a caller can show its notice once.
  EXPECT_TRUE(none.tell_missing());
  EXPECT_FALSE(none.tell_missing());
  EXPECT_FALSE(none.loaded());
}

TEST(DictionaryFolders, DicpathFirstThenTheStandardOnes) {
  const std::vector<std::string> standard{"/usr/share/hunspell", "/usr/share/myspell",
                                          "/usr/share/myspell/dicts"};
  EXPECT_EQ(dictionary_folders(nullptr), standard);
  EXPECT_EQ(dictionary_folders(""), standard);
  std::vector<std::string> mine{"/a", "b/c"};
  mine.insert(mine.end(), standard.begin(), standard.end());
  // Empty pieces are dropped, both between the two colons and after the last one, and a relative
  // folder such as b/c is kept as written.
  EXPECT_EQ(dictionary_folders("/a::b/c:"), mine);
}

TEST(FindDictionary, TakesTheFirstFolderWithBothFiles) {
  const TempFolder only_words;
  only_words.put("it_IT.dic");
  const TempFolder both;
  both.put("it_IT.aff");
  both.put("it_IT.dic");
  const TempFolder later;
  later.put("it_IT.aff");
  later.put("it_IT.dic");
  // A check for mere existence would accept this folder as the .aff file and stop here, before
  // reaching the folder that has both files.
  fs::create_directory(only_words.path() / "it_IT.aff");  // a folder is no file

  const std::string base = (both.path() / "it_IT").string();
  EXPECT_EQ(find_dictionary({"/nonexistent", only_words.path(), both.path(), later.path()}),
            (DictionaryFiles{base + ".aff", base + ".dic"}));
  EXPECT_EQ(find_dictionary({only_words.path()}), std::nullopt);
  EXPECT_EQ(find_dictionary({}), std::nullopt);
}

TEST(ItalianDictionaryOfTheRun, CanBeChosenForAWhile) {
  ItalianDictionary none(std::nullopt);
  ItalianDictionary& before = italian_dictionary();
  {
    const UseItalianDictionary use(none);
    EXPECT_EQ(&italian_dictionary(), &none);
  }
  EXPECT_EQ(&italian_dictionary(), &before);
}

}  // namespace
}  // namespace spiraletto
