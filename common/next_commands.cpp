/*
 * Pairs two fixed purpose lines with commands built around the caller's matrix name, which is
 * inserted unchanged.
 */
#include "common/next_commands.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view kToView = "To view them issue the command:";
// The matrix as the caller names it.
constexpr std::string_view kViewCommand = "  FENKED {}";
constexpr std::string_view kToClassify = "To classify the languages and reconstruct their tree:";
constexpr std::string_view kTreeCommand = "  FENKTREE {}";

}  // namespace

std::array<NextCommand, 2> NextCommands(std::string_view matrixArgument) {
  // The outer extra braces initialize the array inside std::array; two braced entries need them.
  return {{{std::string(kToView), fmt::format(kViewCommand, matrixArgument)},
           {std::string(kToClassify), fmt::format(kTreeCommand, matrixArgument)}}};
}
