// Outputs for tests that write files outside a run: each file takes its name
// as soon as it is written whole, as in a program whose outputs are not held.
#pragma once

#include "platform/output_file.h"

inline Outputs& AtOnce() {
  static Outputs outputs(Outputs::Placing::kAtOnce);
  return outputs;
}
