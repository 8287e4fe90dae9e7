/*
 * Moves between two states, none and reconnect, to bring a lost game link back. DoUpdate polls the
 * link and calls Reconnect when it is down or silent too long; from there events take over. A
 * failed connect schedules "Recon", which connects again through OnScheduleOK, and a successful
 * one sends the relogin. OnRelogin ends the state on either answer. The token and user from
 * OnLoginOK must be stored before that, as ReqRelogin sends nothing without a token.
 */
#include "app/ReconnectMgr.h"

#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "core/ClientSettings.h"
#include "core/FormatError.h"
#include "mode/GameMode.h"
#include "app/GameSystem.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "login/UILogin.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/Engine.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UIMessageBox.h"

namespace {
NetworkManager* Link() { return GameSystem::Instance().mNetworkManager.get(); }

// A language text with {0} filled; a malformed text is shown as it stands.
std::string TextWith(int32_t code, int32_t arg) {
  const std::string text = GameLang::GetText(code);
  try {
    return TextFormat::Format(text, arg);
  } catch (const FormatError&) {
    return text;
  }
}
}  // namespace

ReconnectMgr::~ReconnectMgr() {
  if (NetworkManager* net = Link()) net->RemoveEventListener(this);
}

void ReconnectMgr::OnLoginOK(const Msg::Login::Res& res) {
  sLoginToken = res.token();
  sLoginUser = res.user();
}

void ReconnectMgr::OnSelRole(const Def::Role& role) { lLoginRole = role.id(); }

// lLoginRole is 0 until OnSelRole has run, so this stays false before a role is chosen.
bool ReconnectMgr::CanReconnect() const {
  Client* client = Client::Cur();
  return client && client->curGameMode() && !IsReconnecting() && lLoginRole != 0;
}

void ReconnectMgr::Reconnect() {
  eReconState = eReconnectState::reconnect;
  LogMgr::Log(LogMgr::LOG_NETWORK, "Set Reconnect state");
  if (NetworkManager* net = Link()) net->ConnectToServer(false);
}

bool ReconnectMgr::ReqRelogin() {
  if (sLoginToken.empty()) return false;
  Msg::ReLogin::Req req;
  req.set_token(sLoginToken);
  req.set_user(sLoginUser);
  MainRole* me = PlayerManager::CurMainRole();
  // Without a main role the request carries role 0.
  req.set_role(me ? me->i64ID() : 0);
  if (NetworkManager* net = Link()) net->SendPack("Msg.ReLogin.Req", req);
  return true;
}

void ReconnectMgr::OnRelogin(const Msg::ReLogin::Res& res) {
  if (!IsReconnecting()) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "Recieve relogin.res when not reconnecting");
    return;
  }
  if (res.code() != 0) OnReconnectFail(res.code());
  else OnReconnectSucc();
}

void ReconnectMgr::OnReconnectSucc() {
  // The state is cleared before the mode is told, so IsReconnecting is already false inside the
  // mode's OnReconnectSucc.
  eReconState = eReconnectState::none;
  LogMgr::Log(LogMgr::LOG_NETWORK, "Reconnect Succ, Ending state");
  nTryConnectCount = 0;
  Client* client = Client::Cur();
  if (GameMode* mode = client ? client->curGameMode() : nullptr) mode->OnReconnectSucc();
}

void ReconnectMgr::OnReconnectFail(int32_t code) {
  eReconState = eReconnectState::none;
  LogMgr::LogError(LogMgr::LOG_NETWORK, "Reconnect Fail, Ending state:" + std::to_string(code));
  nTryConnectCount = 0;
  const std::string title =
      code == Def::RC_LOGIN_INVALID_PEER ? std::string("账号在其他设备登录") : GameLang::GetText(891) + std::to_string(code);
  UIMessageBox::ShowMessage(title, GameLang::GetText(1135), [](UIMessageBox::Message&) {
    if (engine::Engine* eng = engine::Engine::Current()) eng->Quit();
  }, {});
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

void ReconnectMgr::OnNetworkEvent(NetworkManager::NetworkEvent nEvent) {
  // Connection events outside a reconnect are ignored, so the connect of an ordinary login does
  // not send a relogin.
  if (!IsReconnecting()) return;
  using E = NetworkManager::NetworkEvent;
  if (nEvent == E::connectFail) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, "reconnecting fail, recon in 1s");
    Schedule(kRetryDelay, "Recon");
  } else if (nEvent == E::connected) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "reconnecting socket succ, relogin");
    ReqRelogin();
    ServerEchoFlag::Instance().ResetLastHeatbeatEllapse();
  }
}

void ReconnectMgr::OnScheduleOK(const std::string& param) {
  if (param != "Recon") return;
  ++nTryConnectCount;
  if (NetworkManager* net = Link()) net->ConnectToServer(false);
  LogMgr::LogWarning(LogMgr::LOG_NETWORK, "reconnecting retry:" + std::to_string(nTryConnectCount));
}

void ReconnectMgr::DoUpdate() {
  Client* client = Client::Cur();
  if (!client) return;
  bool watched = client->curGameMode() != nullptr;
  if (!watched) {
    // Without a mode the link is watched only on the login screen: scene 0 active and the login
    // view in its connected state.
    engine::Engine* eng = engine::Engine::Current();
    UILogin* view = UILogin::Cur();
    watched = eng && eng->scenes().GetActiveScene().buildIndex == 0 && view && view->IsConnectedState();
  }
  if (!watched) return;
  NetworkManager* net = Link();
  if (net && net->IsConnected()) {
    // Connected but still reconnecting means the relogin answer is outstanding. The counter holds
    // retries only, so the first attempt shows 1 and the one after two retries shows 3.
    if (IsReconnecting()) UIDisconnectTip::ShowMsg(TextWith(898, nTryConnectCount + 1));
    else _ProcDisconnectDetect();
    return;
  }
  if (IsReconnecting()) {
    UIDisconnectTip::ShowMsg(GameLang::GetText(894));
    return;
  }
  LogMgr::Log(LogMgr::LOG_NETWORK, "No-connect Detected, do reconnect...");
  Reconnect();
}

void ReconnectMgr::_ProcDisconnectDetect() {
  NetworkManager* net = Link();
  const float silence = net ? net->GetEllapseSinceLastRecv() : 0.0f;
  const float age = ServerEchoFlag::Instance().GetLastHearbeatEllapse();
  // The tests run from the gravest down and only the first match acts, so a link silent past the
  // reconnect limit never just shows the waiting tip. Each limit must be exceeded, not merely
  // reached.
  if (silence > ClientSettings::fNetworkReconnect) {
    UIDisconnectTip::ShowMsg(GameLang::GetText(895));
    Reconnect();
  } else if (silence > ClientSettings::fNetworkTipBlock) {
    UIDisconnectTip::ShowMsg(GameLang::GetText(896));
  } else if (age > ClientSettings::fNetworkTipBusy) {
    UIDisconnectTip::ShowMsg(GameLang::GetText(897));
  } else {
    UIDisconnectTip::ShowMsg(std::string());
  }
}
