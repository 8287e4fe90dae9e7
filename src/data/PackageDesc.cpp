/*
 * Parses a text line by line, sending header lines to the build date and splitting the others into
 * entries.
 */
#include "data/PackageDesc.h"

namespace {
// Keeps empty pieces, so two separators in a row give an empty field and the field count stays
// exact; empty text gives one empty piece.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return out;
    start = p + 1;
  }
}
}  // namespace

PackageDesc PackageDesc::Parse(std::string_view text, size_t nFields) {
  PackageDesc d;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    std::string_view line = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    i = end == std::string_view::npos ? text.size() : end + 1;
    // Carriage return plus line feed yields an empty line between them, dropped here.
    if (line.empty()) continue;
    if (line.substr(0, 2) == "##") {
      std::vector<std::string> kv = Split(line.substr(2), '=');
      if (kv.size() == 2 && kv[0] == "time") d.sBuildTime = kv[1];
      continue;
    }
    std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() == nFields) d.arEntry.push_back(std::move(fields));
  }
  return d;
}
