/*
 * Cuts the whole text at its double quotes, then pairs the pieces up as unquoted key and quoted
 * text.
 */
#include "validator/text_table.h"

namespace validator {

TextTable ParseTextTable(const std::string& whole) {
  TextTable table;
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t quote = whole.find('"', from);
    pieces.push_back(whole.substr(from, quote == std::string::npos ? std::string::npos : quote - from));
    if (quote == std::string::npos) break;
    from = quote + 1;
  }
  table.pieces = pieces.size();
  for (std::size_t i = 1; i < pieces.size(); i += 2) {
    std::string key;
    for (char c : pieces[i - 1])
      if (c != '\n' && c != '\r' && c != ' ') key += c;
    table.keysInOrder.push_back(key);
    table.items[key] = pieces[i];
  }
  // For a "b" c the three pieces give key a, text b and tail c; an even count leaves the tail
  // empty.
  if (pieces.size() % 2 == 1) table.tail = pieces.back();
  return table;
}

}  // namespace validator
