/*
 * Takes the player from application start to role selection or creation. A first start runs intro
 * movie, hot update, gate list and SDK initialisation before the login panel; a return to login
 * skips these. After login the handlers carry the flow: the server list leads to server entry, its
 * answer to the configuration, and the candidate list to the preload and a role form. Long steps
 * are routines on this view that poll flags, so a disconnect can end them together. Forms are
 * loaded on first use and mostly kept in handles.
 */
#include "login/UILogin.h"

#include "login/LoginMovie.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Msg/GetConfig.pb.h"
#include "Msg/SetServer.pb.h"
#include "core/AppConfig.h"
#include "core/ClientSettings.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/BundleUtils.h"
#include "data/ConfTextMgr.h"
#include "data/ConfigMgr.h"
#include "data/EffectResourceMgr.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "data/ServerConfigMgr.h"
#include "login/ChannelConf.h"
#include "login/GameServerMgr.h"
#include "login/LoginFeedback.h"
#include "login/LoginMgr.h"
#include "login/LoginPreload.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UIAutoUpdate.h"
#include "login/UILoginMusic.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Toggle.h"
#include "script/LuaNotifier.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/UIFormLua.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaNode.h"

namespace {

UILogin* gCur = nullptr;

void Send(const std::string& name, const google::protobuf::MessageLite& msg) {
  // Without a network manager the message is dropped with no log, and the caller is not told.
  if (NetworkManager* n = NetworkManager::Cur()) n->SendPack(name, msg);
}

// The Lua login object, when the node has one.
ScriptRun* LuaLogin(const engine::Handle<UILuaNode>& node) {
  // Null covers two cases, no node and a node without a script object; callers that must tell them
  // apart test mScriptNode themselves.
  UILuaNode* n = node.Get();
  return n && n->mScrObj ? n->mScrObj.get() : nullptr;
}

// Polls `done` every `step` seconds until it holds, then waits one frame.
engine::Routine Poll(std::function<bool()> done, float step) {
  while (!done()) co_await engine::WaitForSeconds(step);
  // Even when `done` holds at once, this frame lets the progress text set before the wait be
  // drawn.
  co_await engine::NextFrame();
}

}  // namespace

UILogin::UILogin() { gCur = this; }

UILogin::~UILogin() {
  // Another view may have taken the slot since, so only the current holder empties it.
  if (gCur == this) gCur = nullptr;
}

UILogin* UILogin::Cur() { return gCur; }

void UILogin::SetStage(const std::string& s) {
  sStage = s;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + s);
}

// ---- start ----

void UILogin::Start() {
  gCur = this;
  _LoadConfigs();
  // Read after _LoadConfigs, because that call loads ClientSettings from the configuration bundle.
  engine().time().targetFrameRate = ClientSettings::nLoginFrameRate;
  // The server list belongs to a singleton and outlives the view, so a filled list means that a
  // login already got as far as OnRecvServers in this process.
  if (GameServerMgr::Instance().lstServers.empty())
    StartCoroutine(crStartFirstEnterGame());
  else
    StartReturnToLogin();
}

void UILogin::_OnDestroy() {
  UIView::_OnDestroy();
  if (gCur == this) gCur = nullptr;
  goBGModel.Reset();
  mRoleSel.Reset();
  mRoleCreate.Reset();
  mEnterPl.Reset();
}

// Runs twice on a first start: once so that the update screen has its settings and texts, and
// again after the update so that newly downloaded bundles take effect. Whatever is added here must
// therefore bear being run again.
void UILogin::_LoadConfigs() {
  // A bundle that cannot be opened is skipped without a message, and the remaining ones are still
  // loaded.
  auto load = [](const char* file, auto&& use) {
    if (auto asb = BundleUtils::BundleFromFile(file, true)) use(*asb);
  };
  load("conf.bytes", [](engine::AssetBundle& b) {
    (void)b.LoadText("PackageDescconf");
    ConfigMgr::Instance().LoadAssetList(&b);
  });
  load("cona.bytes", [](engine::AssetBundle& b) { ConfAMgr::Instance().LoadAssetList(&b); });
  load("conan.bytes", [](engine::AssetBundle& b) {
    if (fnLoadMachineBundle) fnLoadMachineBundle(b);
  });
  load("conch.bytes", [](engine::AssetBundle& b) { ConfChMgr::Instance().LoadAssetList(&b); });
  load("cons.bytes", [](engine::AssetBundle& b) { ScriptMgr::Instance().LoadAllTexts(&b); });
  load("conl.bytes", [](engine::AssetBundle& b) {
    if (auto t = b.LoadText("GameLang")) {
      TextAsset ta{"GameLang", *t};
      LanguageManager::ImportGameLangTxt(&ta);
    }
  });
  // Must follow conf.bytes, since the "ClientSettings" text is taken from the ConfigMgr which that
  // bundle fills.
  ClientSettings::LoadConf(ConfigMgr::Instance().GetConfigString("ClientSettings"));
  if (fnOnConfLoaded) fnOnConfLoaded();
  if (UILoginMusic* music = UILoginMusic::Cur()) music->DoStart();
}

engine::Routine UILogin::crStartFirstEnterGame() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt("VideoPlayed", 0) == 0) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "login: intro movie video.mp4");
    co_await LoginMovie::crPlay(engine(), "video");
    // Set only after the movie has ended, so a run that is closed during it plays it again next
    // time.
    prefs.SetInt("VideoPlayed", 1);
  }
  // Comes before the update because the update screen is itself loaded through UIFormRes.
  UIFormRes::Instance().Init();
  SetStage("hot update");
  co_await crAutoUpdate();
  _LoadConfigs();
  // Opened only now, after the hot update, so that a replaced UIBase.bytes is the one that gets
  // loaded.
  if (auto ab = BundleUtils::BundleFromFile("UIBase.bytes", false)) UIFormRes::Instance().LoadBaseBundle(std::move(ab));
  _InitUILuaLoginScript();
  co_await crEnsureServerAndPlatform();
  // StopIfSdkFailed has set this during the SDK step; the login panel must then stay closed.
  if (bLoginStopped) co_return;
  InvokeUILoginEnter();
  PlatformInterface::CheckHotUpdate();
}

engine::Routine UILogin::crAutoUpdate() {
  UIAutoUpdate::ShowUI();
  // Ends when the screen is gone or has deactivated itself. If ShowUI could not make a screen,
  // Cur() is null and the login goes on at once.
  while (UIAutoUpdate::Cur() && UIAutoUpdate::Cur()->gameObject()->activeSelf())
    co_await engine::WaitForSeconds(0.1f);
}

engine::Routine UILogin::crEnsureServerAndPlatform() {
  SetStage("gate list");
  co_await crDownloadGameZoneList();
  SetStage("SDK initialisation");
  co_await crPlatformInitialize();
}

void UILogin::_InitUILuaLoginScript() {
  // The node is added once and reused, while the script object is initialised again on each call.
  if (!mScriptNode) mScriptNode = gameObject()->AddComponent<UILuaNode>();
  mScriptNode->InitScriptObject("UILuaLogin");
  if (ScriptRun* lua = LuaLogin(mScriptNode)) lua->CallMember("OnStart", {});
}

engine::Routine UILogin::crDownloadGameZoneList() {
  std::string url = ChannelConf::GetGateURL();
  // The protocol version is appended as a query unless the preference "Test" holds "1", which
  // leaves the address as configured.
  if (engine().prefs().GetString("Test") != "1") url = TextFormat::Format("{0}?version={1}", url, AppConfig::sProtoVer);
  LogMgr::Log(LogMgr::LOG_NETWORK, "gate list at " + url);
  net::HttpClient http;
  GameServerMgr& gsm = GameServerMgr::Instance();
  // Each pass tries the network first, then the cached list. A readable body is cached and ends
  // the loop, and so does a readable cached list. With neither, a transfer that succeeded with a
  // bad body ends it without gates, while a failed transfer is repeated after a second.
  while (true) {
    // Not hidden in this routine: crPlatformInitialize, which follows it, puts up its own text and
    // then hides the block.
    LoginFeedback::ShowWaitBlock("获取游戏分区...");
    std::unique_ptr<net::HttpRequest> req = http.Get(url);
    while (true) {
      // The request advances through this call, so it has to run on each frame until the request
      // is done.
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
  // A gate has to be selected from the new list before the panel is refreshed, or the panel would
  // show the old choice.
  gsm.AutoSelGate();
  ShowCurGate();
}

engine::Routine UILogin::crPlatformInitialize() {
  LoginFeedback::ShowWaitBlock(GameLang::GetText(777));
  while (!PlatformInterface::bInited) co_await engine::WaitForSeconds(0.1f);
  LoginFeedback::HideWaitBlock();
  // The wait above ends on bInited alone, and failure is a separate flag tested here. A failed
  // initialisation must therefore set bInited too, or this routine never gets past its loop.
  StopIfSdkFailed();
}

bool UILogin::StopIfSdkFailed() {
  // The SDK cannot log in: the login stops here, its message box shown.
  if (!PlatformInterface::bInitFailed) return false;
  // crStartFirstEnterGame reads this flag after the SDK step. DoLogin repeats the test instead, so
  // a failure also blocks a login asked for later.
  bLoginStopped = true;
  SetStage("stopped: the SDK failed to initialise (" + PlatformInterface::sInitFailMsg + ")");
  return true;
}

void UILogin::StartReturnToLogin() {
  _InitUILuaLoginScript();
  // The load bar may still be visible from an earlier entry, so it goes before a form opens.
  _ShowLoadInfo(false);
  // A return to role selection opens it again (also after a later disconnect).
  if (LoginMgr::ReloginType() == LoginMgr::RELOGIN_SELECTROLE)
    InvokeUIRoleSel();
  else
    InvokeUILoginEnter();
  ScriptInterface::LuaNotifier::Instance().OnStartReturnToLogin();
}

// ---- forms ----

template <class T>
T* UILogin::_LoadForm(const char* sBundle, const char* sRes) {
  // Without a form anchor in the template, forms hang directly under this view.
  engine::Transform* anchor = trAnchorForm ? trAnchorForm : transform();
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(sBundle, sRes, anchor);
  if (!go) return nullptr;
  T* form = go->GetComponent<T>();
  if (!form) {
    LogMgr::LogError(LogMgr::LOG_UI, std::string("Form ") + sRes + " has no component of its form class");
    // The object is already in the scene, so it is destroyed here; otherwise it would stay behind
    // with no handle to it.
    engine().Destroy(go);
    return nullptr;
  }
  // Made hidden: the first show activates it.
  go->SetActive(false);
  return form;
}

void UILogin::ShowLoginForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  // Null is accepted so that callers can pass on the result of a failed _LoadForm, as
  // InvokeUIUserArgument does.
  if (!fr) return;
  // The form manager shows the form when there is one; otherwise the view does it itself.
  // HideLoginForm makes the same choice, so the two must stay in step.
  if (UIFormManager* fm = UIFormManager::Cur()) {
    if (bModal) fm->ShowUIFormModal(fr, fps);
    else fm->ShowUIForm(fr, fps);
  } else {
    ShowForm(fr, bModal, fps);
  }
}

void UILogin::HideLoginForm(UIForm* fr) {
  if (!FormShown(fr)) return;
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(fr);
  else HideForm(fr);
}

void UILogin::_ShowLoadInfo(bool on) {
  if (UILoginLoadInfo* li = mLoadInfo.Get()) li->gameObject()->SetActive(on);
}

void UILogin::_ShowProg(float prog, const std::string& txt) {
  if (UILoginLoadInfo* li = mLoadInfo.Get()) li->ShowProg(prog, txt);
}

void UILogin::_ShowProg(float prog) {
  if (UILoginLoadInfo* li = mLoadInfo.Get()) li->ShowProg(prog);
}

void UILogin::_ShowBGModel(bool on) {
  if (engine::GameObject* go = goBGModel.Get()) go->SetActive(on);
}

void UILogin::ShowCurGate() {
  // A hidden or unloaded panel is left alone; only a visible one is refreshed.
  if (FormShown(mEnterPl.Get())) mEnterPl->RefreshUIGate();
}

void UILogin::SelectCurGate(int32_t nGate) {
  GameServerMgr::Instance().SelGate(nGate);
  ShowCurGate();
}

void UILogin::InvokeUILoginEnter() {
  // Loaded on first use and kept. After a failed load the handle stays empty and the stage
  // unchanged, so the next call tries again. The role forms follow the same pattern.
  if (!mEnterPl) mEnterPl = _LoadForm<UILoginEnterPl>("UILoginEnter", "UILoginEnter");
  if (!mEnterPl) return;
  ShowLoginForm(mEnterPl.Get());
  SetStage("login panel");
}

void UILogin::InvokeUIRoleSel() {
  if (!mRoleSel) mRoleSel = _LoadForm<UIRoleSelect>("UILogin", "UIRoleSelect");
  if (!mRoleSel) return;
  ShowLoginForm(mRoleSel.Get());
  SetStage("role selection");
}

void UILogin::ShowUICreateRole() { StartCoroutine(crShowRoleCraete()); }

void UILogin::InvokeUIUserArgument() {
  if (!mArl) mArl = _LoadForm<UIUserArgument>("UIUserArgument", "UIUserArgument");
  ShowLoginForm(mArl.Get());
}

void UILogin::DoAgreement() { StartCoroutine(crShowUserAgreement()); }

engine::Routine UILogin::crShowUserAgreement() {
  InvokeUIUserArgument();
  co_return;
}

void UILogin::DoPolicy() { StartCoroutine(crShowPrivacyPolicy()); }

engine::Routine UILogin::crShowPrivacyPolicy() {
  if (!mPp) mPp = _LoadForm<UIPrivacyPolicy>("UIPrivacyPolicy", "UIPrivacyPolicy");
  ShowLoginForm(mPp.Get());
  co_return;
}

void UILogin::ShowWarningTip() { LoginFeedback::ShowErrorMsg("请勾选用户协议"); }

void UILogin::DoChangedPolicyState(bool value) {
  engine().prefs().SetInt("AgreedToTerms", value ? 1 : 0);
  engine().prefs().Save();
}

void UILogin::DoRepaire() { StartCoroutine(crShowAgeLimitUI()); }

engine::Routine UILogin::crShowAgeLimitUI() {
  // Requested again on each call, with no handle kept, unlike the agreement and policy forms.
  engine::GameObject* go = UIFormRes::LoadUIObject("UIAgeLimitUI", "Prefab/GUI/Forms/UIAgeLimitUI", trAnchorFormModal);
  if (UIFormLua* fr = go ? go->GetComponent<UIFormLua>() : nullptr) ShowLoginForm(fr, true);
  co_return;
}

void UILogin::HideTheCopyRight() {
  if (UIForm* fr = m_CopyRightForm.Get()) HideLoginForm(fr);
}

void UILogin::InvokeUISelGate() {
  // The gate choice itself is made in Lua. An error is logged only when the node is absent; a node
  // without a script object passes silently.
  if (ScriptRun* lua = LuaLogin(mScriptNode)) lua->CallMember("OnBtnSelGate", {});
  else if (!mScriptNode) LogMgr::LogError(LogMgr::LOG_UI, "mScriptNode = null");
}

void UILogin::InvokeUIAccountInput() {
  if (ScriptRun* lua = LuaLogin(mScriptNode)) lua->CallMember("OnBtnAccount", {});
  else if (!mScriptNode) LogMgr::LogError(LogMgr::LOG_UI, "mScriptNode = null");
}

void UILogin::DoLogin(const std::string& platform) {
  // Tested before the stage changes, so the "stopped" stage stays in place.
  if (StopIfSdkFailed()) return;
  SetStage("SDK login");
  PlatformInterface::DoLogin(platform);
}

// ---- server list, server entry, configuration, candidates ----

void UILogin::OnRecvServers(const std::vector<Def::App>& lstServers) {
  // An empty list is stored as well, so a later Start that still finds it empty takes the
  // first-start path.
  GameServerMgr::Instance().lstServers = lstServers;
  if (lstServers.empty()) {
    LoginFeedback::ShowErrorMsg(GameLang::GetText(781));
    SetStage("stopped: empty server list");
    LoginMgr::ReturnToLogin();
    return;
  }
  // The first server of the list is entered without asking the player.
  DoEnterGS(lstServers.front().idx());
}

void UILogin::DoEnterGS(int32_t idx) {
  const Def::App* app = GameServerMgr::Instance().GetServerByID(idx);
  // An unknown index ends here with no request and no message.
  if (!app) return;
  // Recorded before the request goes out, so the current server is already known when the answer
  // arrives at OnSetServerOK or OnSetServerFail.
  if (LoginMgr* lm = LoginMgr::Cur()) lm->mCurGameServer = *app;
  Msg::SetServer::Req req;
  req.set_server(idx);
  Send("Msg.SetServer.Req", req);
  LoginFeedback::ShowWaitBlock(GameLang::GetText(780));
  SetStage("entering server " + std::to_string(idx));
}

void UILogin::OnSetServerOK() {
  HideLoginForm(mEnterPl.Get());
  // The configuration request is issued by the script side; its answer comes back through
  // OnRequestConf.
  ScriptMgr::Instance().ScriptStaticCall("Game.RequestConfig", {});
  if (mLoadInfo) {
    _ShowLoadInfo(true);
    _ShowProg(0, GameLang::GetText(782));
  }
  SetStage("configuration");
}

void UILogin::OnSetServerFail() {
  LoginMgr::ReturnToLogin();
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
}

void UILogin::OnRequestConf(std::shared_ptr<const Msg::GetConfig::Res> packres) {
  // On the view: the walk ends when the login view goes.
  StartCoroutine(ServerConfigMgr::crRequestConfig(std::move(packres)));
}

void UILogin::OnRecvCandidates(const Msg::GetCandidates::Res& res) {
  if (ScriptRun* lua = LuaLogin(mScriptNode)) lua->CallMember("OnCandidateList", {ProtoLua::ToLua(res)});
  LoginMgr* lm = LoginMgr::Cur();
  // A missing LoginMgr counts as having no roles and leads to creation. If role selection is
  // already open, it is only refreshed, which avoids a second preload.
  if (!lm || lm->lstRoles.empty())
    StartCoroutine(crLoadResAndShowCreateRole());
  else if (FormShown(mRoleSel.Get()))
    mRoleSel->OnRoleListUpdate();
  else
    StartCoroutine(crShowSelectRole());
}

// Derived from the visible forms, so it is false during a preload that starts with neither role
// form open.
bool UILogin::IsConnectedState() const { return FormShown(mRoleSel.Get()) || FormShown(mRoleCreate.Get()); }

// ---- preload ----

engine::Routine UILogin::crLoadRes() {
  const auto text = [](int n) { return GameLang::GetText(n); };
  // The returned test copies the pointer to the holder's name. It is kept in Poll's frame across
  // suspensions, and the names are string literals, so the pointer stays valid.
  const auto complete = [](const char* holder) { return [holder] { return LoginPreload::DataComplete(holder); }; };
  struct Wait {
    float prog;
    int txt;
    const char* holder;
  };
  static constexpr Wait kTables[] = {{0.04f, 784, "CombatConfMgr"},
                                     {0.08f, 785, "ItemGroupConfMgr"},
                                     {0.12f, 786, "ItemExpMgr"},
                                     {0.16f, 787, "EquipDressProMgr"},
                                     {0.2f, 788, "NPCRoleConf"}};
  // The bar shows fixed marks, not measured progress. The text goes up before its wait, so it
  // names the table being waited for; a table that arrived early costs just one frame.
  for (const Wait& w : kTables) {
    _ShowProg(w.prog, text(w.txt));
    co_await Poll(complete(w.holder), 0.05f);
  }
  _ShowProg(0.24f, text(789));
  while (!LoginPreload::DataComplete("SceneConfMgr")) co_await engine::WaitForSeconds(0.05f);
  _ShowProg(0.27f, text(790));
  // The bundle loads below run without suspending, so these short pauses let the new progress text
  // appear before each one.
  co_await engine::WaitForSeconds(0.05f);

  // Skipped when the bundle is already held, as after a return to login. The player and effect
  // bundles below are guarded in the same way.
  if (!SceneResMgr::Instance().IsBaseBundleLoaded())
    if (auto ab = BundleUtils::BundleFromFile("MapBase.bytes", false)) SceneResMgr::Instance().LoadBaseBundle(std::move(ab));
  _ShowProg(0.29f, text(791));
  co_await engine::WaitForSeconds(0.05f);
  // The hooks may be unset: with no test hook the bundle counts as not loaded, and with no load
  // hook the step is skipped.
  if (!(LoginPreload::fnPlayerResHasBase && LoginPreload::fnPlayerResHasBase()) && LoginPreload::fnPlayerResLoadBase)
    if (auto ab = BundleUtils::BundleFromFile("PlayerBase.bytes", false)) LoginPreload::fnPlayerResLoadBase(std::move(ab));
  _ShowProg(0.31f, text(792));
  co_await engine::WaitForSeconds(0.05f);
  if (!EffectResourceMgr::Instance().IsBaseBundleLoaded())
    if (auto ab = BundleUtils::BundleFromFile("EffBase.bytes", false))
      EffectResourceMgr::Instance().LoadBaseBundle(std::move(ab));
  co_await engine::WaitForSeconds(0.05f);
  co_await engine::NextFrame();

  _ShowProg(0.35f, text(793));
  co_await engine::NextFrame();
  if (LoginPreload::fnLoadMainRoles) LoginPreload::fnLoadMainRoles(false);

  struct Frame {
    const char* holder;
    float after;
  };
  _ShowProg(0.37f);
  static constexpr Frame kFrames[] = {{"SceneConfMgr", 0.39f}, {"SkillConfMgr", 0.4f}, {"RoleExpConf", 0.42f},
                                      {"QuestConfMgr", 0.44f}, {"CounterConf", 0.44f}, {"DungeonConf", 0.48f}};
  // Here the bar moves after each table is complete, not before. "SceneConfMgr" was already waited
  // for above, so it normally passes at once.
  for (const Frame& f : kFrames) {
    while (!LoginPreload::DataComplete(f.holder)) co_await engine::NextFrame();
    _ShowProg(f.after);
  }
  // Placed after the loop because "DungeonConf", its last entry, must be complete first.
  if (LoginPreload::fnDungeonAfterDataComplete) LoginPreload::fnDungeonAfterDataComplete();
  _ShowLoadInfo(true);

  for (size_t i = 0; i < LoginPreload::arPlayerClasses.size(); ++i) {
    // Each class adds a twentieth: index 0 shows 0.55 and index 3 shows 0.70. A seventh class
    // would reach the 0.85 of the next step.
    _ShowProg(0.55f + 0.05f * static_cast<float>(i), text(796));
    const std::string cls = std::to_string(LoginPreload::arPlayerClasses[i]);
    if (LoginPreload::fnPlayerResLoadRes) LoginPreload::fnPlayerResLoadRes(2, cls, cls);
    // One class per frame, so the screen keeps drawing between the loads.
    co_await engine::NextFrame();
  }
  // With at most two roles an extra text is shown for a tenth of a second; nothing is loaded in
  // this step.
  if (LoginMgr* lm = LoginMgr::Cur(); lm && lm->lstRoles.size() <= 2) {
    _ShowProg(0.85f, text(797));
    co_await engine::WaitForSeconds(0.1f);
  }
  _ShowProg(0.9f, text(798));
  co_await engine::WaitForSeconds(0.1f);
}

engine::Routine UILogin::crLoadResAndShowCreateRole() {
  _ShowLoadInfo(true);
  LoginMgr::LogRemote("LoginLoadResStart");
  SetStage("preload");
  co_await crLoadRes();
  LoginMgr::LogRemote("LoginLoadResOK");
  _ShowLoadInfo(false);
  // Role selection may still be open, for example when the refreshed role list came back empty,
  // and it stays visible until the preload has ended.
  HideLoginForm(mRoleSel.Get());
  co_await crShowRoleCraete();
}

engine::Routine UILogin::crShowSelectRole() {
  _ShowLoadInfo(true);
  LoginMgr::LogRemote("LoginLoadResStart");
  SetStage("preload");
  co_await crLoadRes();
  LoginMgr::LogRemote("LoginLoadResOK");
  _ShowLoadInfo(false);
  InvokeUIRoleSel();
  co_await engine::NextFrame();
  // The background model goes a frame after role selection is shown.
  _ShowBGModel(false);
}

engine::Routine UILogin::crShowRoleCraete() {
  RoleNameGen& names = RoleNameGen::Instance();
  // The wait shows only while the name tables are still to come.
  if (!names.data_complete()) {
    LoginFeedback::ShowWaitBlock(GameLang::GetText(799));
    // All four tables are requested even if only one is missing, because data_complete needs them
    // all, signs included. The answers reach RoleNameGen through its registered holders.
    for (int32_t type : {700, 702, 701, 703}) {
      Msg::GetConfig::Req req;
      req.set_type(type);
      Send("Msg.GetConfig.Req", req);
    }
    SetStage("name tables");
    while (!names.data_complete()) co_await engine::WaitForSeconds(0.03f);
  }
  // Outside the test above, so a wait block left by an earlier step is cleared even when the
  // tables were already held.
  LoginFeedback::HideWaitBlock();
  HideLoginForm(mRoleSel.Get());
  if (!mRoleCreate) mRoleCreate = _LoadForm<UIRoleCreate>("UILogin", "UIRoleCreate");
  if (!mRoleCreate) co_return;
  ShowLoginForm(mRoleCreate.Get());
  _ShowBGModel(false);
  SetStage("role creation");
}

// ---- disconnect, back and log-out ----

void UILogin::OnDisconnect() {
  // Must come before the new routine starts, or it would end that one too. It cuts off a running
  // preload or name-table wait, which could otherwise open a role form over the login panel.
  StopAllCoroutines();
  StartCoroutine(crDisconnectAndWaitLogout());
}

engine::Routine UILogin::crDisconnectAndWaitLogout() {
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
  if (ScriptRun* lua = LuaLogin(mScriptNode)) lua->CallMember("OnDisconnect", {});
  HideLoginForm(mRoleSel.Get());
  HideLoginForm(mRoleCreate.Get());
  // The panel shows afresh, its login button enabled again.
  HideLoginForm(mEnterPl.Get());
  // The panel is opened before the logout has finished; the wait block below covers the time until
  // it has.
  InvokeUILoginEnter();
  _ShowBGModel(true);
  while (PlatformInterface::IsLoggedIn()) {
    // Shown again on each pass, so if something else hides it, it returns at the next pass.
    LoginFeedback::ShowWaitBlock(GameLang::GetText(783));
    co_await engine::WaitForSeconds(0.1f);
  }
  LoginFeedback::HideWaitBlock();
}

void UILogin::OnReturnFromRoleSel() {
  // With a platform session the panel opens only after crLogOut has seen it end; without one it
  // opens at once.
  if (PlatformInterface::IsLoggedIn()) StartCoroutine(crLogOut());
  else InvokeUILoginEnter();
  _ShowBGModel(true);
}

engine::Routine UILogin::crLogOut() {
  LoginFeedback::ShowWaitBlock("");
  PlatformInterface::DoLogout();
  while (PlatformInterface::IsLoggedIn()) co_await engine::WaitForSeconds(0.1f);
  LoginFeedback::HideWaitBlock();
  InvokeUILoginEnter();
}

void UILogin::OnReturnFromServerSel() {
  // Unlike crLogOut, this does not wait for the logout to finish before the panel opens.
  if (PlatformInterface::IsLoggedIn()) PlatformInterface::DoLogout();
  InvokeUILoginEnter();
}

void UILogin::OnReDownloadGameZoneList(UIMessageBox::Message& msg) {
  // Any answer other than OK ends the application.
  if (msg.result == UIMessageBox::RESULT_OK) StartCoroutine(crEnsureServerAndPlatform());
  else engine().Quit();
}

void UILogin::OnConfirmUpdateClient(UIMessageBox::Message&) { engine().Quit(); }

// ---- notice ----

engine::Routine UILogin::crShowBroadcast() {
  if (bAlreadyShowedBroadCast || !mScriptNode) co_return;
  // Set before the request, so a notice that fails or times out is not tried again while the flag
  // stands.
  bAlreadyShowedBroadCast = true;
  LoginFeedback::ShowWaitBlock(GameLang::GetText(778));
  const auto& gate = GameServerMgr::Instance().mCurGate;
  std::string url;
  try {
    // No selected gate gives id 0. A format that throws leaves the address empty, which the test
    // below turns into a quiet return.
    url = TextFormat::Format(ChannelConf::GetBroadcastUrl(), PlatformInterface::PlatformName(), gate ? gate->id : 0);
  } catch (const std::exception& e) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, std::string("Broadcast address: ") + e.what());
  }
  LogMgr::Log(LogMgr::LOG_NETWORK, "Broadcast at " + url);
  if (url.empty()) {
    LoginFeedback::HideWaitBlock();
    co_return;
  }
  net::HttpClient http;
  std::unique_ptr<net::HttpRequest> req = http.Get(url);
  float elapsed = 0;
  bool failed = false;
  while (true) {
    http.Poll();
    if (req->IsDone()) break;
    elapsed += engine().time().deltaTime;
    if (elapsed > 3.0f) {
      failed = true;
      break;
    }
    // The dots change three times a second: at 0.2 s the value is 0 and adds none, at 0.5 s it is
    // 1 and adds "..", at 0.8 s it is 2 and adds "...", and at 1.0 s it is 0 again.
    const int dots = static_cast<int>(std::floor(elapsed * 3)) % 3;
    LoginFeedback::ShowWaitBlock(GameLang::GetText(779) + (dots == 2 ? "..." : dots == 1 ? ".." : ""));
    co_await engine::WaitForSeconds(0.02f);
  }
  LoginFeedback::HideWaitBlock();
  if (failed) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "Timeout when getting broadcast " + std::to_string(engine().time().realtimeSinceStartup));
    co_return;
  }
  if (!req->Error().empty()) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "Broadcastfail:" + req->Error());
    co_return;
  }
  if (req->Text().empty()) co_return;
  engine::GameObject* go = UIFormRes::LoadUIObject("UIBroadCast", "Prefab/GUI/Forms/UIBroadCast", trAnchorFormModal);
  UIFormLua* fr = go ? go->GetComponent<UIFormLua>() : nullptr;
  if (!fr) co_return;
  // With exceptions off, a malformed body gives a discarded value that is not an object, so `it`
  // equals end() and the routine returns without showing the form.
  const nlohmann::json body = nlohmann::json::parse(req->Text(), nullptr, false);
  auto it = body.is_object() ? body.find("notices") : body.end();
  if (it == body.end() || !it->is_array() || it->empty()) co_return;
  FunctionParamSet fps;
  // Only the last notice of the array is shown, passed to the form as JSON text; the test above
  // ensures there is one.
  fps.Set("Text", it->back().dump());
  ShowLoginForm(fr, true, &fps);
}
