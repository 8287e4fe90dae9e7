/*
 * Binds each login answer to a parsed handler on the link's dispatcher. The handlers keep no state
 * of their own: they look up the current LoginMgr and UILogin when an answer arrives, so either
 * may be absent or replaced between answers. Data generally goes to the manager first and then to
 * the view, while error codes go through LoginMgr's hooks. Register must run after the client is
 * made, if there is to be one, because it tests for the client only at that moment.
 */
#include "login/LoginMsgHandler.h"

#include "Msg/CreateRole.pb.h"
#include "Msg/DeleteRole.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "Msg/SetServer.pb.h"
#include "core/Client.h"
#include "core/LogMgr.h"
#include "data/DataMsgHandler.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/UILogin.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"

namespace {

void ErrorCode(const std::string& context, int32_t code) {
  LoginMgr::ReportErrorCode(context, code);
}

void ReturnToLogin() {
  LoginMgr::ReturnToLogin();
}

template <class T>
void Bind(NetworkManager& net, const std::string& name, std::function<void(const T&)> fn) {
  MsgHandler& h = net.m_handler;
  // A name that already has a handler keeps it, so calling Register again does not replace earlier
  // bindings.
  if (h.mapH.count(name)) return;
  h.RegisterHandler(name, [fn](const Pack& p) { fn(p.ParseContent<T>()); });
}

}  // namespace

void LoginMsgHandler::Register(NetworkManager& net) {
  // The client's response router takes these answers when there is a client.
  if (Client::Cur()) return;
  if (!LoginMgr::HasMainRole) LoginMgr::HasMainRole = [] { return mMainRole.has_value(); };
  // Set only when no one else has assigned it, so wiring done before Register wins. This one just
  // keeps a copy of the role and logs it.
  if (!LoginMgr::SetMainRole)
    LoginMgr::SetMainRole = [](const Def::Role& r) {
      mMainRole = r;
      LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + r.name() + " (" + std::to_string(r.id()) + ") is the main role");
    };
  if (!DataMsgHandler::OnRecvManifest)
    DataMsgHandler::OnRecvManifest = [](std::shared_ptr<const Msg::GetConfig::Res> res) {
      // Without a login view the manifest is dropped here.
      if (UILogin* ui = UILogin::Cur()) ui->OnRequestConf(std::move(res));
    };
  if (!DataMsgHandler::HideWaitBlock) DataMsgHandler::HideWaitBlock = [] { LoginFeedback::HideWaitBlock(); };

  // The wait overlay is not hidden first, unlike in the handlers below: OnRecvLogin shows its own
  // wait text for several codes.
  Bind<Msg::Login::Res>(net, "Msg.Login.Res", [](const Msg::Login::Res& res) {
    if (LoginMgr* lm = LoginMgr::Cur()) lm->OnRecvLogin(res);
  });
  Bind<Msg::GetServers::Res>(net, "Msg.GetServers.Res", [](const Msg::GetServers::Res& res) {
    // Hidden before the code is tested, so that a refusal does not leave the overlay over the
    // error.
    LoginFeedback::HideWaitBlock();
    if (res.code() != 0) {
      ErrorCode(GameLang::GetText(1053), res.code());
      ReturnToLogin();
      return;
    }
    if (UILogin* ui = UILogin::Cur()) ui->OnRecvServers({res.app().begin(), res.app().end()});
  });
  Bind<Msg::SetServer::Res>(net, "Msg.SetServer.Res", [](const Msg::SetServer::Res& res) {
    LoginFeedback::HideWaitBlock();
    UILogin* ui = UILogin::Cur();
    // A refused entry informs the view and reports the code, but does not return to login as a
    // refused server list does.
    if (res.code() != 0) {
      if (ui) ui->OnSetServerFail();
      ErrorCode(GameLang::GetText(1054), res.code());
      return;
    }
    if (ui) ui->OnSetServerOK();
  });
  Bind<Msg::GetCandidates::Res>(net, "Msg.GetCandidates.Res", [](const Msg::GetCandidates::Res& res) {
    LoginFeedback::HideWaitBlock();
    // The manager stores the roles first, so a view that reads lstRoles or lLastRoleID finds the
    // new answer.
    if (LoginMgr* lm = LoginMgr::Cur()) lm->OnRecvCandidates(res);
    if (UILogin* ui = UILogin::Cur()) ui->OnRecvCandidates(res);
  });
  Bind<Msg::CreateRole::Res>(net, "Msg.CreateRole.Res", [](const Msg::CreateRole::Res& res) {
    // These two refusals have texts of their own, 10200301 giving text 1057 and 10200302 text
    // 1058. They skip the general error path and the remote log.
    if (res.code() == 10200301 || res.code() == 10200302) {
      LoginFeedback::HideWaitBlock();
      LoginFeedback::ShowErrorMsg(GameLang::GetText(res.code() == 10200301 ? 1057 : 1058));
      return;
    }
    if (res.code() != 0) {
      LoginFeedback::HideWaitBlock();
      ErrorCode(GameLang::GetText(1059), res.code());
      LoginMgr::LogRemote("LoginCreateRoleErr" + std::to_string(res.code()));
      return;
    }
    LoginMgr* lm = LoginMgr::Cur();
    // The new role joins the candidates before the forms are told, so the list is up to date when
    // they react.
    if (lm) lm->lstRoles.push_back(res.role());
    UILogin* ui = UILogin::Cur();
    if (ui && ui->mRoleSel) ui->mRoleSel->OnRoleCreateSucc(res.role());
    if (ui && ui->mRoleCreate) ui->mRoleCreate->OnRoleCreateSucc(res.role());
    // By now the role is stored and the forms are told; a missing game server only skips the
    // report to the SDK, which needs its index and name.
    if (!lm || !lm->mCurGameServer) {
      LogMgr::LogError(LogMgr::LOG_SYSTEM, GameLang::GetText(1056));
      return;
    }
    PlatformInterface::SetRoleData("createRole", std::to_string(res.role().id()), res.role().name(), res.role().lvl(),
                                   lm->mCurGameServer->idx(), lm->mCurGameServer->name(), 0, 0, "");
  });
  Bind<Msg::DeleteRole::Res>(net, "Msg.DeleteRole.Res", [](const Msg::DeleteRole::Res& res) {
    // The HUD's error line also carries this notice of success.
    if (res.code() == 0) LoginFeedback::ShowErrorMsg(GameLang::GetText(1055));
  });
  Bind<Msg::SetCurrentRole::Res>(net, "Msg.SetCurrentRole.Res", [](const Msg::SetCurrentRole::Res& res) {
    UILogin* ui = UILogin::Cur();
    // Taken before the answer is processed, since the hooks run by OnRecvSetCurrentRole may change
    // what is shown. The remote log key thus tells whether role selection was open when the answer
    // came.
    bool sel = ui && FormShown(ui->mRoleSel.Get());
    if (res.code() != 0) {
      ErrorCode("", res.code());
      LoginMgr::LogRemote(sel ? "LoginSetCurrentRoleErr_SelRole" : "LoginSetCurrentRoleErr", std::to_string(res.code()));
      return;
    }
    LogMgr::Log(LogMgr::LOG_NETWORK, "SetCurrentRole:" + std::to_string(res.id()));
    if (LoginMgr* lm = LoginMgr::Cur()) lm->OnRecvSetCurrentRole(res);
    LoginMgr::LogRemote(sel ? "LoginSetCurrentRoleOK_SelRole" : "LoginSetCurrentRoleOK");
  });
  Bind<Msg::GetConfig::Res>(net, "Msg.GetConfig.Res", [](const Msg::GetConfig::Res& res) { DataMsgHandler::_GetConfig(res); });
}
