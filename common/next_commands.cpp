/*
 * Joins each fixed command with the matrix argument exactly as given and pairs it with its
 * sentence; the viewing command is entry 0, the tree command entry 1.
 */
#include "common/next_commands.h"

namespace {

constexpr std::string_view kToView = "To view them issue the command:";
constexpr std::string_view kViewCommand = "  FENKED ";
constexpr std::string_view kToClassify = "To classify the languages and reconstruct their tree:";
constexpr std::string_view kTreeCommand = "  FENKTREE ";

}  // namespace

std::array<NextCommand, 2> NextCommands(std::string_view matrixArgument) {
  const std::string argument(matrixArgument);
  return {{{std::string(kToView), std::string(kViewCommand) + argument},
           {std::string(kToClassify), std::string(kTreeCommand) + argument}}};
}
