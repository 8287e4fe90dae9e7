/*
 * Loads the unlock table into two views: slots indexed by open_order for direct lookup, and a list
 * in table order for the walks. IsFunctionOpen reads the role's counter first and falls back to
 * _ConditionsMet, whose script check comes last. DetectOpenTip, run on town entry and on a level
 * gain, announces through the hub, and NotifyFuncOpenSucc sets the counter that ends the
 * announcing. Without a main role, IsFunctionOpen answers false and both detect walks end at once.
 */
#include "lobby/LobbyFunctionOpenMgr.h"

#include "core/ConfTextRows.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "lobby/Lobby.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptMgr.h"
#include "ui/UIFormManager.h"

const LobbyFunctionOpenMgr::FuncLimitState LobbyFunctionOpenMgr::kEmpty{};

namespace {
MainRole* FuncOpenMainRole() { return PlayerManager::CurMainRole(); }
}  // namespace

LobbyFunctionOpenMgr::LobbyFunctionOpenMgr() {
  sCur = this;
  MainRoleNotifier::Instance().AddListener(this);
}

LobbyFunctionOpenMgr::~LobbyFunctionOpenMgr() {
  MainRoleNotifier::Instance().RemoveListener(this);
  // An older manager destroyed after a newer one was made leaves the newer one as Cur().
  if (sCur == this) sCur = nullptr;
}

void LobbyFunctionOpenMgr::Init() {
  arLimitState.fill(FuncLimitState{});
  mFuncLimitState.clear();
  if (auto text = ConfigMgr::Instance().GetConfigString("FunctionOpen")) LoadFromText(*text);
  LogMgr::Log(LogMgr::LOG_FUNCTION, "FunctionOpen: " + std::to_string(mFuncLimitState.size()) + " rows");
}

// Adds to what is already loaded; Init is what empties slots and list beforehand.
void LobbyFunctionOpenMgr::LoadFromText(std::string_view text) {
  using ConfTextRows::IntOrZero;
  ConfTextRows::ForEachRow(text, 11, [&](const std::vector<std::string_view>& c) {
    FuncLimitState s;
    s.counter = IntOrZero(c[0]);
    s.name = c[1];
    s.type = IntOrZero(c[2]);
    s.open_order = IntOrZero(c[3]);
    s.reqlevel = IntOrZero(c[4]);
    s.reqpve = IntOrZero(c[5]);
    s.curpve = IntOrZero(c[6]);
    s.checkopen_func = c[7];
    s.rel_counter = IntOrZero(c[8]);
    s.sprite_name = c[9];
    s.open_desc = c[10];
    // Only SYSTEM_OPEN rows with an open_order from 0 to 99 take a slot, and a later row with the
    // same order replaces the earlier. The slot copy has to come before the move below, which
    // empties s. A guide row goes to the list alone, a row of type 0 nowhere.
    if (s.open_order >= 0 && s.open_order < kSlots && s.type == static_cast<int32_t>(eGuideType::SYSTEM_OPEN))
      arLimitState[static_cast<size_t>(s.open_order)] = s;
    if (s.type > 0) mFuncLimitState.push_back(std::move(s));
  });
}

const LobbyFunctionOpenMgr::FuncLimitState& LobbyFunctionOpenMgr::_Slot(int32_t func) const {
  if (func < 0 || func >= kSlots) return kEmpty;
  return arLimitState[static_cast<size_t>(func)];
}

bool LobbyFunctionOpenMgr::_ConditionsMet(const FuncLimitState& s) const {
  MainRole* me = FuncOpenMainRole();
  if (!me) return false;
  if (me->mRoleInfo.lvl() < s.reqlevel) return false;
  // A reqpve of 0 means no level is required; otherwise the history must hold that scene with at
  // least one star.
  if (s.reqpve > 0) {
    const Def::Level* lvl = PlayerPVEHistory::Instance().FindByScene(s.reqpve);
    if (!lvl || lvl->star() < 1) return false;
  }
  // A rel_counter of 0 means no further counter is required.
  if (s.rel_counter != 0 && me->GetCounterNum(s.rel_counter, 0) == 0) return false;
  if (s.checkopen_func.empty()) return true;
  // The unlock table names the check, so it runs closed off; a check that is missing, fails or
  // answers nothing vetoes nothing.
  static constexpr lua::SandboxEnv kFuncOpenEnv{"funcopen"};
  lua::LuaValue ret;
  if (!ScriptMgr::Instance().ScriptDataCall(kFuncOpenEnv, s.checkopen_func, {}, &ret)) return true;
  return ret.IsNil() || ret.ToBool();
}

bool LobbyFunctionOpenMgr::IsFunctionOpen(int32_t func) const {
  MainRole* me = FuncOpenMainRole();
  if (!me) return false;
  if (func <= 0) return true;
  const FuncLimitState& s = _Slot(func);
  // Exactly 1 opens the feature for good, even if the conditions no longer hold. Any other value,
  // 0 or 2 alike, leaves the answer to the conditions.
  if (me->GetCounterNum(s.counter, 0) == 1) return true;
  return _ConditionsMet(s);
}

bool LobbyFunctionOpenMgr::IsFuctionHided(int32_t func) const {
  MainRole* me = FuncOpenMainRole();
  if (func <= 0 || !me) return false;
  // Looks at the counter alone. A feature needing level 20 can thus be open and hidden at once for
  // a role of level 30 whose counter is 0; that pair is what DetectOpenTip searches for.
  return me->GetCounterNum(_Slot(func).counter, 0) == 0;
}

int32_t LobbyFunctionOpenMgr::GetFunctionLimitLevel(int32_t func) const { return _Slot(func).reqlevel; }

std::string LobbyFunctionOpenMgr::GetSpriteName(int32_t func) const { return _Slot(func).sprite_name; }

int32_t LobbyFunctionOpenMgr::DetectOpenTip() {
  if (!FuncOpenMainRole()) return kWalkDone;
  // Rows copied: announcing may reach Lua, which may load the table again.
  const std::vector<FuncLimitState> rows = mFuncLimitState;
  for (size_t i = 1; i < rows.size(); ++i) {
    const FuncLimitState& s = rows[i];
    if (s.type != static_cast<int32_t>(eGuideType::SYSTEM_OPEN) || s.open_order == 0) continue;
    Lobby* town = Lobby::Cur();
    UILobby* hub = Lobby::UI();
    UIFormManager* forms = UIFormManager::Cur();
    // Tested for each row, because an announcement may itself bring up a form. The walk then
    // stops, and the remaining features wait for the next one.
    if (!town || !hub || (forms && forms->GetActiveForm())) break;
    if (IsFuctionHided(s.open_order) && IsFunctionOpen(s.open_order)) {
      LogMgr::Log(LogMgr::LOG_SYSTEM, "feature " + std::to_string(s.open_order) + " (" + s.name + ") opens");
      hub->InvokeFuncSysOpen(s.open_order, s.sprite_name);
    }
  }
  return kWalkDone;
}

void LobbyFunctionOpenMgr::NotifyFuncOpenSucc(int32_t func) {
  MainRole* me = FuncOpenMainRole();
  if (!me || func <= 0 || func >= kSlots) return;
  const FuncLimitState& s = _Slot(func);
  // A feature without a row has no counter to set.
  if (s.counter == 0 || me->GetCounterNum(s.counter, 0) != 0) return;
  ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(s.counter, 1);
}

void LobbyFunctionOpenMgr::OnLevelChange(int32_t old, int32_t cur) {
  if (cur <= old) return;
  // Outside a town this finds no hub and announces nothing; the walk on the next town entry
  // catches up.
  DetectOpenTip();
  if (UILobby* hub = Lobby::UI()) hub->RefreashNextOpenSystem();
}

int32_t LobbyFunctionOpenMgr::GetNextOpenSystem() const {
  int32_t best = 9999, result = 0;
  for (const FuncLimitState& s : mFuncLimitState) {
    if (s.type != static_cast<int32_t>(eGuideType::SYSTEM_OPEN) || s.sprite_name.empty()) continue;
    // Keeps the lowest required level among features not yet open. The strict comparison lets the
    // earlier row win a tie: levels 20, 15 and 15 give the second row. Rows without a level are
    // passed over, and 0 is returned if none qualifies.
    if (s.reqlevel != 0 && s.reqlevel < best && !IsFunctionOpen(s.open_order)) {
      result = s.open_order;
      best = s.reqlevel;
    }
  }
  return result;
}

bool LobbyFunctionOpenMgr::CheckStateShouldActivate(const FuncLimitState& row) const {
  MainRole* me = FuncOpenMainRole();
  // Any positive counter marks the row as done, unlike IsFunctionOpen, where only 1 counts.
  if (!me || me->GetCounterNum(row.counter, 0) > 0) return false;
  return _ConditionsMet(row);
}

int32_t LobbyFunctionOpenMgr::DetectGuideStart() const {
  if (!FuncOpenMainRole()) return kWalkDone;
  // The first matching guide in table order wins, and its counter, not a feature id, is returned;
  // kWalkDone means none is due.
  for (const FuncLimitState& s : mFuncLimitState)
    if (s.type == static_cast<int32_t>(eGuideType::SYSTEM_GUIDE) && CheckStateShouldActivate(s)) return s.counter;
  return kWalkDone;
}

void LobbyFunctionOpenMgr::PublishToLua() {
  using M = LobbyFunctionOpenMgr;
  static const bool described = [] {
    // The handlers look up Cur() when called, so scripts follow a replaced manager without
    // publishing again.
    lua::Class<M>("LobbyFunctionOpenMgr")
        .Static("IsFunctionOpen", [](int32_t f) { return Cur() && Cur()->IsFunctionOpen(f); })
        .Static("IsFuctionHided", [](int32_t f) { return Cur() && Cur()->IsFuctionHided(f); })
        .Static("GetFunctionLimitLevel", [](int32_t f) { return Cur() ? Cur()->GetFunctionLimitLevel(f) : 0; })
        .Static("GetNextOpenSystem", [] { return Cur() ? Cur()->GetNextOpenSystem() : 0; })
        .Static("DetectOpenTip", [] { return Cur() ? Cur()->DetectOpenTip() : kWalkDone; })
        .Static("DetectGuideStart", [] { return Cur() ? Cur()->DetectGuideStart() : kWalkDone; })
        .Static("NotifyFuncOpenSucc", [](int32_t f) {
          if (Cur()) Cur()->NotifyFuncOpenSucc(f);
        });
    return true;
  }();
  (void)described;
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  ls->PublishClass(lua::ClassInfoOf<M>());
  // The feature ids are the script host's published enumeration, also under their bare name.
  ls->SetGlobal("eLobbyFuncSys", ls->GetGlobal("enum").ToTable().Get("eLobbyFuncSys"));
}
