// A localisation file read the way the game reads it: the whole text is split
// at every double quote, and the pieces alternate key, text, key, text... A key
// loses its spaces, carriage returns and line feeds; a later key replaces an
// earlier one. What the game silently tolerates is kept so it can be reported.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace validator {

struct TextTable {
  std::map<std::string, std::string> items;
  std::vector<std::string> keysInOrder;  // duplicates included
  std::size_t pieces = 0;                // an even count means a stray double quote
  std::string tail;                      // whatever follows the last pair

  bool Has(const std::string& key) const { return items.count(key) != 0; }
};

TextTable ParseTextTable(const std::string& whole);

}  // namespace validator
