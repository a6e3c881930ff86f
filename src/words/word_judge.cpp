#include <algorithm>
#include <array>
#include <cstdio>

#include "game/tables.h"
#include "words/lexicon.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// The accented capitals a player types for an Italian word, as the second
// byte of their UTF-8 (all follow 0xC3), and the plain letter read.
struct AccentedCapital {
  unsigned char second;
  char plain;
};
constexpr std::array<AccentedCapital, 6> kAccentedCapitals{
    {{0x80, 'A'}, {0x88, 'E'}, {0x89, 'E'}, {0x8C, 'I'}, {0x92, 'O'}, {0x99, 'U'}}};
constexpr unsigned char kLead = 0xC3;
constexpr unsigned char kSmallOffset = 0x20;  // À (C3 80) to à (C3 A0), and so on

std::optional<char> plain_of(unsigned char lead, unsigned char second) {
  if (lead != kLead) return std::nullopt;
  for (const AccentedCapital& a : kAccentedCapitals) {
    if (a.second == second) return a.plain;
  }
  return std::nullopt;
}

// The typed word in small letters: A to Z and the accented capitals.
std::string lower_case(std::string_view typed) {
  std::string lower;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto c = static_cast<unsigned char>(typed[i]);
    if (c >= 'A' && c <= 'Z') {
      lower += static_cast<char>(c - 'A' + 'a');
    } else if (i + 1 < typed.size() && plain_of(c, static_cast<unsigned char>(typed[i + 1]))) {
      lower += typed[i];
      lower += static_cast<char>(static_cast<unsigned char>(typed[i + 1]) + kSmallOffset);
      ++i;
    } else {
      lower += typed[i];
    }
  }
  return lower;
}

// The form to show of a lexicon word: the one typed when it is one of its
// forms, else the usual one.
std::string lexicon_form(int index, std::string_view typed) {
  std::vector<std::string> forms = lexicon_forms(index);
  if (read_accented_capitals(typed)) {
    const std::string lower = lower_case(typed);
    for (std::string& form : forms) {
      if (form == lower) return std::move(form);
    }
  }
  return std::move(forms.front());
}

// What a word is a form of, when the spelling dictionary says so; a stem
// of one or two letters is no word of its own (CM gives "m").
std::string base_of(ItalianDictionary& italian, std::string_view word) {
  std::string base = italian.base_form(word);
  if (base.size() < 3) base.clear();
  return base;
}

}  // namespace

WordJudgement judge_word(std::string_view word, ItalianDictionary* italian,
                         std::string_view typed) {
  const std::optional<int> noun = lexicon_find(word);
  if (dictionary_find(word)) {
    return {WordStanding::InDictionary,
            noun ? lexicon_form(*noun, typed) : lower_case(word),
            false,
            {}};
  }
  if (noun) return {WordStanding::Noun, lexicon_form(*noun, typed), false, {}};
  const std::string typed_form = typed != word ? lower_case(typed) : std::string();
  const WordVerdict verdict = italian != nullptr ? italian->look_up(word) : WordVerdict{};
  switch (verdict.verdict) {
    case Verdict::Known:
      return {WordStanding::NotNoun, verdict.form, false, base_of(*italian, word)};
    case Verdict::Unknown:
      return {WordStanding::Unknown, typed_form, false, {}};
    case Verdict::Missing:
      break;
  }
  return {WordStanding::Unknown, typed_form, true, {}};
}

bool is_infinitive(std::string_view base) {
  if (base.size() < 4) return false;
  const std::string_view end = base.substr(base.size() - 3);
  return end == "are" || end == "ere" || end == "ire" || end == "rre";
}

const std::vector<std::string_view>& counting_words() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> all;
    all.reserve(static_cast<std::size_t>(dictionary_size() + lexicon_size()));
    for (int i = 0; i < dictionary_size(); ++i) all.push_back(dictionary_entry(i));
    std::vector<std::string_view> sorted(all);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < lexicon_size(); ++i) {
      const std::string_view noun = lexicon_entry(i);
      if (!std::binary_search(sorted.begin(), sorted.end(), noun)) all.push_back(noun);
    }
    return all;
  }();
  return words;
}

bool word_counts(std::string_view word) {
  return lexicon_find(word).has_value() || dictionary_find(word).has_value();
}

std::string_view word_set_name() { return "dizionario del gioco e nomi di Morph-it!"; }

std::string word_set_identity() {
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(kLexiconDigest));
  return std::string(kLexiconSource) + " " + digest;
}

std::optional<std::string> read_accented_capitals(std::string_view typed) {
  std::string plain;
  bool any = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto c = static_cast<unsigned char>(typed[i]);
    const std::optional<char> letter =
        i + 1 < typed.size() ? plain_of(c, static_cast<unsigned char>(typed[i + 1])) : std::nullopt;
    if (letter) {
      plain += *letter;
      any = true;
      ++i;
    } else {
      plain += typed[i];
    }
  }
  if (!any) return std::nullopt;
  return plain;
}

}  // namespace spiraletto
