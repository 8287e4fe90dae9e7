#pragma once
// The incremental frame reader of a link: collects the 4-byte total-length word, then the
// rest of the frame, across any number of reads, calls and polls (a frame may be split at
// any byte, the length word included). A total length below 4 or above the bound is refused
// and leaves the reader idle; the link decides what follows. A delivered frame handed back
// (by the next call, or Recycle) lends its storage to a later one. Main thread only.
//
// A Source offers `size_t Available()` (bytes readable now, without waiting) and
// `size_t Read(uint8_t* dst, size_t max)` (0 means the read failed).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/Pack.h"

class PackReader {
 public:
  enum class eStep {
    Stop,             // nothing more to read now; a partial frame waits for the next call
    Go,               // read on; `pack` is set when a frame was completed
    ReadNothingHead,  // a read of the length word returned no bytes
    ReadNothingBuf,   // a read of the frame returned no bytes
    BadLength,        // the length word is below 4 or above the bound (nBadLength)
  };

  static constexpr size_t kDefaultMaxPackLen = 16u << 20;
  // The error a link reports for BadLength: one text whatever the length was.
  static constexpr const char* kBadLengthError = "Network error: frame length out of range";

  explicit PackReader(size_t maxPackLen = kDefaultMaxPackLen) : nMaxPackLen(maxPackLen) {}

  template <class Source>
  eStep _RecvIterateMainThread(Source& src, std::unique_ptr<Pack>& pack);

  void Reset() {
    mCurPack.reset();
    packSizeLen = 0;
  }
  bool IsIdle() const { return !mCurPack && packSizeLen == 0; }

  // Takes back a frame once its dispatch is over; its storage serves the next frame, which
  // starts as a new Pack would. Frames above kSpareBytes are freed instead.
  void Recycle(std::unique_ptr<Pack> done) {
    if (done && done->buffer.capacity() <= kSpareBytes) mSparePack = std::move(done);
  }

  uint8_t packSizeBuffer[4] = {};
  int32_t packSizeLen = 0;
  std::unique_ptr<Pack> mCurPack;
  int32_t nBadLength = 0;
  size_t nMaxPackLen;

 private:
  static constexpr size_t kSpareBytes = 64u << 10;
  std::unique_ptr<Pack> _NewPack(int32_t size) {
    if (!mSparePack) return std::make_unique<Pack>(size);
    mSparePack->Renew(size);
    return std::move(mSparePack);
  }
  std::unique_ptr<Pack> mSparePack;
};

template <class Source>
PackReader::eStep PackReader::_RecvIterateMainThread(Source& src, std::unique_ptr<Pack>& pack) {
  Recycle(std::move(pack));
  // The usual frame arrives whole: its length word and then the rest, each in one read. The
  // other steps are laid out of that path.
  if (!mCurPack) {
    if (src.Available() == 0) return eStep::Stop;
    const size_t n = src.Read(packSizeBuffer + packSizeLen, size_t(4 - packSizeLen));
    if (n == 0) [[unlikely]] {
      Reset();
      return eStep::ReadNothingHead;
    }
    packSizeLen += int32_t(n);
    if (packSizeLen < 4) [[unlikely]]
      return eStep::Go;
    const int32_t len = int32_t(uint32_t(packSizeBuffer[0]) | uint32_t(packSizeBuffer[1]) << 8 |
                                uint32_t(packSizeBuffer[2]) << 16 | uint32_t(packSizeBuffer[3]) << 24);
    if (len < 4 || size_t(len) > nMaxPackLen) [[unlikely]] {
      nBadLength = len;
      Reset();
      return eStep::BadLength;
    }
    mCurPack = _NewPack(len - 4);
  }
  Pack& cur = *mCurPack;
  const size_t want = cur.buffer.size() - size_t(cur.curRecSize);
  if (want > 0) [[likely]] {
    if (src.Available() == 0) [[unlikely]]
      return eStep::Stop;
    const size_t n = src.Read(cur.buffer.data() + cur.curRecSize, want);
    if (n == 0) [[unlikely]] {
      Reset();
      return eStep::ReadNothingBuf;
    }
    cur.curRecSize += int32_t(n);
  }
  if (size_t(cur.curRecSize) == cur.buffer.size()) [[likely]] {
    pack = std::move(mCurPack);
    packSizeLen = 0;
  }
  return eStep::Go;
}
