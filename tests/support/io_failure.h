// The number of the I/O error report an action raises, or 0 when it raises none.
#pragma once

#include <functional>

#include "platform/io_error.h"

inline int IoFailureNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const IoFailure& failure) {
    return failure.number;
  }
  return 0;
}
