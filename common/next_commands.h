// The hint with which the cognate percentage program and the similarity
// program end: the commands that show the matrix they wrote and that turn it
// into a tree, ready to be typed, each below the line that says what it does.
//
//   To view them issue the command:
//     FENKED MYDATA
//   To classify the languages and reconstruct their tree:
//     FENKTREE MYDATA
//
// Each program lays the two out in its own way (the similarity program puts
// an empty line between them).
#pragma once

#include <array>
#include <string>
#include <string_view>

struct NextCommand {
  std::string purpose;  // "To view them issue the command:"
  std::string command;  // "  FENKED MYDATA"
};

// The editor's command, then the tree program's, for the matrix named as the
// programs take it.
std::array<NextCommand, 2> NextCommands(std::string_view matrixArgument);
