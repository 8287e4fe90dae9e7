/*
 * Packs a voice clip in a fixed order, normalise, trim, quantise, compress, and reverses the last
 * two steps on the way back. The trim relies on the normalised values, and the quantiser on their
 * range of -1 to 1. Both directions guess an output size and double it until LZF has room, but
 * only unpacking has an upper limit.
 */
#include "features/social/ChatAudioRecordCompress.h"

#include <lzf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "features/social/ChatDef.h"

namespace {
// Measured after normalising, so it is relative to the peak: in a clip peaking at 0.2 a raw sample
// must exceed 0.01.
constexpr float kKeepAbove = 0.05f;
}

bool ChatAudioRecordCompress::CompressAudioRaw(std::vector<float>& arSamples, std::string& ms, int& nCompressedSamples) {
  nCompressedSamples = 0;
  float peak = 0;
  for (float s : arSamples) peak = std::max(peak, std::fabs(s));
  // Catches the empty and the all-zero clip before the division by peak.
  if (!(peak > 0)) return false;
  int start = -1, end = -1;
  for (size_t i = 0; i < arSamples.size(); ++i) {
    arSamples[i] /= peak;
    if (arSamples[i] > kKeepAbove) {
      if (start < 0) start = static_cast<int>(i);
      end = static_cast<int>(i);
    }
  }
  if (start < 0) {
    start = 0;
    end = static_cast<int>(arSamples.size()) - 1;
  }
  const int n = end - start + 1;
  if (n <= 0) return false;
  std::vector<unsigned char> raw(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Nearest, halves to even: the default rounding mode.
    const float x = std::clamp(arSamples[static_cast<size_t>(start + i)], -1.0f, 1.0f);
    // Maps -1 to 2, 0 to 128 and 1 to 254, so the result fits a byte.
    raw[static_cast<size_t>(i)] = static_cast<unsigned char>(std::nearbyint(x * 126.0f) + 128.0f);
  }
  std::string out(std::max<size_t>(raw.size() * 2, 16), '\0');
  for (;;) {
    // Returns 0 when the output does not fit, hence the retry with a doubled buffer.
    const unsigned int got = lzf_compress(raw.data(), static_cast<unsigned int>(raw.size()), out.data(),
                                          static_cast<unsigned int>(out.size()));
    if (got > 0) {
      out.resize(got);
      break;
    }
    out.resize(out.size() * 2);
  }
  ms = std::move(out);
  nCompressedSamples = n;
  return true;
}

std::vector<unsigned char> ChatAudioRecordCompress::Unpack(const std::string& ms) {
  if (ms.empty()) return {};
  const size_t cap = static_cast<size_t>(ChatDef::MAX_AUDIO_SAMPLES);
  // Doubling from twice the input, but never past the longest clip a recording makes.
  size_t size = std::min(cap, ms.size() * 2);
  std::vector<unsigned char> raw;
  for (;;) {
    raw.assign(size, 0);
    // Cleared so that the test below cannot read a value left by an earlier call.
    errno = 0;
    const unsigned int n = lzf_decompress(ms.data(), static_cast<unsigned int>(ms.size()), raw.data(),
                                          static_cast<unsigned int>(raw.size()));
    if (n > 0) {
      raw.resize(n);
      return raw;
    }
    // E2BIG says the buffer was too small, the one failure a larger buffer can cure. Other errors
    // mean bad data, and at the cap there is no further try.
    if (errno != E2BIG || size >= cap) return {};
    size = std::min(cap, size * 2);
  }
}

bool ChatAudioRecordCompress::DecompressAudioRaw(const std::string& ms, std::vector<float>& arSamples) {
  arSamples.clear();
  const std::vector<unsigned char> raw = Unpack(ms);
  if (raw.empty()) return false;
  arSamples.resize(raw.size());
  // Byte 254 becomes 1.5, 128 becomes 0 and 2 becomes -1.5, so the samples may go beyond ±1.
  for (size_t i = 0; i < raw.size(); ++i) arSamples[i] = (static_cast<float>(raw[i]) - 128.0f) / 126.0f * 1.5f;
  LogMgr::Log(LogMgr::LOG_NETWORK,
              TextFormat::Format("Decompress Audio recved bytes={0}, Decompressed={1}", ms.size(), arSamples.size()));
  return true;
}
