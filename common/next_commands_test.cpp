/*
 * Checks the wording and order of both hints, and that an argument with a directory and an
 * extension reaches the command unchanged.
 */
#include "common/next_commands.h"

#include <gtest/gtest.h>

TEST(NextCommands, TheEditorThenTheTreeWithTheMatrixAsTyped) {
  const std::array<NextCommand, 2> commands = NextCommands("MYDATA");
  EXPECT_EQ(commands[0].purpose, "To view them issue the command:");
  EXPECT_EQ(commands[0].command, "  FENKED MYDATA");
  EXPECT_EQ(commands[1].purpose, "To classify the languages and reconstruct their tree:");
  EXPECT_EQ(commands[1].command, "  FENKTREE MYDATA");
  EXPECT_EQ(NextCommands("study/SHORE.LPP")[1].command, "  FENKTREE study/SHORE.LPP");
}
