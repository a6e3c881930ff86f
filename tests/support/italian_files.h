// The Italian dictionary's files as this machine has them, for the tests
// that need the real it_IT: they skip themselves where it is missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "words/italian_dictionary.h"

namespace spiraletto::testing {

// The it_IT files where Hunspell's tools find them; nullopt where they are
// missing or the build has no Hunspell.
inline std::optional<DictionaryFiles> system_italian() {
  const std::optional<DictionaryFiles> files =
      find_dictionary(dictionary_folders(std::getenv("DICPATH")));
  if (!files || !ItalianDictionary(files).installed()) return std::nullopt;
  return files;
}

}  // namespace spiraletto::testing

// Declares `files`, the system's it_IT files, or skips the test.
#define NEED_ITALIAN(files)                                                             \
  const std::optional<DictionaryFiles> files = ::spiraletto::testing::system_italian(); \
  if (!files) {                                                                         \
    GTEST_SKIP() << "no Hunspell it_IT dictionary (apt-get install hunspell-it), or a " \
                    "build without libhunspell";                                        \
  }
