// For tests: runs a reading stage with a fresh error file DATA.ERR in the
// current directory, and answers what the stage wrote into it.
#pragma once

#include <functional>
#include <string>

#include "pc/error_file.h"
#include "tests/support/scratch_dir.h"

struct ErrorsWritten {
  std::int16_t count = 0;
  std::string text;
};

inline ErrorsWritten WithErrorFile(const std::function<void(ErrorFile&)>& stage) {
  ErrorFile errors;
  CreateErrorFile(errors, "DATA.ERR");
  stage(errors);
  errors.file.Close();
  return ErrorsWritten{errors.errorCount, ReadBytes("DATA.ERR")};
}
