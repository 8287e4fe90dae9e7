#pragma once
// Raised by the strict text parsers and the text-format helper for malformed input; the
// configuration readers that call them catch it and report.
#include <stdexcept>

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
