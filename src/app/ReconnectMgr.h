#pragma once
// Keeps the logged-in player connected. Once per frame it watches the game link: a link
// that is down is reopened at once, one silent for too long shows a tip and is reopened,
// late data or heartbeat answers show a waiting or busy tip. A reconnect retries the socket
// every second without limit, then logs in again in clear with the token of the last
// successful login; success hands control back to the current mode, failure shows a box
// that quits. Owned by the Client, the link's third listener. Main thread only.
//
// The stored token is a credential: it is sent, never written to the log.
#include <cstdint>
#include <string>

#include "Def/Role.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/ReLogin.pb.h"
#include "core/Scheduler.h"
#include "net/NetworkManager.h"

class ReconnectMgr : public ScheduleObj, public NetworkManager::Listener {
 public:
  enum class eReconnectState { none = 0, reconnect = 1 };

  static constexpr float kRetryDelay = 1.0f;

  ReconnectMgr() = default;
  ~ReconnectMgr() override;

  void OnLoginOK(const Msg::Login::Res& res);
  void OnSelRole(const Def::Role& role);
  // A mode is current, no reconnect is under way and a role was chosen.
  bool CanReconnect() const;
  bool IsReconnecting() const { return eReconState == eReconnectState::reconnect; }
  void Reconnect();
  // Sends the relogin; false (nothing sent) without a stored token.
  bool ReqRelogin();
  void OnRelogin(const Msg::ReLogin::Res& res);
  void OnNetworkEvent(NetworkManager::NetworkEvent nEvent) override;
  void OnScheduleOK(const std::string& param) override;
  void DoUpdate();

  eReconnectState eReconState = eReconnectState::none;
  std::string sLoginUser;
  std::string sLoginToken;
  int64_t lLoginRole = 0;
  int32_t nTryConnectCount = 0;

 private:
  void OnReconnectSucc();
  void OnReconnectFail(int32_t code);
  void _ProcDisconnectDetect();
};
