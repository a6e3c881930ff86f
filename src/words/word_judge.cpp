/*
 * Judges a word by a fixed order of tests and puts the outcome into Italian for the player.
 * judge_word prepares the typed form, judge_plain returns at the first test that settles the
 * standing, and judge_word then notes an accent lost on the way. The functions that build the
 * sentences read only the finished judgement. counting_words puts the exceptions and the lexicon's
 * nouns through the same judge, and word_set_identity digests the resulting list, so a change in
 * the order of the tests can change both. The sorted tables and lists are function statics, built
 * on first use and kept.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "game/tables.h"
#include "words/lexicon.h"
#include "words/word_forms.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// Letters that the rules exclude: the Board never holds them.
constexpr std::string_view kExcludedLetters = "JKWXY";

// The words that the rules admit by exception, in the forms they admit: a
// colour in its singular, masculine and feminine, like the nouns (NERO and
// NERA, as ROSSO and ROSSA); `written` where Italian writes it with an
// accent.
struct Admitted {
  // Capitals without accents, as the Board holds them: admitted() compares it byte for byte.
  std::string_view word;
  // Becomes the judgement's `base`, which the sentences quote.
  std::string_view kind;
  // Left empty when the lower case is already the right spelling (SABATO: sabato).
  std::string_view written = {};
};
// The kinds carry their article because the sentences append them straight after a verb: "le
// regole ammettono " + "i mesi".
constexpr std::string_view kDay = "i giorni della settimana";
constexpr std::string_view kMonth = "i mesi";
constexpr std::string_view kNumber = "i numeri fino a dieci";
constexpr std::string_view kColour = "i colori";
constexpr std::string_view kNote = "le note musicali";
// The order is free: admitted() scans from the front and counting_words sorts what it takes. A new
// word that ends in an accent needs its third field, or it is shown without the accent unless the
// lexicon supplies the form.
constexpr std::array kAdmitted{
    Admitted{"LUNEDI", kDay, "lunedì"},
    Admitted{"MARTEDI", kDay, "martedì"},
    Admitted{"MERCOLEDI", kDay, "mercoledì"},
    Admitted{"GIOVEDI", kDay, "giovedì"},
    Admitted{"VENERDI", kDay, "venerdì"},
    Admitted{"SABATO", kDay},
    Admitted{"DOMENICA", kDay},
    Admitted{"GENNAIO", kMonth},
    Admitted{"FEBBRAIO", kMonth},
    Admitted{"MARZO", kMonth},
    Admitted{"APRILE", kMonth},
    Admitted{"MAGGIO", kMonth},
    Admitted{"GIUGNO", kMonth},
    Admitted{"LUGLIO", kMonth},
    Admitted{"AGOSTO", kMonth},
    Admitted{"SETTEMBRE", kMonth},
    Admitted{"OTTOBRE", kMonth},
    Admitted{"NOVEMBRE", kMonth},
    Admitted{"DICEMBRE", kMonth},
    Admitted{"ZERO", kNumber},
    Admitted{"UNO", kNumber},
    Admitted{"DUE", kNumber},
    Admitted{"TRE", kNumber},
    Admitted{"QUATTRO", kNumber},
    Admitted{"CINQUE", kNumber},
    Admitted{"SEI", kNumber},
    Admitted{"SETTE", kNumber},
    Admitted{"OTTO", kNumber},
    Admitted{"NOVE", kNumber},
    Admitted{"DIECI", kNumber},
    Admitted{"BIANCO", kColour},
    Admitted{"BIANCA", kColour},
    Admitted{"NERO", kColour},
    Admitted{"NERA", kColour},
    Admitted{"ROSSO", kColour},
    Admitted{"ROSSA", kColour},
    Admitted{"GIALLO", kColour},
    Admitted{"GIALLA", kColour},
    Admitted{"AZZURRO", kColour},
    Admitted{"AZZURRA", kColour},
    Admitted{"GRIGIO", kColour},
    Admitted{"GRIGIA", kColour},
    Admitted{"SCARLATTO", kColour},
    Admitted{"SCARLATTA", kColour},
    Admitted{"VERMIGLIO", kColour},
    Admitted{"VERMIGLIA", kColour},
    Admitted{"VERDE", kColour},
    Admitted{"BLU", kColour},
    Admitted{"CELESTE", kColour},
    Admitted{"MARRONE", kColour},
    Admitted{"ROSA", kColour},
    Admitted{"VIOLA", kColour},
    Admitted{"ARANCIONE", kColour},
    Admitted{"ARANCIO", kColour},
    Admitted{"INDACO", kColour},
    Admitted{"TURCHESE", kColour},
    Admitted{"OCRA", kColour},
    Admitted{"LILLA", kColour},
    Admitted{"BEIGE", kColour},
    Admitted{"FUCSIA", kColour},
    Admitted{"PORPORA", kColour},
    Admitted{"CREMISI", kColour},
    Admitted{"MAGENTA", kColour},
    Admitted{"AMARANTO", kColour},
    Admitted{"AVORIO", kColour},
    Admitted{"CIANO", kColour},
    Admitted{"DO", kNote},
    Admitted{"RE", kNote},
    Admitted{"MI", kNote},
    Admitted{"FA", kNote},
    Admitted{"SOL", kNote},
    Admitted{"LA", kNote},
    Admitted{"SI", kNote},
};

// Null when the rules make no exception for `word`; otherwise a pointer into the constant table,
// valid for the whole run.
const Admitted* admitted(std::string_view word) {
  const auto found = std::find_if(kAdmitted.begin(), kAdmitted.end(),
                                  [word](const Admitted& a) { return a.word == word; });
  return found == kAdmitted.end() ? nullptr : &*found;
}

// The numbers above ten that Italian writes in one word of 2 to 10 letters
// (UNDICI, VENTI, VENTITRE, CENTO, MILLE, DUEMILA, MILIONE, TRILIONE), built
// once.  BILIARDO stays a noun: it is the game of billiards first.
std::string number_name(int n);

// REQUIRES: 0 <= n < 100. Zero gives the empty string, which lets number_name append a remainder
// without testing it: 100 is "cento" + "".
std::string below_hundred(int n) {
  static constexpr std::array<std::string_view, 20> kUnits{
      "",         "uno",    "due",         "tre",      "quattro",
      "cinque",   "sei",    "sette",       "otto",     "nove",
      "dieci",    "undici", "dodici",      "tredici",  "quattordici",
      "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
  static constexpr std::array<std::string_view, 10> kTens{
      "",          "",         "venti",    "trenta",  "quaranta",
      "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
  if (n < 20) return std::string(kUnits[static_cast<std::size_t>(n)]);
  std::string tens(kTens[static_cast<std::size_t>(n / 10)]);
  const int unit = n % 10;
  // The tens lose their last vowel before a unit that starts with one: 28 is "vent" + "otto",
  // while 23 keeps it, "venti" + "tre". For 20 the unit is empty and the tens stand alone.
  if (unit == 1 || unit == 8) tens.pop_back();  // ventuno, ventotto
  return tens + std::string(kUnits[static_cast<std::size_t>(unit)]);
}

// REQUIRES: 0 <= n < 1000000. Splits off the thousands and calls itself on both parts: 2300 is
// number_name(2) + "mila" + number_name(300), so "duemila" + "trecento". From a million on, the
// thousands would themselves reach "mille" and give a wrong name.
std::string number_name(int n) {
  if (n < 100) return below_hundred(n);
  if (n < 1000) {
    const int hundreds = n / 100;
    // A single hundred has no unit before it: 100 is "cento", 200 is "due" + "cento".
    return (hundreds == 1 ? std::string() : below_hundred(hundreds)) + "cento" +
           below_hundred(n % 100);
  }
  const int thousands = n / 1000;
  return (thousands == 1 ? std::string("mille") : number_name(thousands) + "mila") +
         number_name(n % 1000);
}

// `word` must be in capitals, as the names are stored. ZERO to DIECI are not in this list, since
// the loop starts at 11.
bool is_number_above_ten(std::string_view word) {
  static const std::vector<std::string> numbers = [] {
    // These lie beyond the loop's range, and they have plurals that number_name does not make, so
    // they are listed by hand.
    std::vector<std::string> all{"MILIONE", "MILIONI", "MILIARDO", "MILIARDI",
                                 "BILIONE", "BILIONI", "TRILIONE", "TRILIONI"};
    // From 10000 on only whole thousands are tried. The shortest name there has 9 letters
    // (DIECIMILA) and any remainder adds at least 3, which makes 12 and passes the limit of 10.
    for (int n = 11; n < 1000000; n = n < 10000 ? n + 1 : n + 1000) {
      std::string name = upper_case(number_name(n));
      // The names are plain ASCII, so the size in bytes is the number of letters: VENTITRE has 8
      // and stays, QUATTORDICI has 11 and is dropped.
      if (name.size() <= 10) all.push_back(std::move(name));
    }
    // binary_search below relies on this order; the fixed names and the generated ones come in
    // unsorted.
    std::sort(all.begin(), all.end());
    return all;
  }();
  return std::binary_search(numbers.begin(), numbers.end(), word);
}

// Whether the game's Dictionary holds `word`: the same answer as
// dictionary_find, from its entries sorted once, as the judge is asked for
// every word of the lexicon when the words that count are listed.
bool in_dictionary(std::string_view word) {
  // Holds views, not copies, so the Dictionary's text must last as long as this list. Repeated
  // entries do no harm to a yes or no answer.
  static const std::vector<std::string_view> sorted = [] {
    std::vector<std::string_view> entries;
    entries.reserve(static_cast<std::size_t>(dictionary_size()));
    for (int i = 0; i < dictionary_size(); ++i) entries.push_back(dictionary_entry(i));
    std::sort(entries.begin(), entries.end());
    return entries;
  }();
  return std::binary_search(sorted.begin(), sorted.end(), word);
}

// The form to show of a lexicon word: the one typed, accents and all, when
// it is one of its forms, else the usual one (CITTA: città).
std::string lexicon_form(int index, std::string_view typed_lower) {
  std::vector<std::string> forms = lexicon_forms(index);
  for (std::string& form : forms) {
    // A form equal to the plain lower case is passed over, because typing CITTA says nothing about
    // accents: of "città" and "citta" the usual "città" is then shown. A form typed with its
    // accent is returned as typed, even when it is not the first.
    if (form == typed_lower && form != lower_case(lexicon_entry(index))) return std::move(form);
  }
  return std::move(forms.front());
}

// What a word is a form of, when the spelling dictionary says so; a stem
// of one or two letters is no word of its own (CM gives "m").
std::string stem_of(ItalianDictionary& italian, std::string_view word) {
  std::string base = italian.base_form(word);
  if (base.size() < 3) base.clear();
  return base;
}

// The standing and base that the lexicon's forms give a word.
WordStanding standing_of(FormKind kind) {
  switch (kind) {
    case FormKind::Plural:
      return WordStanding::Plural;
    case FormKind::Adjective:
      return WordStanding::Adjective;
    case FormKind::Verb:
      break;
  }
  return WordStanding::VerbForm;
}

// The judgement before the accent typed is compared with the form found.
WordJudgement judge_plain(std::string_view word, ItalianDictionary* italian,
                          const std::string& typed_lower) {
  // Comes first because the lists looked up below are in plain capitals. An accented letter is
  // made of bytes outside A to Z and stops here, and `form` keeps the word as typed.
  if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return {WordStanding::NotLetters, typed_lower, false, {}, {}};
  }
  const std::size_t excluded = word.find_first_of(kExcludedLetters);
  if (excluded != std::string_view::npos) {
    // The search goes by position in the word, not in kExcludedLetters: WHISKY gives W, though K
    // and Y are excluded too. Standing before the look-ups, this test refuses the word whatever
    // the lists hold.
    return {WordStanding::ExcludedLetter, typed_lower, false, std::string(1, word[excluded]), {}};
  }
  // Looked up before the Dictionary test, since a Dictionary word also takes its accents from the
  // lexicon through `written`.
  const std::optional<int> noun = lexicon_find(word);
  // The spelling to show: the lexicon's form first, then the accented one of the exceptions, then
  // the plain lower case.
  const auto written = [&] {
    if (noun) return lexicon_form(*noun, typed_lower);
    if (const Admitted* a = admitted(word); a != nullptr && !a->written.empty()) {
      return std::string(a->written);
    }
    return lower_case(word);
  };
  // The order from here decides between lists that share a word. The Dictionary wins over the
  // exceptions, and both win over the refusals below.
  if (in_dictionary(word)) return {WordStanding::InDictionary, written(), false, {}, {}};
  if (const Admitted* a = admitted(word)) {
    return {WordStanding::Exception, written(), false, std::string(a->kind), {}};
  }
  // Must stay ahead of the noun test: a number that the lexicon also holds as a noun is refused
  // here and would count if the two were exchanged.
  if (is_number_above_ten(word)) {
    return {WordStanding::NumberAboveTen, lower_case(word), false, {}, {}};
  }
  if (noun) return {WordStanding::Noun, written(), false, {}, {}};
  if (std::optional<WordForm> form = find_word_form(word)) {
    return {standing_of(form->kind), lower_case(word), false, std::move(form->of), {}};
  }
  // Kept only when it differs from the plain word, so that `form` stays empty for an unknown word
  // typed without accents.
  const std::string typed_form = typed_lower != lower_case(word) ? typed_lower : std::string();
  const WordVerdict verdict = italian != nullptr ? italian->look_up(word) : WordVerdict{};
  switch (verdict.verdict) {
    case Verdict::Known: {
      std::string stem = stem_of(*italian, word);
      // A stem equal to the word shown tells the player nothing; without this the refusal would
      // say that the word comes from itself.
      if (stem == verdict.form) stem.clear();
      return {WordStanding::NotInLists, verdict.form, false, std::move(stem), {}};
    }
    case Verdict::Unknown:
      return {WordStanding::Unknown, typed_form, false, {}, {}};
    case Verdict::Missing:
      break;
  }
  // Reached only with Verdict::Missing. The flag lets the sentences say that just the list of
  // nouns was asked.
  return {WordStanding::Unknown, typed_form, true, {}, {}};
}

}  // namespace

WordJudgement judge_word(std::string_view word, ItalianDictionary* italian,
                         std::string_view typed) {
  // Accents are composed before the lowering, so that A followed by U+0300 compares equal to the
  // single letter in the lists. Without `typed`, the word itself stands in.
  const std::string typed_lower = lower_case(composed_accents(typed.empty() ? word : typed));
  WordJudgement judgement = judge_plain(word, italian, typed_lower);
  // An accent typed and left off: said when the word read is not the word
  // typed written otherwise (CITTÀ is città; PERÒ is not pero).
  if (typed_lower != lower_case(word) && judgement.form != typed_lower &&
      read_accented_capitals(composed_accents(typed))) {
    // PERÒ read as PERO gives form "pero" against "però" typed, so folded is "PERÒ". CITTÀ gives
    // "città" on both sides and leaves it empty, and so does an unknown accented word, whose form
    // is the typed one.
    judgement.folded = upper_case(typed_lower);
  }
  return judgement;
}

std::string refusal_reason(const WordJudgement& judgement, std::string_view shown) {
  std::string word(shown);
  // For an exception this would be its kind, for an excluded letter the letter itself; upper_case
  // leaves a letter that is already a capital as it is.
  const std::string base = upper_case(judgement.base);
  switch (judgement.standing) {
    case WordStanding::NotLetters:
      return word +
             " HA CARATTERI CHE IL TABELLONE NON HA: SOLO LE LETTERE DALLA A ALLA Z, "
             "SENZA ACCENTI";
    case WordStanding::ExcludedLetter:
      return word + " HA LA " + base + ", UNA LETTERA CHE IL GIOCO ESCLUDE";
    case WordStanding::NumberAboveTen:
      return word + " È UN NUMERO SUPERIORE A DIECI, CHE IL GIOCO ESCLUDE";
    case WordStanding::Plural:
      return word + " È IL PLURALE DI " + base;
    case WordStanding::Adjective:
      // A base equal to the form means that the word is the adjective itself, so naming a base
      // would only repeat it; the verbs below follow the same rule.
      return judgement.base == judgement.form ? word + " È UN AGGETTIVO"
                                              : word + " È UNA FORMA DELL'AGGETTIVO " + base;
    case WordStanding::VerbForm:
      return judgement.base == judgement.form ? word + " È UN VERBO"
                                              : word + " È UNA FORMA DEL VERBO " + base;
    case WordStanding::NotInLists:
      // The dictionary's spelling goes in brackets only when it differs from the word shown, and
      // the origin only when a stem was kept.
      return word + (judgement.form != lower_case(shown) ? " (" + judgement.form + ")" : "") +
             " NON È NELLE LISTE DEL GIOCO" +
             (base.empty() ? "" : " (PER IL DIZIONARIO ITALIANO, DA " + base + ")");
    case WordStanding::Unknown:
      return judgement.italian_missing ? "IL LESSICO DEI NOMI NON CONOSCE LA PAROLA " + word
                                       : "NESSUN DIZIONARIO CONOSCE LA PAROLA " + word;
    // These standings count, so the precondition keeps them out; they are listed so that the
    // switch names each standing.
    case WordStanding::InDictionary:
    case WordStanding::Exception:
    case WordStanding::Noun:
      break;
  }
  return word;
}

std::string judgement_sentence(const WordJudgement& judgement) {
  switch (judgement.standing) {
    case WordStanding::InDictionary:
      return "è una parola del dizionario del gioco: " + judgement.form;
    case WordStanding::Exception:
      return "le regole ammettono " + judgement.base + ": " + judgement.form;
    case WordStanding::Noun:
      return "è un nome singolare del lessico italiano: " + judgement.form;
    case WordStanding::NotLetters:
      return "ha caratteri che il tabellone non ha: solo le lettere dalla A alla Z, senza accenti";
    case WordStanding::ExcludedLetter:
      return "ha la " + upper_case(judgement.base) +
             ", una lettera che il gioco esclude: le regole vogliono che si rifiuti";
    case WordStanding::NumberAboveTen:
      return "è un numero superiore a dieci: le regole vogliono che si rifiuti";
    case WordStanding::Plural:
      return "è il plurale di " + judgement.base + ": le regole vogliono che si rifiuti";
    case WordStanding::Adjective:
      return (judgement.base == judgement.form ? "è un aggettivo"
                                               : "è una forma dell'aggettivo " + judgement.base) +
             ", non un nome: le regole vogliono che si rifiuti";
    case WordStanding::VerbForm:
      return (judgement.base == judgement.form ? "è un verbo"
                                               : "è una forma del verbo " + judgement.base) +
             ", non un nome: le regole vogliono che si rifiuti";
    case WordStanding::NotInLists:
      return "il dizionario italiano la conosce (" + judgement.form +
             (judgement.base.empty() ? "" : ", da " + judgement.base) +
             "), ma non è nelle liste del gioco";
    // Leaves the switch for the return below, which chooses its sentence by whether the spelling
    // dictionary could be asked.
    case WordStanding::Unknown:
      break;
  }
  return judgement.italian_missing ? "il lessico dei nomi non conosce la parola"
                                   : "né le liste del gioco né il dizionario italiano la conoscono";
}

// Any standing but Exception gets the noun sentence, so the caller deals with words of the
// Dictionary before asking.
std::string counting_reason(const WordJudgement& judgement) {
  if (judgement.standing == WordStanding::Exception) {
    return "LE REGOLE AMMETTONO " + upper_case(judgement.base);
  }
  return "È UN NOME DEL LESSICO ITALIANO";
}

const std::vector<std::string_view>& counting_words() {
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> all;
    all.reserve(static_cast<std::size_t>(dictionary_size() + lexicon_size()));
    // The entries go in first, unsorted and with their repeats, because callers rely on index i
    // being Dictionary entry i.
    for (int i = 0; i < dictionary_size(); ++i) all.push_back(dictionary_entry(i));
    std::vector<std::string_view> others;
    others.reserve(kAdmitted.size() + static_cast<std::size_t>(lexicon_size()));
    for (const Admitted& a : kAdmitted) others.push_back(a.word);
    for (int i = 0; i < lexicon_size(); ++i) others.push_back(lexicon_entry(i));
    std::sort(others.begin(), others.end());
    // A word can be both an exception and a lexicon noun; unique drops only neighbours, hence the
    // sort before it.
    others.erase(std::unique(others.begin(), others.end()), others.end());
    for (const std::string_view word : others) {
      const WordJudgement judgement = judge_word(word);
      // Judged without a spelling dictionary, which could not make a word count anyway.
      // InDictionary is left out because those words are already at the front.
      if (judgement.counts() && judgement.standing != WordStanding::InDictionary) {
        all.push_back(word);
      }
    }
    return all;
  }();
  return words;
}

std::string_view word_set_name() { return "dizionario del gioco e nomi di Morph-it!"; }

std::string word_set_identity() {
  // A digest of the words themselves, not of the lexicon alone: a change of
  // the rules' exclusions or exceptions changes which words count as surely
  // as a new lexicon does, and a journal or a challenge of the old set must
  // not pass for the new one.
  static const std::string identity = [] {
    std::uint64_t digest = kDigestStart;
    for (const std::string_view word : counting_words()) mix_field(digest, word);
    // Sixteen hexadecimal digits for 64 bits and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return std::string(kLexiconSource) + " " + hex;
  }();
  return identity;
}

}  // namespace spiraletto
