#pragma once
// One KCP endpoint (reliable, ordered messages over datagrams), written from the published
// protocol: 24-byte little-endian segment header, push/ack/window-ask/window-tell commands,
// RTO estimation, fast resend, no-delay mode, congestion window, window probing and
// fragmentation at the MTU. It makes no system call: the owner feeds it datagrams and the
// clock (milliseconds, 32-bit, wrapping) and it hands datagrams to the output callback.
//
// Owned and used by one thread (the main thread for the battle link); not thread-safe.
//
// Choices beyond the protocol text, so that bad input never changes state:
// - Input checks the whole datagram before applying any of it. A datagram is dropped, and
//   the endpoint left untouched, when any segment is truncated, belongs to another
//   conversation, has an unknown command, a length past the datagram's end, a fragment
//   count of kMaxFragments or more, a push beyond the receive window, an ack of a sequence
//   number never sent, or an una past what was sent.
// - Send refuses an empty message (a peer could not tell it from "nothing ready"), and an
//   empty message received from a peer is discarded instead of blocking the queue.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace net {

class Kcp {
 public:
  using Output = std::function<void(std::span<const uint8_t> datagram)>;

  static constexpr uint32_t kHeaderSize = 24;
  static constexpr uint8_t kCmdPush = 81;
  static constexpr uint8_t kCmdAck = 82;
  static constexpr uint8_t kCmdWindowAsk = 83;
  static constexpr uint8_t kCmdWindowTell = 84;
  // A message may use at most this many segments minus one.
  static constexpr uint32_t kMaxFragments = 128;

  // Results of Send, Input and Recv below 0.
  static constexpr int kErrEmpty = -1;          // Send: empty message; Recv: nothing ready
  static constexpr int kErrTooLarge = -2;       // Send: needs kMaxFragments segments or more
  static constexpr int kErrBufferTooSmall = -3; // Recv
  static constexpr int kErrTruncated = -10;     // Input: short header or no segment at all
  static constexpr int kErrConversation = -11;
  static constexpr int kErrCommand = -12;
  static constexpr int kErrLength = -13;        // data length past the datagram's end
  static constexpr int kErrFragment = -14;
  static constexpr int kErrWindow = -15;        // sequence number or una out of range

  Kcp(uint32_t conv, Output output);
  void SetOutput(Output output) { mOutput = std::move(output); }

  // Queues one message; 0 on success.
  int Send(std::span<const uint8_t> message);
  // Feeds one received datagram; 0 when accepted, else one of kErr* and nothing changed.
  int Input(std::span<const uint8_t> datagram);
  // Size of the next complete message, or below 0 when none is ready (never 0).
  int PeekSize() const;
  // Moves the next complete message into `buffer`; its size, or below 0.
  int Recv(std::span<uint8_t> buffer);

  // Flushes once per interval; call with the current time.
  void Update(uint32_t current);
  // When Update next needs calling (never later than one interval).
  uint32_t Check(uint32_t current) const;
  // Sends pending acks, window probes, queued data and due retransmissions now.
  void Flush(uint32_t current);

  // Arguments below 0 leave the setting unchanged. nodelay also sets the minimum RTO
  // (30 ms when on, 100 ms when off); the interval is clamped to 10..5000 ms.
  void NoDelay(int nodelay, int interval, int resend, int nc);
  void SetMinRto(int minRto);
  // The receive window is never set below 128.
  void WndSize(int sndWnd, int rcvWnd);
  // 0 on success; below 0 when mtu is under 50 or over 65535.
  int SetMtu(int mtu);

  uint32_t Conv() const { return mConv; }
  uint32_t Mtu() const { return mMtu; }
  uint32_t Mss() const { return mMss; }
  uint32_t Interval() const { return mInterval; }
  uint32_t Rto() const { return mRxRto; }
  int32_t Srtt() const { return mRxSrtt; }
  uint32_t SndWnd() const { return mSndWnd; }
  uint32_t RcvWnd() const { return mRcvWnd; }
  uint32_t RemoteWnd() const { return mRmtWnd; }
  // The next sequence number this end waits for from its peer.
  uint32_t RcvNxt() const { return mRcvNxt; }
  // Segments waiting to be sent or acknowledged.
  int WaitSnd() const { return static_cast<int>(mSndBuf.size() - mSndBufAcked + mSndQueue.size()); }
  // True once one segment has been transmitted dead-link (20) times.
  bool IsDead() const { return mDead; }
  // Largest message Send accepts at the current MTU.
  size_t MaxMessageSize() const { return size_t{kMaxFragments - 1} * mMss; }

 private:
  struct Segment {
    uint32_t sn = 0;
    uint32_t frg = 0;
    uint32_t ts = 0;
    uint32_t resendts = 0;
    uint32_t rto = 0;
    uint32_t fastack = 0;
    uint32_t xmit = 0;
    bool acked = false;
    std::vector<uint8_t> data;
  };
  struct Header {
    uint32_t conv, ts, sn, una, len;
    uint8_t cmd, frg;
    uint16_t wnd;
  };

  int Validate(std::span<const uint8_t> datagram) const;
  void UpdateAck(int32_t rtt);
  void ParseUna(uint32_t una);
  void ParseAck(uint32_t sn);
  void ParseFastAck(uint32_t sn);
  void ParseData(const Header& h, std::span<const uint8_t> data);
  void MoveToQueue();
  void DropEmptyMessages();
  void ShrinkBuf();
  uint16_t WndUnused() const;
  void Append(const Header& h, std::span<const uint8_t> data);
  void FlushBuffer();

  uint32_t mConv;
  Output mOutput;
  uint32_t mMtu = 1400;
  uint32_t mMss = 1400 - kHeaderSize;
  bool mDead = false;
  uint32_t mSndUna = 0, mSndNxt = 0, mRcvNxt = 0;
  uint32_t mSsthresh = 2;
  int32_t mRxRttval = 0, mRxSrtt = 0;
  uint32_t mRxRto = 200, mRxMinrto = 100;
  uint32_t mSndWnd = 32, mRcvWnd = 128, mRmtWnd = 128, mCwnd = 0;
  uint32_t mProbe = 0;
  uint32_t mCurrent = 0;
  uint32_t mInterval = 100;
  uint32_t mTsFlush = 100;
  uint32_t mNodelay = 0;
  bool mUpdated = false;
  uint32_t mTsProbe = 0, mProbeWait = 0;
  uint32_t mDeadLink = 20;
  uint32_t mIncr = 0;
  uint32_t mFastresend = 0;
  uint32_t mFastlimit = 5;
  uint32_t mNocwnd = 0;

  std::deque<Segment> mSndQueue;
  // Consecutive sequence numbers from the front; a segment acked out of order stays,
  // flagged, until it reaches the front, so an ack finds its segment by index.
  std::deque<Segment> mSndBuf;
  size_t mSndBufAcked = 0;
  std::deque<Segment> mRcvBuf;  // ordered by sn, beyond mRcvNxt
  std::deque<Segment> mRcvQueue;
  std::vector<std::pair<uint32_t, uint32_t>> mAckList;  // (sn, ts)
  std::vector<uint8_t> mBuffer;  // datagram being packed
};

}  // namespace net
