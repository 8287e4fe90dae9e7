#include "login/LoginMgr.h"

#include "actor/PlayerManager.h"
#include "core/Client.h"
#include "core/GameSystem.h"
#include "data/GameLang.h"
#include "login/PlatformInterface.h"
#include "login/UILogin.h"
#include "net/ReconnectMgr.h"
#include "platform/engine/Engine.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

LoginMgr::LoginMgr() {
  if (NetworkManager* net = GameSystem::Instance().mNetworkManager.get()) net->AddEventListener(this);
}

LoginMgr::~LoginMgr() {
  if (NetworkManager* net = GameSystem::Instance().mNetworkManager.get()) net->RemoveEventListener(this);
}

UILogin* LoginMgr::UI() { return UILogin::Cur(); }

void LoginMgr::OnLoginOK(const Msg::Login::Res& res) { sUserName = res.user(); }

void LoginMgr::OnRecvCandidates(const Msg::GetCandidates::Res& res) {
  lstRoles.assign(res.candidate().begin(), res.candidate().end());
  lLastRoleID = res.last();
}

void LoginMgr::OnRecvSetCurrentRole(const Msg::SetCurrentRole::Res& res) {
  Client* client = Client::Cur();
  if (!client) return;
  PlayerManager& players = *client->mPlayerManager;
  if (players.m_MainRole && players.m_MainRole->i64ID() == res.role().id()) return;
  client->ClearCurrentRoleData();
  players.RemovePlayer(res.role().id());
  players.SpawnMainRole(res.role());
}

void LoginMgr::UpdateCandidate(const Def::Role& role) {
  for (Def::Role& r : lstRoles) {
    if (r.id() == role.id()) {
      r = role;
      return;
    }
  }
}

void LoginMgr::OnNetworkEvent(NetworkManager::NetworkEvent nEvent) {
  Client* client = Client::Cur();
  if (client && client->mReconnectMgr && client->mReconnectMgr->IsReconnecting()) return;
  using E = NetworkManager::NetworkEvent;
  switch (nEvent) {
    case E::disconnected:
      UIWaitBlock::HideUI();
      if (bServerFull) {
        HUDInfo::ShowErrorMsg("服务器满");
        bServerFull = false;
      } else {
        HUDInfo::ShowErrorMsg(GameLang::GetText(773));
      }
      break;
    case E::connectFail:
      UIWaitBlock::HideUI();
      HUDInfo::ShowErrorMsg(GameLang::GetText(774));
      PlatformInterface::DoLogout();
      break;
    case E::connected: {
      Msg::Login::Req req;
      req.set_user(sLoginName);
      req.set_json(sLoginParam);
      if (engine::Engine* eng = engine::Engine::Current()) {
        req.set_device(eng->app().deviceUniqueIdentifier);
        req.set_device_type(eng->app().deviceModel);
      }
      if (NetworkManager* net = GameSystem::Instance().mNetworkManager.get()) net->SendPack("Msg.Login.Req", req);
      break;
    }
    case E::connectStart:
      break;
  }
}
