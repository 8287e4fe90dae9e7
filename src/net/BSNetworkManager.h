#pragma once
// The battle link: the game link's frames, plain, one frame per KCP message over a UdpSocket,
// with connection events, a connecting time-out and automatic reconnect. Owned by the
// battle connection object; main thread only (Update, SendPack, listener calls, dispatch).
//
// "Connected" means the local socket and KCP connection exist; nothing has been exchanged.
// A frame needing more KCP fragments than allowed is refused by SendPack (logged, false
// returned) and the link stays up, so that no reconnect follows from it.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/ListenerList.h"
#include "net/MsgHandler.h"
#include "net/NetworkBufferCache.h"
#include "net/PackReader.h"
#include "net/UdpSocket.h"

namespace encrypt {
class Pike;
}

class BSNetworkManager {
 public:
  enum class BSNetworkEvent { connectStart = 0, connected = 1, connectFail = 2, disconnected = 3 };
  enum class eNetworkMgrState { none = 0, connecting = 1, connected = 2 };
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnNetworkEvent(BSNetworkEvent nEvent) = 0;
  };
  struct DetailStatus {
    bool bConnected = false;
    eNetworkMgrState eState = eNetworkMgrState::none;
    float fStateTime = 0;
    float fEllapsSinceLastRecvData = 0;
  };

  static constexpr int32_t ENCRYPT_FLAG = Pack::ENCRYPT_FLAG;
  // Seconds in connecting with a closed socket before the link gives up, and in none
  // before it reconnects.
  static constexpr float kConnectingTimeout = 3.0f;
  static constexpr float kReconnectDelay = 1.0f;

  BSNetworkManager();
  virtual ~BSNetworkManager();
  BSNetworkManager(const BSNetworkManager&) = delete;
  BSNetworkManager& operator=(const BSNetworkManager&) = delete;

  void ConnectToServer(const std::string& ip_, int32_t port_, bool bNotify);
  void ConnectToServer(bool bNotify);
  void Exit(bool bStopReconnectAttempt);
  // The per-frame step, with the current engine's frame time.
  void Update();
  void Update(float dt);
  bool IsConnected() const;
  // True when the frame was handed to KCP. A frame too large for one KCP message is logged
  // and refused; any other failure is logged and closes the link.
  bool SendPack(const std::string& name, const google::protobuf::MessageLite* message);
  bool SendPack(const std::string& name, const google::protobuf::MessageLite& message) {
    return SendPack(name, &message);
  }

  void InitCipher(uint32_t token);

  void AddEventListener(Listener* lsn);
  void RemoveEventListener(Listener* lsn);
  void NotifyAllListener(BSNetworkEvent nEvent);

  DetailStatus GetDetailState() const;
  eNetworkMgrState State() const { return mState; }
  // The current socket object; kept, closed, after Exit.
  Kcp::v2::UdpSocket* Client() const { return mClient.get(); }
  static std::string FormatPackBuffer(std::span<const uint8_t> buf);

  MsgHandler& eventHandler() { return m_handler; }

  // The link's log hook: "@@" + msg on LOG_NETWORK.
  virtual void LogNetworkMsg(const std::string& msg);
  void LogNetworkDebug(const std::string& /*msg*/) {}

  MsgHandler m_handler;
  std::string ip = "127.0.0.1";  // a placeholder: callers set the battle server's address
  int32_t port = 6000;

 private:
  class MemoryStream;

  void _Connect();
  void _UDPConnectV2(std::span<const uint8_t> buffer);

  NetworkBufferCache bufSendCache{8192};
  ListenerList<Listener> m_listeners;
  std::unique_ptr<encrypt::Pike> m_encipher, m_decipher;
  PackReader mReader;
  std::unique_ptr<Pack> mOutPack;
  eNetworkMgrState mState = eNetworkMgrState::none;
  float fStateTime = 0;
  float fEllapsSinceLastRecvData = 0;
  // Shared so that a socket replaced from inside its own dispatch lives until it returns.
  std::shared_ptr<Kcp::v2::UdpSocket> mClient;
  bool bAutoReconnect = false;
};
