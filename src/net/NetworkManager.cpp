#include "net/NetworkManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/LogMgr.h"
#include "net/LinkSettings.h"
#include "net/NetMsgHandler.h"
#include "net/Pike.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/Engine.h"
#include "platform/net/TcpClient.h"

// The connected socket as the reader's byte source. Bytes are taken from the socket into a
// staging buffer, as far as they are there now, so that a burst of frames costs one read and
// an idle frame at most one call to the socket: the frame's probe reads what came, and once
// the socket had nothing, the rest of the frame does not ask it again. In paced frames, while
// nothing reached the socket since the last read, the probe does not ask it either. End of
// stream and socket errors are kept for the next probe, which breaks the link.
class NetworkManager::Stream {
 public:
  Stream(net::TcpClient& s, float& silence) : mSocket(s), mSilence(silence) {}

  // Once a frame, before the reads: false at end of stream or on a socket error.
  bool Probe() {
    mDry = false;
    if (mAt < mEnd) return true;
    // Paced frames sleep between them, which gives the socket's watch its time to tell what
    // came (end of stream and errors too); unpaced ones outrun it and ask the socket each frame.
    if (!mFailed && Paced() && !mSocket.MayHaveInput()) {
      mDry = true;
      return true;
    }
    Fill();
    return !mFailed;
  }

  // The probe found the socket empty and nothing is staged: no read can take a byte.
  bool Dry() const { return mDry && mAt == mEnd; }

  size_t Available() {
    if (mAt == mEnd && !mDry) Fill();
    return mEnd - mAt;
  }

  size_t Read(uint8_t* dst, size_t max) {
    mSilence = 0;
    const size_t n = std::min(max, Available());
    std::memcpy(dst, mStage.get() + mAt, n);
    mAt += n;
    return n;
  }

 private:
  static bool Paced() {
    const engine::Engine* e = engine::Engine::Current();
    return e && e->Paced();
  }

  void Fill() {
    if (mFailed) return;
    std::error_code ec;
    mAt = 0;
    mEnd = mSocket.Read({mStage.get(), kStage}, ec);
    mDry = mEnd == 0;
    mFailed = bool(ec);
  }

  static constexpr size_t kStage = 64 * 1024;
  net::TcpClient& mSocket;
  float& mSilence;
  // Not zeroed: an idle link only ever touches the first pages.
  std::unique_ptr<uint8_t[]> mStage = std::make_unique_for_overwrite<uint8_t[]>(kStage);
  size_t mAt = 0, mEnd = 0;
  bool mDry = false;     // the socket had nothing this frame
  bool mFailed = false;  // end of stream or an error, for the next probe
};

NetworkManager::NetworkManager() : mTcp(std::make_unique<net::TcpClient>()), mReader(LinkSettings::MaxPackLen()) {
  NetMsgHandler::Register(*this);
}

NetworkManager::~NetworkManager() {
  mNStream.reset();
  mTcp->Close();
}

void NetworkManager::ConnectToServer(const std::string& ip_, int32_t port_, bool bNotify) {
  ip = ip_;
  port = port_;
  ConnectToServer(bNotify);
}

void NetworkManager::ConnectToServer(bool bNotify) {
  LogNetworkMsg("CLIENT begin to connect to server:" + ip + ":" + std::to_string(port));
  if (IsConnected() && bNotify) NotifyAllListener(NetworkEvent::disconnected);
  Exit();
  if (bNotify) NotifyAllListener(NetworkEvent::connectStart);
  _Connect();
  mState = eNetworkMgrState::connecting;
  fEllapsSinceConnectStart = 0;
}

void NetworkManager::_Connect() {
  LogNetworkMsg("Socket AddressFamily :InterNetworkServerIp:" + ip + ":port=" + std::to_string(port));
  m_serverConnectFailFlag = false;
  mReader.nMaxPackLen = LinkSettings::MaxPackLen();
  ++nConnectSerial;
  // A failure here is reported by the next poll, like one of the connect itself.
  if (mTcp->Open() || port < 0 || port > 65535 || mTcp->Connect(ip, uint16_t(port))) _CBConnect(false);
}

void NetworkManager::_CBConnect(bool ok) {
  if (ok) {
    mNStream = std::make_unique<Stream>(*mTcp, fEllapsSinceLastRecvData);
    bSocketConnected = true;
    LogNetworkMsg("CLIENT : calling connect done");
  } else {
    LogNetworkMsg("CLIENT : connect failed");
    m_serverConnectFailFlag = true;
  }
}

bool NetworkManager::IsConnected() const { return mTcp->IsOpen() && mNStream && bSocketConnected; }

void NetworkManager::_MarkBroken() { bSocketConnected = false; }

// End of stream or a socket error since the last poll makes the socket no longer connected.
void NetworkManager::_ProbeSocket() {
  if (IsConnected() && !mNStream->Probe()) _MarkBroken();
}

// The connect time-out and the silence wait on the network: they count real time, which an
// unpaced run's frames outrun.
void NetworkManager::Update() {
  engine::Engine* eng = engine::Engine::Current();
  Update(eng ? eng->time().realtimeDeltaTime : 0.0f);
}

void NetworkManager::Update(float dt) {
  fEllapsSinceLastRecvData += dt;
  if (mTcp->IsOpen()) {
    // The connect completion runs here and only stores its outcome.
    if (const std::optional<std::error_code> outcome = mTcp->Poll()) _CBConnect(!*outcome);
  }
  _ProbeSocket();
  if (m_serverConnectFailFlag) {
    // Reported once: the failed attempt is closed, so the time-out does not report it again.
    LogNetworkMsg("CLIENT: Connect Fail PostProc");
    m_serverConnectFailFlag = false;
    Exit();
    fEllapsSinceConnectStart = 0;
    NotifyAllListener(NetworkEvent::connectFail);
  }
  if (IsConnected()) {
    if (mState != eNetworkMgrState::connected) {
      LogNetworkMsg("CLIENT: connect to ip: " + ip + " port: " + std::to_string(port) + " successfully.");
      fEllapsSinceLastRecvData = 0;
      mState = eNetworkMgrState::connected;
      ServerEchoFlag::Instance().ForgetDueEchoes();
      NotifyAllListener(NetworkEvent::connected);
    }
  } else if (mState == eNetworkMgrState::connected) {
    LogNetworkMsg("CLIENT: Disconnect PostProc");
    Exit();
    mState = eNetworkMgrState::none;
    fEllapsSinceConnectStart = 0;
    NotifyAllListener(NetworkEvent::disconnected);
  }
  if (IsConnected()) {
    // An idle link's frame: the reader would stop at its first read.
    if (mOutPack || !mNStream->Dry()) _RecvMainThread();
  } else if (mState == eNetworkMgrState::connecting) {
    fEllapsSinceConnectStart += dt;
    if (fEllapsSinceConnectStart >= LinkSettings::ConnectTimeout()) {
      Exit();
      mState = eNetworkMgrState::none;
      fEllapsSinceConnectStart = 0;
      NotifyAllListener(NetworkEvent::connectFail);
    }
  }
}

void NetworkManager::_RecvMainThread() {
  const uint64_t serial = nConnectSerial;
  // A handler may close or replace the link; the loop ends as soon as it did.
  while (serial == nConnectSerial && IsConnected()) {
    mReader.Recycle(std::move(mOutPack));
    PackReader::eStep step;
    try {
      step = mReader._RecvIterateMainThread(*mNStream, mOutPack);
    } catch (const std::exception& e) {
      // A frame too large to allocate, for one.
      LogNetworkMsg(e.what());
      mReader.Reset();
      mOutPack.reset();
      _MarkBroken();
      return;
    }
    switch (step) {
      case PackReader::eStep::Stop:
        return;
      case PackReader::eStep::Go:
        break;
      case PackReader::eStep::ReadNothingHead:
      case PackReader::eStep::ReadNothingBuf: {
        const char* where = step == PackReader::eStep::ReadNothingHead
                                ? "Client Read pack head: read nothing from the net!!!!"
                                : "Read pack buf: read nothing from the net!!!!";
        LogNetworkMsg(where);
        _MarkBroken();
        return;
      }
      case PackReader::eStep::BadLength: {
        // The stream can no longer be cut into frames: start over on a new connection. The
        // length is the sender's, so it stays out of the error text, which is reported.
        const std::string text = "Network error: len=" + std::to_string(mReader.nBadLength);
        LogNetworkMsg(text);
        _MarkBroken();
        LogMgr::LogWarning(LogMgr::LOG_NETWORK, text);
        LogMgr::LogError(LogMgr::LOG_NETWORK, PackReader::kBadLengthError);
        return;
      }
    }
    if (!mOutPack) continue;
    if (!mOutPack->Parse(m_decipher.get())) {
      LogNetworkMsg("pack parse error:" + mOutPack->name);
      mOutPack.reset();
      return;
    }
    m_handler.HandleMsg(*mOutPack);
  }
  mOutPack.reset();
}

void NetworkManager::SendPack(const std::string& name, const google::protobuf::MessageLite* message) {
  if (!message || !mTcp->IsOpen()) return;
  if (!IsConnected()) {
    LogNetworkMsg("The connection is closed.");
    return;
  }
  try {
    Pack::Build(bufSendCache, name, *message, m_encipher.get());
  } catch (const std::exception& e) {
    LogNetworkMsg(std::string("SendError: ") + e.what());
    Exit();
    return;
  }
  if (const std::error_code ec = mTcp->Write({bufSendCache.arBuf.data(), bufSendCache.nPosition})) {
    LogNetworkMsg("SendError: write: " + ec.message());
    Exit();
    return;
  }
  ++nPacksSent;
}

void NetworkManager::Exit() {
  LogNetworkMsg("CLIENT Network is exiting...");
  if (!mTcp->IsOpen()) return;
  ResetCipher();
  ++nConnectSerial;  // a handler's read loop sees the link was replaced
  if (IsConnected()) {
    if (const std::error_code ec = mTcp->Shutdown()) LogNetworkMsg("CLIENT: Network Client Released:" + ec.message());
    else LogNetworkMsg("CLIENT Network Client Shutdown");
  }
  mState = eNetworkMgrState::none;
  mNStream.reset();
  mTcp->Close();  // whatever the old attempt still completes is dropped
  bSocketConnected = false;
  LogNetworkMsg("CLIENT: Network Client Released");
  mReader.Reset();
}

void NetworkManager::InitCipher(uint32_t token) {
  if (!m_encipher) m_encipher = std::make_unique<encrypt::Pike>(token, LinkSettings::GeniusNumber());
  if (!m_decipher) m_decipher = std::make_unique<encrypt::Pike>(token, LinkSettings::GeniusNumber());
}

void NetworkManager::ResetCipher() {
  LogNetworkMsg("ResetCipher");
  m_encipher.reset();
  m_decipher.reset();
}

void NetworkManager::AddEventListener(Listener* lsn) { m_listeners.Add(lsn); }

void NetworkManager::RemoveEventListener(Listener* lsn) { m_listeners.Remove(lsn); }

void NetworkManager::NotifyAllListener(NetworkEvent nEvent) {
  m_listeners.Notify([nEvent](Listener& l) { l.OnNetworkEvent(nEvent); });
}

NetworkManager::DetailStatus NetworkManager::GetDetailState() const {
  return DetailStatus{IsConnected(), mState, fEllapsSinceConnectStart, fEllapsSinceLastRecvData};
}

std::string NetworkManager::FormatPackBuffer(std::span<const uint8_t> buf) {
  std::string s = "pack:len=" + std::to_string(buf.size()) + "\n";
  char hex[4];
  for (uint8_t b : buf) {
    std::snprintf(hex, sizeof hex, "%02X ", b);
    s += hex;
  }
  return s;
}
