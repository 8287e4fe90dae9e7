/*
 * Runs the link as a small state machine: a connect goes through connecting to connected, Exit
 * returns to none, and the frame update times out, closes and reconnects. Received messages arrive
 * in a callback that cuts them into frames, deciphers them and dispatches each to the handler
 * table. Errors thrown there are meant to reach Update, which logs them and calls Exit. Handlers
 * and listeners may connect or exit from inside their calls, so the code holds its own reference
 * to the socket and compares it with the current one afterwards.
 */
#include "net/BSNetworkManager.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/LogMgr.h"
#include "net/LinkSettings.h"
#include "net/NetworkManager.h"
#include "net/Pike.h"
#include "platform/engine/Engine.h"

// One received KCP message as the reader's byte source.
class BSNetworkManager::MemoryStream {
 public:
  MemoryStream(std::span<const uint8_t> data, float& silence) : mData(data), mSilence(silence) {}
  size_t Available() const { return mData.size() - mAt; }
  size_t Read(uint8_t* dst, size_t max) {
    const size_t n = std::min(max, Available());
    std::memcpy(dst, mData.data() + mAt, n);
    mAt += n;
    // Refers to the manager's time since last receipt, so the count restarts when the reader takes
    // bytes, not when the socket is polled.
    mSilence = 0;
    return n;
  }

 private:
  std::span<const uint8_t> mData;
  size_t mAt = 0;
  float& mSilence;
};

BSNetworkManager::BSNetworkManager() : mReader(LinkSettings::MaxPackLen()) {}

BSNetworkManager::~BSNetworkManager() {
  // Closes the socket directly instead of through Exit, so listeners get no disconnected event
  // from a manager being destroyed.
  if (mClient) mClient->Close();
}

void BSNetworkManager::LogNetworkMsg(const std::string& msg) { LogMgr::Log(LogMgr::LOG_NETWORK, "@@" + msg); }

void BSNetworkManager::ConnectToServer(const std::string& ip_, int32_t port_, bool bNotify) {
  // Kept in the members because the automatic reconnect in Update uses them again without
  // arguments.
  ip = ip_;
  port = port_;
  ConnectToServer(bNotify);
}

void BSNetworkManager::ConnectToServer(bool bNotify) {
  LogNetworkMsg("CLIENT begin to connect to server:" + ip + ":" + std::to_string(port));
  if (bNotify) NotifyAllListener(BSNetworkEvent::connectStart);
  // Before the connect, so that an Exit(true) from a connected listener holds.
  bAutoReconnect = true;
  _Connect();
}

void BSNetworkManager::_Connect() {
  LogNetworkMsg("Socket AddressFamily :InterNetworkServerIp:" + ip + ":port=" + std::to_string(port));
  if (mClient) mClient->Close();
  mClient = std::make_shared<Kcp::v2::UdpSocket>([this](std::span<const uint8_t> b) { _UDPConnectV2(b); });
  // Taken again for each connection, as the setting may have changed since the constructor read
  // it.
  mReader.nMaxPackLen = LinkSettings::MaxPackLen();
  // A new connection starts with an idle reader: nothing of the old one's frames is kept.
  mReader.Reset();
  mState = eNetworkMgrState::connecting;
  fStateTime = 0;
  const auto socket = mClient;
  socket->Connect(ip, port);
  // The comparison fails if another connect replaced the socket during the call; that newer
  // attempt has then set the state itself. A socket that is closed here leaves the state at
  // connecting, and Update gives up on it after the time-out.
  if (socket == mClient && !socket->IsClosed()) {
    mState = eNetworkMgrState::connected;
    fStateTime = 0;
    fEllapsSinceLastRecvData = 0;
    NotifyAllListener(BSNetworkEvent::connected);
  }
}

// With false the reconnect flag stays as it was, so a link that had it set comes back after the
// delay. The socket object is closed but not released, which lets a handler close the link while
// that socket is still dispatching.
void BSNetworkManager::Exit(bool bStopReconnectAttempt) {
  if (bStopReconnectAttempt) bAutoReconnect = false;
  if (!mClient) return;
  LogNetworkMsg("CLIENT Network is exiting...");
  m_encipher.reset();
  m_decipher.reset();
  try {
    mClient->Close();
  } catch (const std::exception& e) {
    LogNetworkMsg(std::string("CLIENT: Network Client Released:") + e.what());
  }
  mState = eNetworkMgrState::none;
  // Starts the reconnect delay, which Update measures from this moment.
  fStateTime = 0;
  LogNetworkMsg("CLIENT: Network Client Released");
  mReader.Reset();
  mOutPack.reset();
  // Last, so that a listener may connect again from inside the event.
  NotifyAllListener(BSNetworkEvent::disconnected);
}

void BSNetworkManager::Update() {
  engine::Engine* eng = engine::Engine::Current();
  Update(eng ? eng->time().deltaTime : 0.0f);
}

// Advances both timers, reads the socket, then checks the state. For an attempt whose socket stays
// closed, Exit comes once more than 3 s have passed in connecting; the timer is then 0, so the
// last check waits a further 1 s, giving a retry about every 4 s.
void BSNetworkManager::Update(float dt) {
  fStateTime += dt;
  fEllapsSinceLastRecvData += dt;
  if (IsConnected()) {
    const auto socket = mClient;  // a handler may replace the socket while it is read
    try {
      socket->Update();
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
      LogMgr::Log(LogMgr::LOG_NETWORK, "BS Update call exit");
      Exit(false);
    }
  }
  if (mState == eNetworkMgrState::connecting) {
    if (!IsConnected() && fStateTime > kConnectingTimeout) {
      LogMgr::Log(LogMgr::LOG_NETWORK, "BS Update call exit connecting");
      Exit(false);
    }
  } else if (mState == eNetworkMgrState::connected) {
    if (!IsConnected()) {
      LogMgr::Log(LogMgr::LOG_NETWORK, "BS Update call exit connected");
      Exit(false);
    }
  }
  // Passing false skips the connectStart event on automatic retries; connected and disconnected
  // are still sent. A manager that was never told to connect has the flag unset and stays idle.
  if (mState == eNetworkMgrState::none && fStateTime >= kReconnectDelay && bAutoReconnect) ConnectToServer(false);
}

bool BSNetworkManager::IsConnected() const { return mClient && !mClient->IsClosed(); }

bool BSNetworkManager::SendPack(const std::string& name, const google::protobuf::MessageLite* message) {
  if (!message || !mClient) return false;
  try {
    Pack::Build(bufSendCache, name, *message, m_encipher.get());
    // Copies only the bytes up to the write position, since the cache is reused between sends and
    // its array can be longer than the frame.
    const std::vector<uint8_t> frame(bufSendCache.arBuf.begin(),
                                     bufSendCache.arBuf.begin() + static_cast<std::ptrdiff_t>(bufSendCache.nPosition));
    const int r = mClient->Send(frame);
    if (r == net::Kcp::kErrTooLarge) {
      LogMgr::LogError(LogMgr::LOG_NETWORK, "BS SendPack: frame " + name + " of " + std::to_string(frame.size()) +
                                                " bytes is larger than one KCP message");
      return false;
    }
    if (r < 0) throw std::runtime_error("BS SendPack: KCP send failed: " + std::to_string(r));
    return true;
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
    Exit(false);
    return false;
  }
}

void BSNetworkManager::_UDPConnectV2(std::span<const uint8_t> buffer) {
  MemoryStream stream(buffer, fEllapsSinceLastRecvData);
  // Keeps the socket alive through the loop, and serves to notice a handler that connected anew.
  const auto socket = mClient;
  // Ends at the message's end, or when a handler closed or replaced the socket.
  while (stream.Available() > 0 && socket == mClient && IsConnected()) {
    const PackReader::eStep step = mReader._RecvIterateMainThread(stream, mOutPack);
    if (step == PackReader::eStep::Stop) break;
    if (step == PackReader::eStep::BadLength) {
      // The frames can no longer be told apart: the update closes the link.
      LogNetworkMsg("Network error: len=" + std::to_string(mReader.nBadLength));
      throw std::runtime_error(PackReader::kBadLengthError);
    }
    if (step != PackReader::eStep::Go) throw std::runtime_error("Network Read Error");
    // The reader has advanced but has no complete pack yet, so the loop lets it go on with the
    // remaining bytes.
    if (!mOutPack) continue;
    // The decipher is looked up for each frame, so a handler that calls InitCipher affects the
    // next frame even within the same message. A parse failure drops the rest of this message but
    // leaves the link up.
    if (!mOutPack->Parse(m_decipher.get())) {
      LogNetworkMsg("pack parse error:" + mOutPack->name);
      mOutPack.reset();
      break;
    }
    // Held here: a handler may close the link, which drops the link's packs.
    std::unique_ptr<Pack> pack = std::move(mOutPack);
    m_handler.HandleMsg(*pack);
    // After a reconnect inside the handler the reader has been reset for the new connection, so
    // the old pack is freed rather than given back to it.
    if (socket == mClient) mReader.Recycle(std::move(pack));
  }
  mOutPack.reset();
}

// Builds one cipher per direction from the same token and constant, so that sending does not
// advance the state used for receiving. Exit drops both, so a new connection needs this call again
// before its frames are ciphered.
void BSNetworkManager::InitCipher(uint32_t token) {
  m_encipher = std::make_unique<encrypt::Pike>(token, LinkSettings::GeniusNumber());
  m_decipher = std::make_unique<encrypt::Pike>(token, LinkSettings::GeniusNumber());
}

void BSNetworkManager::AddEventListener(Listener* lsn) { m_listeners.Add(lsn); }

void BSNetworkManager::RemoveEventListener(Listener* lsn) { m_listeners.Remove(lsn); }

void BSNetworkManager::NotifyAllListener(BSNetworkEvent nEvent) {
  m_listeners.Notify([nEvent](Listener& l) { l.OnNetworkEvent(nEvent); });
}

BSNetworkManager::DetailStatus BSNetworkManager::GetDetailState() const {
  return DetailStatus{IsConnected(), mState, fStateTime, fEllapsSinceLastRecvData};
}

std::string BSNetworkManager::FormatPackBuffer(std::span<const uint8_t> buf) {
  return NetworkManager::FormatPackBuffer(buf);
}
