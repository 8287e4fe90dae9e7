// The hooks of the login road (login).
#include "app/Wiring.h"

#include <chrono>
#include <optional>

#include "actor/MainRole.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "app/ReconnectMgr.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/WordFilterMgr.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "login/ChargeCBConf.h"
#include "login/ChargeConf.h"
#include "login/ChargeMgr.h"
#include "login/LoginLuaBinding.h"
#include "login/LoginMgr.h"
#include "login/GameServerMgr.h"
#include "login/LoginPreload.h"
#include "login/PlatformZorvik.h"
#include "login/PlatformInterface.h"
#include "login/RoleNameGen.h"
#include "login/UILogin.h"
#include "login/UIRoleCreate.h"
#include "platform/engine/AssetBundle.h"
#include "scene/ConfANMgr.h"

// The login road reaches the client through the hooks of its lower layer.
void WireLogin() {
  // The role facts the channel SDK reports: the gate chosen, the server clock, the main role.
  PlatformZorvik::GetCurGateName = [] {
    const auto& gate = GameServerMgr::Instance().mCurGate;
    // Before a gate is chosen the name is an empty string, so the caller needs no null test.
    return gate ? gate->name : std::string();
  };
  PlatformZorvik::GetServerTime = [] { return static_cast<int64_t>(GameTime::CurServerTime()); };
  // Shared by the hooks below that need the role's record. It is asked at each call and lends a
  // pointer into the live role, which is null before a role is spawned.
  auto mainRoleRecord = []() -> const Def::Role* {
    MainRole* me = PlayerManager::CurMainRole();
    return me ? &me->mRoleInfo : nullptr;
  };
  PlatformZorvik::GetMainRole = [mainRoleRecord] {
    // Without a main role the facts go back as they were constructed, so the SDK side gets a
    // record in any case and has to look at its contents to know whether a role is there.
    PlatformZorvik::MainRoleFacts f;
    if (const Def::Role* r = mainRoleRecord()) {
      f.id = r->id();
      f.name = r->name();
      f.level = r->lvl();
      f.vip = r->vip();
    }
    return f;
  };
  PlatformZorvik::GetUserCreateTime = [mainRoleRecord] {
    const Def::Role* r = mainRoleRecord();
    // A role that is not there yet gives 0 as its creation time.
    return r ? static_cast<int64_t>(r->createtime()) : int64_t{0};
  };
  LoginMgr::IsFirstEnterLobby = [] { return Lobby::bFirstEnterLobby; };
  LoginMgr::OnRecvErrorCode = [](const std::string& context, int32_t code) {
    ClientMsgHandler::OnRecvErrorCode(context, code);
  };
  LoginMgr::OnReturnToLogin = [] {
    if (Client* client = Client::Cur()) client->DisconnectAndReturnToLogin();
  };
  // False when the client or its reconnect manager is missing, so an early question during
  // start-up counts as a normal login.
  LoginMgr::IsReconnecting = [] {
    Client* client = Client::Cur();
    return client && client->mReconnectMgr && client->mReconnectMgr->IsReconnecting();
  };
  LoginMgr::SetMainRole = [](const Def::Role& role) {
    Client* client = Client::Cur();
    if (!client) return;
    PlayerManager& players = *client->mPlayerManager;
    // The order matters. The old role's data is cleared first, then a player already listed under
    // the new id is removed, and only then is the main role spawned, so that it does not meet a
    // leftover with its own id.
    client->ClearCurrentRoleData();
    players.RemovePlayer(role.id());
    // When the spawn fails the hook ends without a log line. The earlier data is already gone by
    // then, so there is no way back to the previous role from here.
    if (!players.SpawnMainRole(role)) return;
    LogMgr::Log(LogMgr::LOG_SYSTEM, "login: " + role.name() + " (" + std::to_string(role.id()) + ") is the main role");
  };
  LoginMgr::MainRoleID = []() -> int64_t {
    MainRole* me = PlayerManager::CurMainRole();
    // The id 0 stands for no main role.
    return me ? me->i64ID() : 0;
  };
  // The role's records go where the item rules route them (bag, worn equipment, skills).
  LoginMgr::MainRoleUpdateItem = [](const Def::Item& item) {
    // The network record is parsed into an item first, because the item rules work on items and
    // not on messages.
    PlayerItemUtils::MainRoleUpdateItem(Item::ParsePB(item), false);
  };
  LoginMgr::AddUpdateQuest = [](const Def::Quest& quest) {
    // Kept also without a row; nothing is announced.
    if (Client* client = Client::Cur()) client->mQuestMgr->AddUpdate(RoleQuest::ParsePB(quest), false);
  };
  // The client's enum is passed down as a plain int, so the login layer needs no knowledge of the
  // client's type. Without a client the answer is 0.
  LoginMgr::GetReloginType = [] {
    Client* client = Client::Cur();
    return client ? static_cast<int>(client->mReloginType) : 0;
  };
  RoleNameGen::RegisterHolders();
  // The result of the platform's login goes to the client unchanged; if there is no client at that
  // moment it is lost.
  PlatformInterface::fnOnLogin = [](const std::string& id, const std::string& json) {
    if (Client* client = Client::Cur()) client->OnPlatformLogin(id, json);
  };
  LoginMgr::OnKeyBack = [] {
    if (Client* client = Client::Cur()) client->OnKeyBack();
  };
  // The login's resource step loads the character base bundle and preloads hero animation sets.
  LoginPreload::fnPlayerResHasBase = [] {
    PlayerResMgr* res = PlayerResMgr::Cur();
    // A missing resource manager counts as not loaded.
    return res && res->IsBaseBundleLoaded();
  };
  LoginPreload::fnPlayerResLoadBase = [](std::unique_ptr<engine::AssetBundle> ab) {
    if (PlayerResMgr* res = PlayerResMgr::Cur()) res->LoadBaseBundle(ab.get());
  };
  LoginPreload::fnPlayerResLoadRes = [](int32_t nType, const std::string& sGroup, const std::string& sRes) {
    if (PlayerResMgr* res = PlayerResMgr::Cur()) res->LoadRes(nType, sGroup, sRes);
  };
  LoginPreload::fnLoadMainRoles = [](bool bForce) { PlayerActConfMgr::Instance().LoadMainRoles(bForce); };
  UIRoleCreate::fnIsFilted = [](const std::string& s) { return WordFilterMgr::Instance().IsFilted(s); };
  // Every load of the configuration bundles refills the machine store.
  UILogin::fnLoadMachineBundle = [](engine::AssetBundle& b) { ActionNode::ConfANMgr::Instance().LoadAssetList(&b); };
  // The open-function rules are initialised here, after the configuration is loaded, because they
  // are of no use before their tables are filled. The step is skipped when the manager does not
  // exist.
  UILogin::fnOnConfLoaded = [] {
    if (LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur()) fo->Init();
  };
  // The charge tables, and the main role and clock the charge requests read.
  ChargeConf::RegisterHolders();
  ChargeCBConf::RegisterHolders();
  ChargeConf::fnHasMainRole = [] { return PlayerManager::CurMainRole() != nullptr; };
  ChargeConf::fnMainRoleCounter = [](int32_t type) {
    MainRole* me = PlayerManager::CurMainRole();
    // No role and a counter that was never set both read as 0, the second through the default
    // given to GetCounterNum.
    return me ? me->GetCounterNum(type, 0) : 0;
  };
  // An empty optional tells the charge code that there is no role, so it need not take an id of 0
  // as a sign of that. The id and VIP level are copied, so the result stays usable if the role
  // goes away.
  ChargeMgr::fnMainRole = [mainRoleRecord]() -> std::optional<ChargeMgr::MainRoleFacts> {
    const Def::Role* r = mainRoleRecord();
    if (!r) return std::nullopt;
    return ChargeMgr::MainRoleFacts{r->id(), r->vip()};
  };
  ChargeMgr::fnUtcNowTicks = [] {
    // 100-ns ticks since 0001-01-01 UTC: the Unix epoch lies 62135596800 s after it.
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 give ticks, and the constant is 62135596800 s times 10,000,000
    // ticks per second. One second after the Unix epoch gives 10,000,000 + 621355968000000000 =
    // 621355968010000000. The division drops whatever is below 100 ns.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100 + int64_t{621355968000000000};
  };
  LoginLuaBinding::Publish();
}
