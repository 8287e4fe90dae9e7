#pragma once
// The client's one connection to the game server. Stand-in until the link lands: no
// socket; the connection state is set by hand and sent requests are kept (name and body).
// Main thread only.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace google::protobuf {
class Message;
}

class NetworkManager {
 public:
  enum class NetworkEvent { connectStart = 0, connected = 1, connectFail = 2, disconnected = 3 };
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnNetworkEvent(NetworkEvent nEvent) = 0;
  };

  bool IsConnected() const { return bConnected; }
  void Update() {}
  void Exit() { bConnected = false; }
  // False when not connected.
  bool SendPack(const std::string& name, const google::protobuf::Message& message);

  void AddEventListener(Listener* lsn) {
    if (std::find(m_listeners.begin(), m_listeners.end(), lsn) == m_listeners.end()) m_listeners.push_back(lsn);
  }
  void RemoveEventListener(Listener* lsn) { std::erase(m_listeners, lsn); }

  bool bConnected = false;                                 // stand-in state
  std::vector<std::pair<std::string, std::string>> lstSent;  // stand-in record: name, serialised body
  std::vector<Listener*> m_listeners;
};
