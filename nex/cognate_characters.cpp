/*
 * Turns each item's cognate groups into columns of 0, 1 and ?, one per class, added to one growing
 * text per language. The lists' groups are first renumbered 1, 2, ... within the item and then
 * written out class by class, so letter k of each row belongs to characters[k].
 */
#include "nex/cognate_characters.h"

#include <map>

CognateCharacters CharactersOf(const std::vector<ItemGroups>& items, std::size_t languages) {
  CognateCharacters result;
  result.rows.assign(languages, std::string());
  std::int32_t itemNumber = 0;
  for (const ItemGroups& groups : items) {
    ++itemNumber;
    // The class of each list with a word, numbered as they first come.
    std::map<std::int16_t, std::int32_t> classOf;
    std::vector<std::int32_t> classes(languages, 0);
    std::int32_t count = 0;
    for (std::size_t list = 0; list < languages && list < groups.size(); ++list) {
      const std::int16_t group = groups[list];
      if (group == kNoForm) continue;
      if (group == kLoneForm) {
        classes[list] = ++count;
        continue;
      }
      // A lone form above takes a number without an entry here, so lone, 5, lone, 5 becomes
      // classes 1, 2, 3, 2.
      auto [entry, added] = classOf.emplace(group, count + 1);
      if (added) ++count;
      classes[list] = entry->second;
    }
    for (std::int32_t klass = 1; klass <= count; ++klass) {
      result.characters.push_back({itemNumber, klass});
      for (std::size_t list = 0; list < languages; ++list) {
        result.rows[list] += classes[list] == 0 ? '?' : classes[list] == klass ? '1' : '0';
      }
    }
  }
  return result;
}

std::string CharacterLabel(const CognateCharacter& character) {
  return "item_" + std::to_string(character.item) + "_class_" + std::to_string(character.klass);
}
