#include "login/UILogin.h"

#include "Msg/SetCurrentRole.pb.h"
#include "Msg/SetServer.pb.h"
#include "core/Client.h"
#include "core/GameSystem.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "login/GameServerMgr.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "net/NetworkManager.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

UILogin::UILogin() { sCur = this; }

UILogin::~UILogin() {
  if (sCur == this) sCur = nullptr;
}

UILogin* UILogin::Cur() { return sCur; }

void UILogin::OnRecvServers(const std::vector<Def::App>& lstServers) {
  GameServerMgr::Instance().lstServers = lstServers;
  if (!lstServers.empty()) {
    DoEnterGS(lstServers.front().idx());
    return;
  }
  HUDInfo::ShowErrorMsg(GameLang::GetText(781));
  if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
}

void UILogin::DoEnterGS(int32_t idx) {
  const Def::App* server = GameServerMgr::Instance().GetServerByID(idx);
  if (!server) return;
  if (Client* client = Client::Cur()) client->mLoginMgr->mCurGameServer = *server;
  Msg::SetServer::Req req;
  req.set_server(idx);
  if (NetworkManager* net = GameSystem::Instance().mNetworkManager.get()) net->SendPack("Msg.SetServer.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(780));
}

void UILogin::OnSetServerOK() { ScriptMgr::Instance().ScriptStaticCall("Game.RequestConfig", {}); }

void UILogin::OnSetServerFail() {
  if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
}

void UILogin::OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres) {
  GameSystem::Instance().StartChildCoroutine(ServerConfigMgr::crRequestConfig(std::move(packres)));
}

void UIRoleCreate::OnRoleCreateSucc(const Def::Role& rb) {
  if (Client* client = Client::Cur()) client->mLoginMgr->lRoleID = rb.id();
  Msg::SetCurrentRole::Req req;
  req.set_id(rb.id());
  if (NetworkManager* net = GameSystem::Instance().mNetworkManager.get()) net->SendPack("Msg.SetCurrentRole.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(805));
}
