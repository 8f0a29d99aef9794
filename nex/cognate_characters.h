// A marked series as binary cognate characters, the coding that likelihood
// and Bayesian programs infer trees from: one character per cognate class
// of each item, 1 for a language whose word for the item is in the class, 0
// for one whose word is in another class, ? for one with no word for it.
// A word marked cognate with no other ("-") is a class of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/cognate_counts.h"

struct CognateCharacter {
  std::int32_t item = 0;   // 1, 2, ... in the order of the series
  std::int32_t klass = 0;  // 1, 2, ... within the item, in the order of the lists
};

struct CognateCharacters {
  std::vector<CognateCharacter> characters;  // items in order, their classes in order
  // One text per language, a character ('0', '1' or '?') per character.
  std::vector<std::string> rows;
};

// The characters of the items of `languages` lists. Every character has a 1
// in at least one language, so none is absent everywhere.
CognateCharacters CharactersOf(const std::vector<ItemGroups>& items, std::size_t languages);

// "item_12_class_3": how the character is labelled.
std::string CharacterLabel(const CognateCharacter& character);
