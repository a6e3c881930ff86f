#include "words/italian_dictionary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "words/letters.h"

#ifdef SPIRALETTO_HAVE_HUNSPELL
#include <hunspell.hxx>
#endif

namespace spiraletto {

namespace {

// Where Hunspell's own tools look after DICPATH.  The current folder and the
// office suites' folders under the home are left out: a file that happens to
// lie there must not decide which words a game accepts.
constexpr std::array<std::string_view, 3> kStandardFolders{
    "/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};

bool readable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

[[maybe_unused]] bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

// A character as UTF-8.  REQUIRES: code < 0x800.
std::string utf8(char32_t code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

// The accented forms a last vowel takes in Italian, the usual one first: à,
// è é, ì í, ò ó, ù ú.
std::vector<char32_t> accents_of(char vowel) {
  switch (vowel) {
    case 'a':
      return {0xE0};
    case 'e':
      return {0xE8, 0xE9};
    case 'i':
      return {0xEC, 0xED};
    case 'o':
      return {0xF2, 0xF3};
    case 'u':
      return {0xF9, 0xFA};
    default:
      return {};
  }
}

ItalianDictionary*& current_dictionary() {
  static ItalianDictionary* current = nullptr;
  return current;
}

}  // namespace

std::vector<std::string> dictionary_folders(const char* dicpath) {
  std::vector<std::string> folders;
  if (dicpath != nullptr) {
    std::string_view rest = dicpath;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view folder = rest.substr(0, colon);
      if (!folder.empty()) folders.emplace_back(folder);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  folders.insert(folders.end(), kStandardFolders.begin(), kStandardFolders.end());
  return folders;
}

std::optional<DictionaryFiles> find_dictionary(const std::vector<std::string>& folders,
                                               std::string_view name) {
  for (const std::string& folder : folders) {
    const std::string base = folder + "/" + std::string(name);
    DictionaryFiles files{base + ".aff", base + ".dic"};
    if (readable_file(files.affixes) && readable_file(files.words)) return files;
  }
  return std::nullopt;
}

#ifdef SPIRALETTO_HAVE_HUNSPELL

// The dictionary once read, and how it spells the accented letters.
class ItalianDictionary::Loaded {
 public:
  explicit Loaded(const DictionaryFiles& files)
      : hunspell_(files.affixes.c_str(), files.words.c_str()) {
    const std::string encoding = hunspell_.get_dict_encoding();
    utf8_ = encoding == "UTF-8";
    latin_ = encoding == "ISO8859-1" || encoding == "ISO8859-15";
  }

  bool knows(const std::string& word) { return hunspell_.spell(word); }

  // The stems of `word`, in UTF-8.
  std::vector<std::string> stems(const std::string& word) {
    std::vector<std::string> found = hunspell_.stem(word);
    if (!latin_) return found;
    for (std::string& stem : found) {
      std::string converted;
      for (const char c : stem) converted += utf8(static_cast<unsigned char>(c));
      stem = std::move(converted);
    }
    return found;
  }

  // `accent` in the dictionary's own encoding; empty where it has none.
  std::string encoded(char32_t accent) const {
    if (utf8_) return utf8(accent);
    if (latin_) return std::string(1, static_cast<char>(accent));
    return {};
  }

 private:
  Hunspell hunspell_;
  bool utf8_ = false;
  bool latin_ = false;
};

bool ItalianDictionary::installed() const { return files_.has_value(); }

WordVerdict ItalianDictionary::look_up(std::string_view word) {
  if (!files_) return {Verdict::Missing, {}};
  if (word.empty() || !std::all_of(word.begin(), word.end(), is_capital)) {
    return {Verdict::Unknown, {}};
  }
  if (!loaded_) loaded_ = std::make_unique<Loaded>(*files_);
  std::string lower = lower_case(word);
  if (loaded_->knows(lower)) return {Verdict::Known, lower};
  const char last = lower.back();
  lower.pop_back();
  for (const char32_t accent : accents_of(last)) {
    const std::string spelt = loaded_->encoded(accent);
    if (spelt.empty()) continue;
    if (loaded_->knows(lower + spelt)) return {Verdict::Known, lower + utf8(accent)};
  }
  return {Verdict::Unknown, {}};
}

std::string ItalianDictionary::base_form(std::string_view word) {
  if (!files_ || word.empty() || !std::all_of(word.begin(), word.end(), is_capital)) return {};
  if (!loaded_) loaded_ = std::make_unique<Loaded>(*files_);
  const std::string lower = lower_case(word);
  for (std::string& stem : loaded_->stems(lower)) {
    if (stem != lower) return std::move(stem);
  }
  return {};
}

#else  // built without Hunspell: there is never a dictionary to ask

class ItalianDictionary::Loaded {};

bool ItalianDictionary::installed() const { return false; }

WordVerdict ItalianDictionary::look_up(std::string_view /*word*/) { return {Verdict::Missing, {}}; }

std::string ItalianDictionary::base_form(std::string_view /*word*/) { return {}; }

#endif

ItalianDictionary::ItalianDictionary(std::optional<DictionaryFiles> files)
    : files_(std::move(files)) {}

ItalianDictionary::~ItalianDictionary() = default;

ItalianDictionary& italian_dictionary() {
  if (ItalianDictionary* chosen = current_dictionary()) return *chosen;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, before any thread could change it
  static ItalianDictionary found(find_dictionary(dictionary_folders(std::getenv("DICPATH"))));
  return found;
}

UseItalianDictionary::UseItalianDictionary(ItalianDictionary& dictionary)
    : previous_(current_dictionary()) {
  current_dictionary() = &dictionary;
}

UseItalianDictionary::~UseItalianDictionary() { current_dictionary() = previous_; }

}  // namespace spiraletto
