// Fixtures shared by the cognate-percentage program's tests: a reading stage
// run with a fresh error file DATA.ERR in the current directory, and what
// the stage wrote into it.
#pragma once

#include <functional>
#include <string>

#include "pc/error_records.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

struct ErrorsWritten {
  std::uint32_t count = 0;
  std::string text;
};

inline ErrorsWritten WithErrorFile(const std::function<void(ErrorFile&)>& stage) {
  ErrorFile errors(AtOnce(), "DATA.ERR");
  stage(errors);
  // Kept, so that a test reads the notes of a stage without errors too.
  errors.CloseAndKeep();
  return ErrorsWritten{errors.Count(), ReadBytes("DATA.ERR")};
}
