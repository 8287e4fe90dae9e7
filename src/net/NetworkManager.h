#pragma once
// The client's one connection to the game server: a TCP socket connected asynchronously and
// polled once per frame on the main thread (Update), which raises the connection events,
// reads every complete frame available and hands it to the dispatcher. Requests go out as
// frames through SendPack, enciphered once the server's token has keyed the two ciphers.
// Owned by GameSystem for the whole process; main thread only. The connect completion runs
// inside the poll and only stores its result.
//
// "Connected" means: the connect completed and neither end of stream nor a socket error has
// been seen since; a server close is therefore noticed at the next poll. A frame length
// below 4 or above the bound (ClientSettings::nMaxPackLen) cannot be followed: the link is
// marked broken and the next poll closes it and raises disconnected.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ListenerList.h"
#include "net/MsgHandler.h"
#include "net/NetworkBufferCache.h"
#include "net/PackReader.h"

namespace encrypt {
class Pike;
}
namespace net {
class TcpClient;
}

class NetworkManager {
  static inline NetworkManager* sCur = nullptr;

 public:
  enum class NetworkEvent { connectStart = 0, connected = 1, connectFail = 2, disconnected = 3 };
  enum class eNetworkMgrState { none = 0, connecting = 1, connected = 2 };
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnNetworkEvent(NetworkEvent nEvent) = 0;
  };
  struct DetailStatus {
    bool bConnected = false;
    eNetworkMgrState eState = eNetworkMgrState::none;
    float fEllapsSinceConnectStart = 0;
    float fEllapsSinceLastRecvData = 0;
  };

  static constexpr int32_t ENCRYPT_FLAG = Pack::ENCRYPT_FLAG;

  // The process's game link, set by its owner (the process root); null before set-up.
  static NetworkManager* Cur() { return sCur; }
  static void SetCur(NetworkManager* link) { sCur = link; }

  NetworkManager();
  virtual ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  void ConnectToServer(const std::string& ip_, int32_t port_, bool bNotify);
  void ConnectToServer(bool bNotify);
  // The per-frame poll, with the real time since the previous frame (the engine's
  // realtimeDeltaTime): the connect time-out and the silence since the last data hold in
  // real time also when frames run faster than it.
  void Update();
  // A poll after `dt` seconds.
  void Update(float dt);
  bool IsConnected() const;
  // Nothing is sent without a message, without a socket or before the socket is connected.
  void SendPack(const std::string& name, const google::protobuf::MessageLite* message);
  // Frames this process wrote to the game link, over every connection; never reset (the
  // run's summary reads it).
  static inline uint64_t nPacksSent = 0;
  void SendPack(const std::string& name, const google::protobuf::MessageLite& message) { SendPack(name, &message); }
  void Exit();

  void InitCipher(uint32_t token);
  void ResetCipher();
  bool HasCipher() const { return m_encipher != nullptr; }

  void AddEventListener(Listener* lsn);
  void RemoveEventListener(Listener* lsn);
  void NotifyAllListener(NetworkEvent nEvent);

  float GetEllapseSinceLastRecv() const { return fEllapsSinceLastRecvData; }
  DetailStatus GetDetailState() const;
  eNetworkMgrState State() const { return mState; }
  static std::string FormatPackBuffer(std::span<const uint8_t> buf);

  MsgHandler& eventHandler() { return m_handler; }

  // The link's log hook; this link drops its texts.
  virtual void LogNetworkMsg(const std::string& /*msg*/) {}
  void LogNetworkDebug(const std::string& /*msg*/) {}

  MsgHandler m_handler;
  std::string ip = "127.0.0.1";  // a placeholder: callers set the gate's address
  int32_t port = 6000;

 private:
  class Stream;

  void _Connect();
  void _CBConnect(bool ok);
  void _ProbeSocket();
  void _RecvMainThread();
  void _MarkBroken();

  std::unique_ptr<net::TcpClient> mTcp;  // the socket, from the connect until Exit
  std::unique_ptr<Stream> mNStream;       // the byte stream, once the connect completed
  bool bSocketConnected = false;
  uint64_t nConnectSerial = 0;            // bumped by each connect and Exit
  NetworkBufferCache bufSendCache{8192};
  float fEllapsSinceConnectStart = 0;
  float fEllapsSinceLastRecvData = 0;
  bool m_serverConnectFailFlag = false;
  ListenerList<Listener> m_listeners;
  std::unique_ptr<encrypt::Pike> m_encipher, m_decipher;
  PackReader mReader;
  std::unique_ptr<Pack> mOutPack;
  eNetworkMgrState mState = eNetworkMgrState::none;
};
