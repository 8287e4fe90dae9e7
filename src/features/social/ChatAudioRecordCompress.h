#pragma once
// The voice clip codec: float samples to one unsigned byte each, (b - 128) / 126, trimmed to
// the loud part and packed with raw LZF, and back (×1.5 on the way back). A packed clip from
// outside unpacks into at most ChatDef::MAX_AUDIO_SAMPLES bytes; a longer, damaged or empty
// one fails. Pure functions; any thread.
#include <string>
#include <vector>

class ChatAudioRecordCompress {
 public:
  // Normalises `arSamples` in place to its peak, keeps the samples from the first to the last
  // one above +0.05 (all of them when none is) and packs them into `ms`. False, with
  // `nCompressedSamples` 0, for a silent clip or one that keeps nothing.
  static bool CompressAudioRaw(std::vector<float>& arSamples, std::string& ms, int& nCompressedSamples);
  // Unpacks and decodes `ms`; false, with `arSamples` empty, when nothing comes out.
  static bool DecompressAudioRaw(const std::string& ms, std::vector<float>& arSamples);
  // The unpacked bytes of `ms`; empty when damaged, empty or over the cap.
  static std::vector<unsigned char> Unpack(const std::string& ms);
};
