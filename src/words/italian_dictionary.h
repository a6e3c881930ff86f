// The Italian dictionary that desktop spelling checkers share (Hunspell's
// it_IT): whether it knows a word that the game's own Dictionary does not.
// Found where Hunspell's own tools look for it, read on the first word that
// needs it, never before.  Nothing here talks to the player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spiraletto {

// The package that brings the dictionary, for the line that says it is missing.
inline constexpr std::string_view kItalianDictionaryPackage = "hunspell-it";

// A Hunspell dictionary: its affix file and its word list.
struct DictionaryFiles {
  std::string affixes;  // NAME.aff
  std::string words;    // NAME.dic

  bool operator==(const DictionaryFiles&) const = default;
};

// The folders Hunspell's own tools search, in their order: each folder of
// `dicpath` (DICPATH's value, folders separated by ':'; null or empty: none),
// then the standard ones (/usr/share/hunspell and the older myspell folders).
std::vector<std::string> dictionary_folders(const char* dicpath);

// The first folder of `folders` that holds both NAME.aff and NAME.dic as
// readable regular files (followed through links, as Hunspell opens them);
// nullopt when none does.
std::optional<DictionaryFiles> find_dictionary(const std::vector<std::string>& folders,
                                               std::string_view name = "it_IT");

// What the Italian dictionary says of a word.
enum class Verdict {
  Known,    // `form` is the word as the dictionary writes it: "mangiavamo", "perché"
  Unknown,  // it does not know the word
  Missing,  // there is no Italian dictionary to ask
};

struct WordVerdict {
  Verdict verdict = Verdict::Missing;
  std::string form;  // Known only: UTF-8

  bool operator==(const WordVerdict&) const = default;
};

class ItalianDictionary {
 public:
  // `files` nullopt: no dictionary is installed, every verdict is Missing.
  // Nothing is read here.
  explicit ItalianDictionary(std::optional<DictionaryFiles> files);
  ~ItalianDictionary();
  ItalianDictionary(const ItalianDictionary&) = delete;
  ItalianDictionary& operator=(const ItalianDictionary&) = delete;

  // Whether there is a dictionary to ask (false also in a build without
  // Hunspell).  Reads nothing.
  bool installed() const;
  // Whether the dictionary has been read (on the first look_up).
  bool loaded() const { return loaded_ != nullptr; }

  // The verdict on a word of the game: capital letters A to Z only, looked
  // up in small letters, as running text writes a common word; a name that
  // the dictionary writes only with a capital first letter is not asked for
  // in that form.  A word that the dictionary knows only with its last
  // vowel accented (CITTA, PERCHE, LUNEDI) is Known in that form.
  // Anything but A to Z (digits, signs, accented or other letters) is
  // Unknown without a look-up: the Board has only A to Z.
  // Reads the dictionary the first time it is called.
  WordVerdict look_up(std::string_view word);

  // The form that a Known word is a form of, as the dictionary's stemming
  // gives it ("mangiare" for MANGIAVAMO, "cane" for CANI), UTF-8; empty when
  // it gives none other than the word itself.  Reads the dictionary.
  std::string base_form(std::string_view word);

  // Whether the player is still to be told that the dictionary is missing:
  // true the first time it is asked, false ever after.
  bool tell_missing() { return !std::exchange(missing_told_, true); }

 private:
  class Loaded;
  bool missing_told_ = false;
  std::optional<DictionaryFiles> files_;
  std::unique_ptr<Loaded> loaded_;
};

// The dictionary that every game of this run asks: found from DICPATH and
// the standard folders on first use, read on the first word that needs it.
ItalianDictionary& italian_dictionary();

// While it lives, italian_dictionary() gives `dictionary` (for tests).
class UseItalianDictionary {
 public:
  explicit UseItalianDictionary(ItalianDictionary& dictionary);
  ~UseItalianDictionary();
  UseItalianDictionary(const UseItalianDictionary&) = delete;
  UseItalianDictionary& operator=(const UseItalianDictionary&) = delete;

 private:
  ItalianDictionary* previous_;
};

}  // namespace spiraletto
