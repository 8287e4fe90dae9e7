/*
 * Carries messages over datagrams as numbered segments that are resent until acknowledged, and
 * puts them back in order at the receiver. Send cuts a message into mSndQueue; Flush moves pieces
 * into mSndBuf as the windows allow and packs acks, window probes and data into datagrams for the
 * output callback. Input checks a datagram, applies its acks and files its data through mRcvBuf
 * into mRcvQueue, where Recv finds complete messages. Input and Recv send nothing themselves: acks
 * and window replies wait for the next Flush, which Update runs at its interval using the caller's
 * clock.
 */
#include "platform/net/Kcp.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {

constexpr uint32_t kRtoMin = 100;
constexpr uint32_t kRtoNoDelayMin = 30;
constexpr uint32_t kRtoMax = 60000;
constexpr uint32_t kWndRcvMin = 128;
constexpr uint32_t kMtuMin = 50;
constexpr uint32_t kMtuMax = 65535;
constexpr uint32_t kAskSend = 1;  // send a window ask
constexpr uint32_t kAskTell = 2;  // send a window tell
constexpr uint32_t kProbeInit = 7000;
constexpr uint32_t kProbeLimit = 120000;
constexpr uint32_t kThreshMin = 2;

// Time and sequence numbers wrap; compare them as a signed difference.
int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

// Wire integers are little-endian and assembled bytewise, so host order and alignment do not
// matter: bytes 1, 2, 0, 0 read as 513.
uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

Kcp::Kcp(uint32_t conv, Output output) : mConv(conv), mOutput(std::move(output)) {
  mBuffer.reserve(mMtu);
}

// Only queues. frg counts down to 0 on the last piece, which is how the receiver finds a message's
// end: with mMss 1000, 2500 bytes become pieces of 1000, 1000 and 500 with frg 2, 1 and 0.
int Kcp::Send(std::span<const uint8_t> message) {
  if (message.empty()) return kErrEmpty;
  const size_t count = (message.size() + mMss - 1) / mMss;
  if (count >= kMaxFragments) return kErrTooLarge;
  for (size_t i = 0; i < count; ++i) {
    const size_t off = i * mMss;
    const size_t len = std::min<size_t>(mMss, message.size() - off);
    Segment seg;
    seg.data.assign(message.begin() + off, message.begin() + off + len);
    seg.frg = static_cast<uint32_t>(count - i - 1);
    mSndQueue.push_back(std::move(seg));
  }
  return 0;
}

// Walks every segment before Input changes anything, so one bad segment at the end rejects the
// whole datagram with the state untouched.
int Kcp::Validate(std::span<const uint8_t> datagram) const {
  if (datagram.size() < kHeaderSize) return kErrTruncated;
  size_t off = 0;
  while (off < datagram.size()) {
    const size_t left = datagram.size() - off;
    if (left < kHeaderSize) return kErrTruncated;
    const uint8_t* p = datagram.data() + off;
    if (Get32(p) != mConv) return kErrConversation;
    const uint8_t cmd = p[4];
    if (cmd < kCmdPush || cmd > kCmdWindowTell) return kErrCommand;
    if (p[5] >= kMaxFragments) return kErrFragment;
    const uint32_t sn = Get32(p + 12), una = Get32(p + 16), len = Get32(p + 20);
    // left is at least kHeaderSize here, so the subtraction cannot wrap, whereas adding the header
    // size to a huge len could.
    if (len > left - kHeaderSize) return kErrLength;
    // una acknowledges everything below it, so it may equal mSndNxt; an ack names one sent
    // segment, so its number must lie below mSndNxt.
    if (Diff(una, mSndNxt) > 0) return kErrWindow;
    if (cmd == kCmdAck && Diff(sn, mSndNxt) >= 0) return kErrWindow;
    // Numbers below mRcvNxt pass on purpose, because duplicates still have to be acknowledged.
    // With mRcvNxt 10 and mRcvWnd 128, the highest accepted number is 137.
    if (cmd == kCmdPush && Diff(sn, mRcvNxt + mRcvWnd) >= 0) return kErrWindow;
    off += kHeaderSize + len;
  }
  return 0;
}

int Kcp::Input(std::span<const uint8_t> datagram) {
  if (int err = Validate(datagram); err < 0) return err;

  const uint32_t prevUna = mSndUna;
  bool haveAck = false;
  uint32_t maxAck = 0;
  size_t off = 0;
  while (off < datagram.size()) {
    const uint8_t* p = datagram.data() + off;
    Header h{};
    h.conv = Get32(p);
    h.cmd = p[4];
    h.frg = p[5];
    h.wnd = Get16(p + 6);
    h.ts = Get32(p + 8);
    h.sn = Get32(p + 12);
    h.una = Get32(p + 16);
    h.len = Get32(p + 20);
    const std::span<const uint8_t> data = datagram.subspan(off + kHeaderSize, h.len);
    off += kHeaderSize + h.len;

    // Each segment carries the peer's window and una, whatever its command. ShrinkBuf must follow
    // ParseUna, which pops segments but leaves mSndUna stale.
    mRmtWnd = h.wnd;
    ParseUna(h.una);
    ShrinkBuf();

    switch (h.cmd) {
      case kCmdAck:
        // The ack echoes the push's timestamp, so the difference is a round-trip sample, measured
        // against the clock of the last Update or Flush. A negative one is skipped.
        if (Diff(mCurrent, h.ts) >= 0) UpdateAck(Diff(mCurrent, h.ts));
        ParseAck(h.sn);
        ShrinkBuf();
        // Only the highest number is kept, so ParseFastAck runs once per datagram: acks for 5, 6
        // and 7 together count as one skip of segment 4.
        if (!haveAck || Diff(h.sn, maxAck) > 0) maxAck = h.sn;
        haveAck = true;
        break;
      case kCmdPush:
        // Duplicates are acknowledged too: the earlier ack may have been lost, and the sender
        // would otherwise keep resending.
        mAckList.emplace_back(h.sn, h.ts);
        if (Diff(h.sn, mRcvNxt) >= 0) ParseData(h, data);
        break;
      case kCmdWindowAsk:
        mProbe |= kAskTell;
        break;
      default:  // window tell: the window was taken above
        break;
    }
  }

  if (haveAck) ParseFastAck(maxAck);

  // Congestion window growth: slow start below the threshold, then additive increase.
  if (Diff(mSndUna, prevUna) > 0 && mCwnd < mRmtWnd) {
    const uint32_t mss = mMss;
    if (mCwnd < mSsthresh) {
      mCwnd++;
      mIncr += mss;
    } else {
      // mIncr is the window in bytes and gathers fractions of a segment. With mss 1000 and mIncr
      // 4000, one step adds 250 + 62; a window of 4 grows only once mIncr reaches 5000.
      if (mIncr < mss) mIncr = mss;
      mIncr += (mss * mss) / mIncr + (mss / 16);
      if ((mCwnd + 1) * mss <= mIncr) mCwnd = mss > 0 ? (mIncr + mss - 1) / mss : mCwnd + 1;
    }
    if (mCwnd > mRmtWnd) {
      mCwnd = mRmtWnd;
      mIncr = mRmtWnd * mss;
    }
  }
  return 0;
}

// The first sample seeds both averages. After a first sample of 100 (variation 50), a sample of
// 180 gives variation (150 + 80) / 4 = 57 and average (700 + 180) / 8 = 110, so the timeout is 338
// if mInterval is below 228, before clamping.
void Kcp::UpdateAck(int32_t rtt) {
  if (mRxSrtt == 0) {
    mRxSrtt = rtt;
    mRxRttval = rtt / 2;
  } else {
    const int32_t delta = rtt > mRxSrtt ? rtt - mRxSrtt : mRxSrtt - rtt;
    mRxRttval = (3 * mRxRttval + delta) / 4;
    mRxSrtt = (7 * mRxSrtt + rtt) / 8;
    // Zero means "no sample yet", so the average must not sink to it.
    if (mRxSrtt < 1) mRxSrtt = 1;
  }
  const uint32_t rto = static_cast<uint32_t>(mRxSrtt) +
                       std::max<uint32_t>(mInterval, 4 * static_cast<uint32_t>(mRxRttval));
  mRxRto = std::clamp(rto, mRxMinrto, kRtoMax);
}

void Kcp::ParseUna(uint32_t una) {
  while (!mSndBuf.empty() && Diff(una, mSndBuf.front().sn) > 0) {
    if (mSndBuf.front().acked) mSndBufAcked--;
    mSndBuf.pop_front();
  }
}

// Numbers in mSndBuf are consecutive, so the index is a subtraction: front 20 and sn 23 give 3.
// That is why a segment acknowledged out of order is marked and emptied, not erased.
void Kcp::ParseAck(uint32_t sn) {
  if (mSndBuf.empty() || Diff(sn, mSndUna) < 0 || Diff(sn, mSndNxt) >= 0) return;
  const uint32_t idx = sn - mSndBuf.front().sn;
  if (idx >= mSndBuf.size()) return;
  Segment& seg = mSndBuf[idx];
  if (!seg.acked) {
    seg.acked = true;
    seg.data = {};
    mSndBufAcked++;
  }
}

// Counts, for each unacknowledged segment, how often a later one was acknowledged; Flush resends
// early on that count.
void Kcp::ParseFastAck(uint32_t sn) {
  if (Diff(sn, mSndUna) < 0 || Diff(sn, mSndNxt) >= 0) return;
  for (Segment& seg : mSndBuf) {
    if (Diff(sn, seg.sn) <= 0) break;
    if (!seg.acked) seg.fastack++;
  }
}

void Kcp::ShrinkBuf() {
  while (!mSndBuf.empty() && mSndBuf.front().acked) {
    mSndBuf.pop_front();
    mSndBufAcked--;
  }
  // With nothing outstanding, the oldest unacknowledged number is the next one to be sent.
  mSndUna = mSndBuf.empty() ? mSndNxt : mSndBuf.front().sn;
}

// Keeps mRcvBuf sorted by sn without duplicates. The search starts at the back, so arrivals in
// order cost one comparison.
void Kcp::ParseData(const Header& h, std::span<const uint8_t> data) {
  // Validate() has rejected pushes beyond the window; older ones are duplicates.
  if (Diff(h.sn, mRcvNxt) < 0) return;
  auto it = mRcvBuf.end();
  while (it != mRcvBuf.begin()) {
    auto prev = std::prev(it);
    if (prev->sn == h.sn) return;  // duplicate
    if (Diff(h.sn, prev->sn) > 0) break;
    it = prev;
  }
  Segment seg;
  seg.sn = h.sn;
  seg.frg = h.frg;
  seg.data.assign(data.begin(), data.end());
  mRcvBuf.insert(it, std::move(seg));
  MoveToQueue();
}

// Moves the unbroken run at the front: with mRcvNxt 5 and segments 5, 6 and 8 held, 5 and 6 move
// and mRcvNxt becomes 7. A full queue stops it, so Recv calls it again after making room.
void Kcp::MoveToQueue() {
  while (!mRcvBuf.empty() && mRcvBuf.front().sn == mRcvNxt && mRcvQueue.size() < mRcvWnd) {
    mRcvQueue.push_back(std::move(mRcvBuf.front()));
    mRcvBuf.pop_front();
    mRcvNxt++;
  }
  DropEmptyMessages();
}

void Kcp::DropEmptyMessages() {
  // A complete message of no bytes would read as "nothing ready" and block the queue.
  while (PeekSize() == 0) {
    while (mRcvQueue.front().frg != 0) mRcvQueue.pop_front();
    mRcvQueue.pop_front();
  }
}

int Kcp::PeekSize() const {
  if (mRcvQueue.empty()) return kErrEmpty;
  const Segment& first = mRcvQueue.front();
  if (mRcvQueue.size() < size_t{first.frg} + 1) return kErrEmpty;
  size_t size = 0;
  for (const Segment& seg : mRcvQueue) {
    size += seg.data.size();
    if (seg.frg == 0) return static_cast<int>(size);
  }
  return kErrEmpty;  // fragment counts that never reach 0: wait for more
}

// A buffer that is too small leaves the message queued, so the call can be repeated with a larger
// one.
int Kcp::Recv(std::span<uint8_t> buffer) {
  const int size = PeekSize();
  if (size < 0) return kErrEmpty;
  if (static_cast<size_t>(size) > buffer.size()) return kErrBufferTooSmall;
  // Must be read before the pops, which hide that the queue was full.
  const bool recover = mRcvQueue.size() >= mRcvWnd;
  size_t off = 0;
  while (true) {
    Segment seg = std::move(mRcvQueue.front());
    mRcvQueue.pop_front();
    if (!seg.data.empty()) std::memcpy(buffer.data() + off, seg.data.data(), seg.data.size());
    off += seg.data.size();
    if (seg.frg == 0) break;
  }
  MoveToQueue();
  // The peer stopped sending at a full window; tell it there is room again.
  if (recover && mRcvQueue.size() < mRcvWnd) mProbe |= kAskTell;
  return size;
}

uint16_t Kcp::WndUnused() const {
  if (mRcvQueue.size() >= mRcvWnd) return 0;
  return static_cast<uint16_t>(std::min<size_t>(mRcvWnd - mRcvQueue.size(), 0xffff));
}

// A segment is never split: if it would push the datagram past mMtu, what is gathered goes out
// first. The length written is that of data; h.len is not used.
void Kcp::Append(const Header& h, std::span<const uint8_t> data) {
  if (mBuffer.size() + kHeaderSize + data.size() > mMtu) FlushBuffer();
  const size_t at = mBuffer.size();
  mBuffer.resize(at + kHeaderSize);
  uint8_t* p = mBuffer.data() + at;
  Put32(p, h.conv);
  p[4] = h.cmd;
  p[5] = h.frg;
  Put16(p + 6, h.wnd);
  Put32(p + 8, h.ts);
  Put32(p + 12, h.sn);
  Put32(p + 16, h.una);
  Put32(p + 20, static_cast<uint32_t>(data.size()));
  mBuffer.insert(mBuffer.end(), data.begin(), data.end());
}

void Kcp::FlushBuffer() {
  if (mBuffer.empty()) return;
  if (mOutput) mOutput(mBuffer);
  mBuffer.clear();
}

void Kcp::Flush(uint32_t current) {
  mCurrent = current;
  if (!mUpdated) {
    mUpdated = true;
    mTsFlush = current;
  }

  Header h{};
  h.conv = mConv;
  // Window and una are taken once and stamped on everything this flush sends.
  h.wnd = WndUnused();
  h.una = mRcvNxt;

  h.cmd = kCmdAck;
  for (const auto& [sn, ts] : mAckList) {
    h.sn = sn;
    h.ts = ts;
    Append(h, {});
  }
  mAckList.clear();

  // Probe a peer that reported a zero window, backing off.
  if (mRmtWnd == 0) {
    // The first flush that sees a zero window only starts the timer. Waits then run 7000, 10500,
    // 15750 and so on, up to kProbeLimit.
    if (mProbeWait == 0) {
      mProbeWait = kProbeInit;
      mTsProbe = current + mProbeWait;
    } else if (Diff(current, mTsProbe) >= 0) {
      if (mProbeWait < kProbeInit) mProbeWait = kProbeInit;
      mProbeWait += mProbeWait / 2;
      if (mProbeWait > kProbeLimit) mProbeWait = kProbeLimit;
      mTsProbe = current + mProbeWait;
      mProbe |= kAskSend;
    }
  } else {
    mTsProbe = 0;
    mProbeWait = 0;
  }
  h.sn = 0;
  h.ts = 0;
  if (mProbe & kAskSend) {
    h.cmd = kCmdWindowAsk;
    Append(h, {});
  }
  if (mProbe & kAskTell) {
    h.cmd = kCmdWindowTell;
    Append(h, {});
  }
  mProbe = 0;

  uint32_t cwnd = std::min(mSndWnd, mRmtWnd);
  if (mNocwnd == 0) cwnd = std::min(mCwnd, cwnd);

  // With mSndUna 10 and cwnd 4, numbers up to 13 may enter mSndBuf. A zero window holds back new
  // segments only; those already in the buffer are still resent below.
  while (Diff(mSndNxt, mSndUna + cwnd) < 0 && !mSndQueue.empty()) {
    Segment seg = std::move(mSndQueue.front());
    mSndQueue.pop_front();
    seg.ts = current;
    seg.sn = mSndNxt++;
    seg.resendts = current;
    seg.rto = mRxRto;
    seg.fastack = 0;
    seg.xmit = 0;
    mSndBuf.push_back(std::move(seg));
  }

  // With mFastresend 0 the threshold is practically out of reach, leaving resends to the timeout.
  const uint32_t resent = mFastresend > 0 ? mFastresend : 0xffffffffu;
  const uint32_t rtomin = mNodelay == 0 ? (mRxRto >> 3) : 0;
  bool lost = false;
  bool change = false;

  h.cmd = kCmdPush;
  for (Segment& seg : mSndBuf) {
    if (seg.acked) continue;
    bool needsend = false;
    if (seg.xmit == 0) {
      needsend = true;
      seg.xmit++;
      seg.rto = mRxRto;
      seg.resendts = current + seg.rto + rtomin;
    } else if (Diff(current, seg.resendts) >= 0) {
      needsend = true;
      seg.xmit++;
      // From a timeout of 200 with mRxRto 200, mNodelay 0 doubles to 400, 1 grows by half (300,
      // 450), and 2 or more adds half of mRxRto each time (300, 400).
      if (mNodelay == 0) {
        seg.rto += std::max(seg.rto, mRxRto);
      } else {
        const uint32_t step = mNodelay < 2 ? seg.rto : mRxRto;
        seg.rto += step / 2;
      }
      seg.resendts = current + seg.rto;
      lost = true;
    } else if (seg.fastack >= resent) {
      if (seg.xmit <= mFastlimit || mFastlimit == 0) {
        needsend = true;
        seg.xmit++;
        seg.fastack = 0;
        seg.resendts = current + seg.rto;
        change = true;
      }
    }
    if (needsend) {
      seg.ts = current;
      h.frg = static_cast<uint8_t>(seg.frg);
      h.ts = seg.ts;
      h.sn = seg.sn;
      Append(h, seg.data);
      if (seg.xmit >= mDeadLink) mDead = true;
    }
  }
  FlushBuffer();

  // With 20 in flight and resent 2, the threshold becomes 10 and the window 12. The timeout case
  // comes second so that its harsher cut to one segment wins when both happen.
  if (change) {
    const uint32_t inflight = mSndNxt - mSndUna;
    mSsthresh = std::max(inflight / 2, kThreshMin);
    mCwnd = mSsthresh + resent;
    mIncr = mCwnd * mMss;
  }
  if (lost) {
    mSsthresh = std::max(cwnd / 2, kThreshMin);
    mCwnd = 1;
    mIncr = mMss;
  }
  if (mCwnd < 1) {
    mCwnd = 1;
    mIncr = mMss;
  }
}

void Kcp::Update(uint32_t current) {
  mCurrent = current;
  if (!mUpdated) {
    mUpdated = true;
    mTsFlush = current;
  }
  int32_t slap = Diff(current, mTsFlush);
  if (slap >= 10000 || slap < -10000) {  // the clock jumped
    mTsFlush = current;
    slap = 0;
  }
  if (slap >= 0) {
    mTsFlush += mInterval;
    // A late call does not cause a burst of catch-up flushes: with interval 100, due at 1000 and
    // called at 1350, the next is due at 1450.
    if (Diff(current, mTsFlush) >= 0) mTsFlush = current + mInterval;
    Flush(current);
  }
}

// Gives the sooner of the next flush and the earliest resend timer, at most mInterval ahead: a
// flush due in 40 and a resend in 25 give current + 25.
uint32_t Kcp::Check(uint32_t current) const {
  if (!mUpdated) return current;
  uint32_t tsFlush = mTsFlush;
  if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) tsFlush = current;
  if (Diff(current, tsFlush) >= 0) return current;

  const uint32_t tmFlush = static_cast<uint32_t>(Diff(tsFlush, current));
  uint32_t tmPacket = 0xffffffffu;
  for (const Segment& seg : mSndBuf) {
    if (seg.acked) continue;
    const int32_t d = Diff(seg.resendts, current);
    if (d <= 0) return current;
    tmPacket = std::min(tmPacket, static_cast<uint32_t>(d));
  }
  uint32_t minimal = std::min(tmPacket, tmFlush);
  if (minimal >= mInterval) minimal = mInterval;
  return current + minimal;
}

// A negative argument leaves its setting as it is.
void Kcp::NoDelay(int nodelay, int interval, int resend, int nc) {
  if (nodelay >= 0) {
    mNodelay = static_cast<uint32_t>(nodelay);
    mRxMinrto = nodelay ? kRtoNoDelayMin : kRtoMin;
  }
  if (interval >= 0) mInterval = std::clamp<uint32_t>(static_cast<uint32_t>(interval), 10, 5000);
  if (resend >= 0) mFastresend = static_cast<uint32_t>(resend);
  if (nc >= 0) mNocwnd = static_cast<uint32_t>(nc);
}

// Replaces the minimum set by NoDelay; a later NoDelay with nodelay of 0 or more replaces it in
// turn.
void Kcp::SetMinRto(int minRto) {
  if (minRto >= 0) mRxMinrto = static_cast<uint32_t>(minRto);
}

void Kcp::WndSize(int sndWnd, int rcvWnd) {
  if (sndWnd > 0) mSndWnd = static_cast<uint32_t>(sndWnd);
  if (rcvWnd > 0) mRcvWnd = std::max(static_cast<uint32_t>(rcvWnd), kWndRcvMin);
}

int Kcp::SetMtu(int mtu) {
  if (mtu < static_cast<int>(kMtuMin) || mtu > static_cast<int>(kMtuMax)) return -1;
  // Bytes gathered under the old size go out before the limit changes.
  FlushBuffer();
  mMtu = static_cast<uint32_t>(mtu);
  mMss = mMtu - kHeaderSize;
  mBuffer.reserve(mMtu);
  return 0;
}

}  // namespace net
