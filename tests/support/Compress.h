#pragma once
// The compressed forms a configuration table travels in, made as a server makes them: zlib
// (serialize type 0) and LZF (serialize type 1). Tests only; a failure throws.
#include <lzf.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace testsupport {

inline std::string Zlib(const std::string& s) {
  uLongf n = compressBound(s.size());
  std::string out(n, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), s.size(), 6) !=
      Z_OK)
    throw std::runtime_error("compress2");
  out.resize(n);
  return out;
}

// An empty table has no LZF form: it travels as zero bytes.
inline std::string Lzf(const std::string& s) {
  if (s.empty()) return {};
  std::string out(s.size() * 2 + 64, '\0');
  const unsigned n = lzf_compress(s.data(), unsigned(s.size()), out.data(), unsigned(out.size()));
  if (n == 0) throw std::runtime_error("lzf_compress");
  out.resize(n);
  return out;
}

}  // namespace testsupport
