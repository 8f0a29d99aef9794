#include "nex/cognate_characters.h"

#include <gtest/gtest.h>

namespace {

TEST(CharactersOf, OneCharacterPerClassOfEachItem) {
  // Item 1: lists 1 and 3 in one class, list 2 in another, list 4 without a
  // word. Item 2: two words cognate with no other, and one class of two.
  const std::vector<ItemGroups> items = {
      {7, 3, 7, kNoForm},
      {kLoneForm, 5, kLoneForm, 5},
  };
  const CognateCharacters characters = CharactersOf(items, 4);
  ASSERT_EQ(characters.characters.size(), 5u);
  EXPECT_EQ(CharacterLabel(characters.characters[0]), "item_1_class_1");
  EXPECT_EQ(CharacterLabel(characters.characters[1]), "item_1_class_2");
  EXPECT_EQ(CharacterLabel(characters.characters[4]), "item_2_class_3");
  EXPECT_EQ(characters.rows, (std::vector<std::string>{"10100", "01010", "10001", "??010"}));
}

TEST(CharactersOf, AnItemWithoutWordsHasNoCharacter) {
  const CognateCharacters characters = CharactersOf({{kNoForm, kNoForm, kNoForm}, {1, 1, 2}}, 3);
  ASSERT_EQ(characters.characters.size(), 2u);
  EXPECT_EQ(characters.characters[0].item, 2);
  EXPECT_EQ(characters.rows, (std::vector<std::string>{"10", "10", "01"}));
}

}  // namespace
