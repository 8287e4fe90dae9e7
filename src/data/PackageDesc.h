#pragma once
// The package description of a base bundle (the index of its resources), as the resource
// managers read it: one entry per line (line feed, carriage return or both end a line);
// "##key=value" header lines (only "time", the build date, is kept); every other line is
// split at TAB and counts only with exactly the expected number of fields. Lines that are
// neither are ignored.
#include <string>
#include <string_view>
#include <vector>

struct PackageDesc {
  std::string sBuildTime;  // empty without a "##time=" line
  std::vector<std::vector<std::string>> arEntry;

  static PackageDesc Parse(std::string_view text, size_t nFields);
};
