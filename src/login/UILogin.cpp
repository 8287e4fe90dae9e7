#include "login/UILogin.h"

#include "Msg/CreateRole.pb.h"
#include "Msg/DeleteRole.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "Msg/SetServer.pb.h"
#include "core/AppConfig.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfTextMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "data/ServerConfigMgr.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "login/UIAutoUpdate.h"
#include "login/UILoginMusic.h"
#include "net/NetworkManager.h"
#include "net/WWWNotifier.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "script/ScriptMgr.h"
#include "ui/UIFormManager.h"

namespace {

UILogin* gCur = nullptr;
// Made here while the client does not make it.

NetworkManager* Net() { return NetworkManager::Cur(); }

void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  if (NetworkManager* n = Net()) n->SendPack(name, msg);
}

size_t Utf16Units(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

}  // namespace

UILogin::UILogin() { gCur = this; }

UILogin::~UILogin() {
  if (gCur == this) gCur = nullptr;
}

UILogin* UILogin::Cur() { return gCur; }

void UILogin::SetStage(const std::string& s) {
  sStage = s;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + s);
}

void UILogin::Start() {
  gCur = this;
  _LoadConfigs();
  engine().time().targetFrameRate = ClientSettings::nLoginFrameRate;
  if (GameServerMgr::Instance().lstServers.empty())
    StartCoroutine(crStartFirstEnterGame());
  else
    StartReturnToLogin();
}

void UILogin::_OnDestroy() {
  UIView::_OnDestroy();
  if (gCur == this) gCur = nullptr;
  mRoleSel.Reset();
  mRoleCreate.Reset();
  mEnterPl.Reset();
}

template <class T>
T* UILogin::MakeForm(const char* name) {
  engine::Transform* anchor = trAnchorForm ? trAnchorForm : gameObject() ? transform() : nullptr;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  engine::GameObject* go = eng->CreateGameObject(name, anchor);
  // Made hidden: the first show activates it.
  go->SetActive(false);
  return go->AddComponent<T>();
}

void UILogin::ShowLoginForm(UIForm* fr) {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->ShowUIForm(fr);
  else ShowForm(fr, false, nullptr);
}

void UILogin::HideLoginForm(UIForm* fr) {
  if (!FormShown(fr)) return;
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(fr);
  else HideForm(fr);
}

void UILogin::_LoadConfigs() {
  auto load = [](const char* file, auto&& use) {
    if (auto asb = BundleUtils::BundleFromFile(file, true)) use(*asb);
  };
  load("conf.bytes", [](engine::AssetBundle& b) { ConfigMgr::Instance().LoadAssetList(&b); });
  load("cona.bytes", [](engine::AssetBundle& b) { ConfAMgr::Instance().LoadAssetList(&b); });
  load("conch.bytes", [](engine::AssetBundle& b) { ConfChMgr::Instance().LoadAssetList(&b); });
  load("cons.bytes", [](engine::AssetBundle& b) { ScriptMgr::Instance().LoadAllTexts(&b); });
  load("conl.bytes", [](engine::AssetBundle& b) {
    if (auto t = b.LoadText("GameLang")) {
      TextAsset ta{"GameLang", *t};
      LanguageManager::ImportGameLangTxt(&ta);
    }
  });
  ClientSettings::LoadConf(ConfigMgr::Instance().GetConfigString("ClientSettings"));
  if (UILoginMusic* music = UILoginMusic::Cur()) music->DoStart();
}

engine::Routine UILogin::crStartFirstEnterGame() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt("VideoPlayed", 0) == 0) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "login: intro movie video.mp4");
    prefs.SetInt("VideoPlayed", 1);
  }
  SetStage("hot update");
  co_await crAutoUpdate();
  _LoadConfigs();
  ScriptMgr::Instance().ScriptStaticCall("UILuaLogin.OnStart", {});
  SetStage("gate list");
  co_await crDownloadGameZoneList();
  SetStage("SDK initialisation");
  co_await crPlatformInitialize();
  if (bLoginStopped) co_return;
  InvokeUILoginEnter();
  PlatformInterface::CheckHotUpdate();
  if (bAutoPlay) StartCoroutine(crAutoAct());
}

engine::Routine UILogin::crAutoUpdate() {
  UIAutoUpdate::ShowUI();
  while (UIAutoUpdate::Cur() && UIAutoUpdate::Cur()->gameObject()->activeSelf())
    co_await engine::WaitForSeconds(0.1f);
}

engine::Routine UILogin::crDownloadGameZoneList() {
  std::string url = ChannelConf::GetGateURL();
  if (engine().prefs().GetString("Test") != "1") url += "?version=" + AppConfig::sProtoVer;
  LogMgr::Log(LogMgr::LOG_NETWORK, "gate list at " + url);
  net::HttpClient http;
  GameServerMgr& gsm = GameServerMgr::Instance();
  while (true) {
    LoginFeedback::ShowWaitBlock("获取游戏分区...");
    std::unique_ptr<net::HttpRequest> req = http.Get(url);
    while (true) {
      http.Poll();
      if (req->IsDone()) break;
      co_await engine::NextFrame();
    }
    if (req->Error().empty()) {
      std::string body = req->Text();
      // Only a body that reads as a gate list replaces the fallback.
      if (gsm.ParseGateConfJson(body)) {
        engine().prefs().SetString("cacheServerData", body);
        engine().prefs().Save();
        break;
      }
    } else {
      LogMgr::LogWarning(LogMgr::LOG_NETWORK, "gate list: " + req->Error());
    }
    std::string cached = engine().prefs().GetString("cacheServerData");
    if (!cached.empty() && gsm.ParseGateConfJson(cached)) {
      LogMgr::Log(LogMgr::LOG_NETWORK, "gate list: the cached list is used");
      break;
    }
    if (req->Error().empty()) break;  // a bad body without a fallback: no gates
    LoginFeedback::ShowErrorMsg(GameLang::GetText(776));
    co_await engine::WaitForSeconds(1.0f);
  }
  gsm.AutoSelGate();
  ShowCurGate();
}

engine::Routine UILogin::crPlatformInitialize() {
  LoginFeedback::ShowWaitBlock(GameLang::GetText(777));
  while (!PlatformInterface::bInited) co_await engine::WaitForSeconds(0.1f);
  LoginFeedback::HideWaitBlock();
  StopIfSdkFailed();
}

bool UILogin::StopIfSdkFailed() {
  // The SDK cannot log in: the login stops here, its message box shown.
  if (!PlatformInterface::bInitFailed) return false;
  bLoginStopped = true;
  SetStage("stopped: the SDK failed to initialise (" + PlatformInterface::sInitFailMsg + ")");
  return true;
}

engine::Routine UILogin::crAutoAct() {
  co_await engine::NextFrame();
  if (FormShown(mEnterPl.Get()) && !bAutoLoggedIn) {
    bAutoLoggedIn = true;
    mEnterPl->OnToggleValueChanged(true);
    mEnterPl->OnLoginBtn();
  }
}

void UILogin::StartReturnToLogin() {
  ScriptMgr::Instance().ScriptStaticCall("UILuaLogin.OnStart", {});
  bLoadInfoShown = false;
  InvokeUILoginEnter();
  if (bAutoPlay) StartCoroutine(crAutoAct());
}

void UILogin::ShowCurGate() {
  if (FormShown(mEnterPl.Get())) mEnterPl->RefreshUIGate();
}

void UILogin::SelectCurGate(int32_t nGate) {
  GameServerMgr::Instance().SelGate(nGate);
  ShowCurGate();
}

void UILogin::InvokeUILoginEnter() {
  if (!mEnterPl) mEnterPl = MakeForm<UILoginEnterPl>("UILoginEnter");
  ShowLoginForm(mEnterPl.Get());
  SetStage("login panel");
}

void UILogin::InvokeUIRoleSel() {
  if (!mRoleSel) mRoleSel = MakeForm<UIRoleSelect>("UIRoleSelect");
  if (!mRoleSel) return;
  ShowLoginForm(mRoleSel.Get());
  SetStage("role selection");
  if (bAutoPlay) mRoleSel->OnSelectRoleAndStart();
}

void UILogin::ShowUICreateRole() { StartCoroutine(crShowRoleCraete()); }

void UILogin::OnReturnFromRoleSel() {
  HideLoginForm(mRoleSel.Get());
  InvokeUILoginEnter();
}

void UILogin::DoLogin(const std::string& platform) {
  if (StopIfSdkFailed()) return;
  SetStage("SDK login");
  PlatformInterface::DoLogin(platform);
}

void UILogin::ShowWarningTip() { LoginFeedback::ShowErrorMsg("请勾选用户协议"); }

void UILogin::DoChangedPolicyState(bool value) {
  engine().prefs().SetInt("AgreedToTerms", value ? 1 : 0);
  engine().prefs().Save();
}

void UILogin::DoPolicy() {
  if (!mPp) mPp = MakeForm<UIPrivacyPolicy>("UIPrivacyPolicy");
  ShowLoginForm(mPp.Get());
}

void UILogin::InvokeUIUserArgument() {
  if (!mArl) mArl = MakeForm<UIUserArgument>("UIUserArgument");
  ShowLoginForm(mArl.Get());
}

void UILogin::ShowProg(float prog, const std::string& txt) {
  fLoadProg = prog;
  sLoadText = txt;
}

void UILogin::OnRecvServers(const std::vector<Def::App>& lstServers) {
  GameServerMgr::Instance().lstServers = lstServers;
  if (lstServers.empty()) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(781));
    SetStage("stopped: empty server list");
    LoginMgr::ReturnToLogin();
    return;
  }
  DoEnterGS(lstServers.front().idx());
}

void UILogin::DoEnterGS(int32_t idx) {
  const Def::App* app = GameServerMgr::Instance().GetServerByID(idx);
  if (!app) return;
  if (LoginMgr* lm = LoginMgr::Cur()) lm->mCurGameServer = *app;
  Msg::SetServer::Req req;
  req.set_server(idx);
  Send("Msg.SetServer.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(780));
  SetStage("entering server " + std::to_string(idx));
}

void UILogin::OnSetServerOK() {
  HideLoginForm(mEnterPl.Get());
  ScriptMgr::Instance().ScriptStaticCall("Game.RequestConfig", {});
  bLoadInfoShown = true;
  ShowProg(0, GameLang::GetText(782));
  SetStage("configuration");
}

void UILogin::OnSetServerFail() {
  LoginMgr::ReturnToLogin();
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
}

void UILogin::OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres) {
  // On the view: the walk ends when the login view goes.
  mConfRoutine = StartCoroutine(ServerConfigMgr::crRequestConfig(std::move(packres)));
}

void UILogin::OnRecvCandidates(const Msg::GetCandidates::Res& res) {
  ScriptMgr::Instance().ScriptStaticCall("UILuaLogin.OnCandidateList", {});
  (void)res;
  LoginMgr* lm = LoginMgr::Cur();
  if (!lm || lm->lstRoles.empty())
    StartCoroutine(crLoadResAndShowCreateRole());
  else if (FormShown(mRoleSel.Get()))
    mRoleSel->OnRoleListUpdate();
  else
    StartCoroutine(crShowSelectRole());
}

void UILogin::OnDisconnect() {
  HideLoginForm(mRoleSel.Get());
  HideLoginForm(mRoleCreate.Get());
  // The panel shows afresh, its login button enabled again.
  HideLoginForm(mEnterPl.Get());
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
  InvokeUILoginEnter();
}

bool UILogin::IsConnectedState() const { return FormShown(mRoleSel.Get()) || FormShown(mRoleCreate.Get()); }

engine::Routine UILogin::crLoadRes() {
  // The configuration tables first: the role forms read them.
  ShowProg(0.04f, GameLang::GetText(784));
  while (mConfRoutine.IsRunning()) co_await engine::WaitForSeconds(0.05f);
  co_await engine::NextFrame();
  ShowProg(0.85f, GameLang::GetText(797));
  if (LoginMgr* lm = LoginMgr::Cur(); lm && lm->lstRoles.size() <= 2) co_await engine::WaitForSeconds(0.1f);
  ShowProg(0.9f, GameLang::GetText(798));
  co_await engine::WaitForSeconds(0.1f);
}

engine::Routine UILogin::crLoadResAndShowCreateRole() {
  bLoadInfoShown = true;
  LoginMgr::LogRemote("LoginLoadResStart");
  SetStage("preload");
  co_await crLoadRes();
  LoginMgr::LogRemote("LoginLoadResOK");
  bLoadInfoShown = false;
  HideLoginForm(mRoleSel.Get());
  co_await crShowRoleCraete();
}

engine::Routine UILogin::crShowSelectRole() {
  bLoadInfoShown = true;
  LoginMgr::LogRemote("LoginLoadResStart");
  SetStage("preload");
  co_await crLoadRes();
  LoginMgr::LogRemote("LoginLoadResOK");
  bLoadInfoShown = false;
  InvokeUIRoleSel();
  co_await engine::NextFrame();
}

engine::Routine UILogin::crShowRoleCraete() {
  LoginFeedback::ShowWaitBlock(GameLang::GetText(799));
  LoginFeedback::HideWaitBlock();
  HideLoginForm(mRoleSel.Get());
  if (!mRoleCreate) mRoleCreate = MakeForm<UIRoleCreate>("UIRoleCreate");
  if (!mRoleCreate) co_return;
  ShowLoginForm(mRoleCreate.Get());
  SetStage("role creation");
  if (bAutoPlay) {
    co_await engine::NextFrame();
    if (!sAutoRoleName.empty()) mRoleCreate->inpName = sAutoRoleName;
    mRoleCreate->OnBtnCreateRole();
  }
}

// ---- login panel ----

void UILoginEnterPl::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  btnLoginEnabled = true;
  txtVersion = "v" + PlatformInterface::VersionName();
  RefreshUIGate();
  if (engine::Engine* eng = engine::Engine::Current()) {
    auto& p = eng->prefs();
    if (p.GetInt("isFirstSetup", 0) == 0) p.SetInt("isFirstSetup", 1);
    agreementToggle = p.GetInt("AgreedToTerms", 0) == 1;
  }
}

void UILoginEnterPl::OnToggleValueChanged(bool value) {
  agreementToggle = value;
  if (UILogin* ui = UILogin::Cur()) ui->DoChangedPolicyState(value);
}

void UILoginEnterPl::OnLoginBtn() {
  UILogin* ui = UILogin::Cur();
  if (!agreementToggle) {
    if (ui) ui->ShowWarningTip();
    return;
  }
  if (!ui) return;
  btnLoginEnabled = false;
  ui->DoLogin("");
}

void UILoginEnterPl::RefreshUIGate() {
  const auto& g = GameServerMgr::Instance().mCurGate;
  txtCurZone = g ? g->name : GameLang::GetText(800);
}

// ---- role creation ----

void UIRoleCreate::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  nSelClassID = 101;
  OnRandomName();
  LoginMgr::LogRemote("LoginCreateRoleStart");
}

void UIRoleCreate::OnSelRole(int32_t index) { nSelClassID = 101 + index; }

void UIRoleCreate::OnRandomName() {
  inpName.clear();
  // The name tables come with the configuration; without them there is no suggestion.
  inpPlaceholder.clear();
}

bool UIRoleCreate::OnBtnCreateRole() {
  std::string name = inpName.empty() ? inpPlaceholder : inpName;
  size_t n = Utf16Units(name);
  if (n < 2) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(801));
    return false;
  }
  if (n > 20) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(802));
    return false;
  }
  LoginFeedback::ShowWaitBlock(GameLang::GetText(804));
  SendCreateRole(name, nSelClassID);
  if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("BattleBtnModel", 1);
  LoginMgr::LogRemote("LoginCreateRoleBtn");
  return true;
}

void UIRoleCreate::SendCreateRole(const std::string& sName, int32_t cls) {
  Msg::CreateRole::Req req;
  req.set_name(sName);
  req.set_cls(cls);
  Send("Msg.CreateRole.Req", req);
}

void UIRoleCreate::OnRoleCreateSucc(const Def::Role& role) {
  const auto& gate = GameServerMgr::Instance().mCurGate;
  if (gate) LoginMgr::AddGSToRecord(gate->id);
  if (LoginMgr* lm = LoginMgr::Cur()) lm->lRoleID = role.id();
  Msg::SetCurrentRole::Req req;
  req.set_id(role.id());
  Send("Msg.SetCurrentRole.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(805));
  LoginMgr::LogRemote("LoginCreateRoleOK");
  if (UILogin* ui = UILogin::Cur()) ui->sStage = "role chosen";
}

// ---- role selection ----

void UIRoleSelect::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  btnStartEnabled = true;
  ChooseDefault();
  RefreshList();
  LoginMgr::LogRemote("LoginSelectRoleStart");
}

void UIRoleSelect::ChooseDefault() {
  CurSelCand.reset();
  LoginMgr* lm = LoginMgr::Cur();
  if (!lm || lm->lstRoles.empty()) return;
  for (const Def::Role& r : lm->lstRoles)
    if (r.id() == lm->lLastRoleID) {
      CurSelCand = r;
      return;
    }
  CurSelCand = lm->lstRoles.front();
}

void UIRoleSelect::RefreshList() {
  lstItems.clear();
  LoginMgr* lm = LoginMgr::Cur();
  if (!lm) return;
  for (const Def::Role& r : lm->lstRoles) lstItems.push_back(r.id());
  if (static_cast<int32_t>(lm->lstRoles.size()) < ClientSettings::nMaxRoles) lstItems.push_back(0);
}

void UIRoleSelect::OnSelRole(size_t item) {
  LoginMgr* lm = LoginMgr::Cur();
  if (!lm || item >= lstItems.size() || lstItems[item] == 0) return;
  for (const Def::Role& r : lm->lstRoles)
    if (r.id() == lstItems[item]) CurSelCand = r;
}

void UIRoleSelect::OnSelectRoleAndStart() {
  if (!CurSelCand || CurSelCand->id() == 0) return;
  if (LoginMgr* lm = LoginMgr::Cur()) lm->lRoleID = lm->lLastRoleID = CurSelCand->id();
  Msg::SetCurrentRole::Req req;
  req.set_id(CurSelCand->id());
  Send("Msg.SetCurrentRole.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(814));
  btnStartEnabled = false;
  LoginMgr::LogRemote("LoginSelectRoleBtn");
  if (UILogin* ui = UILogin::Cur()) ui->sStage = "role chosen";
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: starting with role " + std::to_string(CurSelCand->id()));
}

void UIRoleSelect::OnBtnCreateRole() {
  LoginMgr* lm = LoginMgr::Cur();
  if (lm && static_cast<int32_t>(lm->lstRoles.size()) >= ClientSettings::nMaxRoles) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(815));
    return;
  }
  if (UILogin* ui = UILogin::Cur()) ui->ShowUICreateRole();
}

void UIRoleSelect::OnDeleteRole() {
  if (!CurSelCand) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(1147));
    return;
  }
  plDeleteRole = true;
}

void UIRoleSelect::OnConfirmDelRole() {
  if (ipString != GameLang::GetText(812)) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(813));
    return;
  }
  if (CurSelCand) {
    Msg::DeleteRole::Req req;
    req.set_id(CurSelCand->id());
    Send("Msg.DeleteRole.Req", req);
  }
  OnCancelDeleteRole();
}

void UIRoleSelect::OnCancelDeleteRole() {
  plDeleteRole = false;
  ipString.clear();
}

void UIRoleSelect::OnRoleListUpdate() {
  LoginMgr* lm = LoginMgr::Cur();
  if (CurSelCand && lm) {
    bool found = false;
    for (const Def::Role& r : lm->lstRoles) found = found || r.id() == CurSelCand->id();
    if (!found) CurSelCand.reset();
  }
  ChooseDefault();
  RefreshList();
}
