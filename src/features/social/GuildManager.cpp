/*
 * Holds the last guild list and the current guild, and derives from counters what the main role
 * can do or claim there. Server answers enter through AddUpdateGuild or UpdateGuild; a changed
 * record goes on to AddGuild, which tells the listeners and then refreshes the hall's markers. The
 * Check methods leave the model as it is: they weigh guild counters, the role's own counters and
 * configured values, and CheckGuildNotif joins several of them into one answer. The remaining
 * methods pass match, guild and scene requests on to the network or the scene manager.
 */
#include "features/social/GuildManager.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperGuild.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "combat/UstateConfig.h"
#include "core/GameTime.h"
#include "platform/lua/LuaState.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/social/GuildNotif.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "mode/GameMode.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "script/ScriptMgr.h"

namespace {
constexpr int32_t kFortCate = 96;

// The result points into the list passed in, so use it before that list changes. If a type occurs
// twice, the first entry wins.
const Def::Counter* FindCounter(const google::protobuf::RepeatedPtrField<Def::Counter>& list, int32_t type) {
  for (const Def::Counter& c : list)
    if (c.type() == type) return &c;
  return nullptr;
}

int32_t Configured(int32_t type) { return CounterConf::Instance().GetCounterValue(type, 0); }

// Gives 0 when no mode runs; the scene methods below test GameMode::Cur() themselves and do not
// rely on that number.
int32_t CurSceneIdx() {
  GameMode* mode = GameMode::Cur();
  return mode ? mode->SceneIdx() : 0;
}
}  // namespace

GuildManager::~GuildManager() {
  // Clears sCur only while it still points here, so a model that has replaced this one stays
  // current.
  if (sCur == this) sCur = nullptr;
  lua::LuaState::ForgetEverywhere(this);  // scripts hold the model by pointer
}

// Listeners are not told; a caller that needs the views to follow must see to that itself.
void GuildManager::Clear() {
  mLstGuild.clear();
  mCurGuild.reset();
}

// Searches the last received list only, so a guild held just in mCurGuild is not found here.
const Def::Guild* GuildManager::FindByID(int64_t id) const {
  for (const Def::Guild& g : mLstGuild)
    if (g.id() == id) return &g;
  return nullptr;
}

// The argument's type picks the overload: an int32_t searches by sid, an int64_t by id. An id
// narrowed to 32 bits would therefore search the wrong field without a warning from the result.
const Def::Guild* GuildManager::FindByID(int32_t sid) const {
  for (const Def::Guild& g : mLstGuild)
    if (g.sid() == sid) return &g;
  return nullptr;
}

// The pointer aims into mCurGuild and ends with it; do not keep it across an answer that replaces
// or drops the guild.
const Def::Member* GuildManager::FindMemberByID(int64_t id) const {
  if (!mCurGuild) return nullptr;
  for (const Def::Member& m : mCurGuild->member())
    if (m.role().id() == id) return &m;
  return nullptr;
}

const Def::Counter* GuildManager::GetGuildCounter(int32_t counterType) const {
  return mCurGuild ? FindCounter(mCurGuild->counter(), counterType) : nullptr;
}

// The default stands for a missing guild or a missing counter; a counter that exists with 0
// returns 0, not the default.
int32_t GuildManager::GetCounterNum(int32_t counterType, int32_t defautNum) const {
  const Def::Counter* c = GetGuildCounter(counterType);
  return c ? c->num() : defautNum;
}

const Def::Counter* GuildManager::GetGuildMemberCounter(int64_t idMemb, int32_t counterType) const {
  const Def::Member* m = FindMemberByID(idMemb);
  return m ? FindCounter(m->counter(), counterType) : nullptr;
}

int32_t GuildManager::GetGuildMemberCounterValue(int64_t idMemb, int32_t counterType, int32_t defautNum) const {
  const Def::Counter* c = GetGuildMemberCounter(idMemb, counterType);
  return c ? c->num() : defautNum;
}

const Def::Counter* GuildManager::GetGuildSelfMemberCounter(int32_t counterType) const {
  return GetGuildMemberCounter(_MainRoleId(), counterType);
}

int32_t GuildManager::GetGuildSelfMemberCounterValue(int32_t counterType, int32_t defautNum) const {
  return GetGuildMemberCounterValue(_MainRoleId(), counterType, defautNum);
}

// A title of 0 covers both no member and a member without a title counter, which is why callers
// can pass a failed lookup straight in.
int32_t GuildManager::GetGuildTitleByMember(const Def::Member* member) {
  if (!member) return 0;
  const Def::Counter* c = FindCounter(member->counter(), Def::COUNTER_GUILD_TITLE);
  return c ? c->num() : 0;
}

int32_t GuildManager::GetGuildTitle() const {
  if (!mCurGuild) return 0;
  return GetGuildTitleByMember(FindMemberByID(_MainRoleId()));
}

// Works on the guild passed in, so it also serves guilds of the list that are not the current one.
int32_t GuildManager::GetGuildExp(const Def::Guild& guild) {
  const Def::Counter* c = FindCounter(guild.counter(), Def::COUNTER_GUILD_EXP);
  return c ? c->num() : 0;
}

// The keys are the guild's own counter of the explore type. The role has a counter of the same
// type, which CheckGuildExplore reads for its explorations.
int32_t GuildManager::GetGuildDungeonKey() const { return GetCounterNum(Def::COUNTER_GUILD_EXPLORE, 0); }

bool GuildManager::IsGuildDungeonStartOn() const {
  const Def::Counter* c = GetGuildCounter(Def::COUNTER_GUILD_DUNGEON_PROCESS);
  return c && c->num() > 0;
}

bool GuildManager::IsGuildDungeonEnded() const {
  const Def::Counter* c = GetGuildCounter(Def::COUNTER_GUILD_DUNGEON_PROCESS);
  if (!c || c->num() <= 0) return false;
  const int64_t run = int64_t{Configured(Def::COUNTER_GUILD_DUNGEON_STARTON)} + Configured(Def::COUNTER_GUILD_DUNGEON_DURATION);
  return int64_t{GameTime::CurServerTime()} - c->stamp() <= run;
}

// With a stamp of 1000, a start-on time of 60 and a duration of 600, server second 1100 leaves 560
// and second 1700 is clamped to 0. Without the process counter the start is 0, so a real server
// time gives 0 as well.
int32_t GuildManager::GetGuildDungeonCountDown() const {
  const Def::Counter* c = GetGuildCounter(Def::COUNTER_GUILD_DUNGEON_PROCESS);
  const int64_t start = c ? c->stamp() : 0;
  // 64-bit sums: a hostile stamp or table value must not wrap into a long count-down.
  const int64_t left = start + Configured(Def::COUNTER_GUILD_DUNGEON_STARTON) +
                       Configured(Def::COUNTER_GUILD_DUNGEON_DURATION) - GameTime::CurServerTime();
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

// Indexes count from 1, hence the - 1. Indexes 1 to 8 have a process counter but only 1 to 6 a
// reward counter; a field outside its range keeps the struct's initial value.
GuildManager::GuildPVECounter GuildManager::GetGuildPVECounter(int32_t index) {
  GuildPVECounter c;
  if (index >= 1 && index <= 8) c.nProcess = arGuildProcess[index - 1];
  if (index >= 1 && index <= 6) c.nReward = arGuildReward[index - 1];
  return c;
}

// The test for a positive target matters: with a target of 0, a guild without the counter would
// satisfy 0 >= 0 and count as passed.
bool GuildManager::_IsProcessPassed(int32_t process) const {
  const int32_t target = Configured(process);
  return target > 0 && GetCounterNum(process, 0) >= target;
}

bool GuildManager::IsPVEPassed(int32_t index) const {
  const int32_t p = GetGuildPVECounter(index).nProcess;
  // A zero counter type means the index has no process counter, so such an index is never passed.
  return p != 0 && _IsProcessPassed(p);
}

// Maps a display text to its value for the three known logic types and skips the others. Values
// lose their fraction, 12.9 becoming 12, and a second entry of the same type overwrites the first.
// An unknown id gives an empty map.
std::map<std::string, int32_t> GuildManager::GetGuildUstate(int32_t id) {
  std::map<std::string, int32_t> out;
  UstateConfigPtr st = UstateConfigMgr::Instance().Find(id);
  if (!st) return out;
  for (const UstateLogicConf& l : st->arLogic) {
    int text = 0;
    if (l.sType == "HPMax") text = 391;
    else if (l.sType == "AC") text = 392;
    else if (l.sType == "DC") text = 393;
    else continue;
    out[GameLang::GetText(text)] = static_cast<int32_t>(l.fValueConst);
  }
  return out;
}

// The cast also gives null when no mode runs, so this is harmless to call from any scene.
void GuildManager::RefreshGuildSceneNotif() const {
  // The hall's markers come with its scene model, as a component of it.
  if (!dynamic_cast<GuildLobby*>(GameMode::Cur())) return;
  engine::Engine* e = engine::Engine::Current();
  if (GuildNotif* marks = e ? e->FindObjectOfType<GuildNotif>() : nullptr) marks->SetGuildNotif();
}

bool GuildManager::CheckGuildApplcate() const {
  if (!mCurGuild) return false;
  const int32_t title = GetGuildTitle();
  return (title == Def::GUILD_TITLE_MASTER || title == Def::GUILD_TITLE_ELDER) && mCurGuild->applicant_size() > 0;
}

// True while a free prayer is left, for instance 1 used of 2; after that only an unclaimed reward
// of the shared progress counts.
bool GuildManager::CheckGuildPray() const {
  if (!mCurGuild || mCurGuild->lvl() < CounterConf::Instance().GetLimitGuildLevel(Def::COUNTER_GUILD_DIVINE)) return false;
  if (_RoleCounter(Def::COUNTER_GUILD_DIVINE) < Configured(Def::CONST_GUILD_DIVINE_FREE)) return true;
  return CheckPrayProcess();
}

// The total and the claim marks have different owners: the guild's counter says how far all have
// come, the role's counter whether this role has claimed. With thresholds 10, 20 and 30, a total
// of 25 and reward A claimed, reward B makes it true.
bool GuildManager::CheckPrayProcess() const {
  if (!mCurGuild) return false;
  const int32_t total = GetCounterNum(Def::COUNTER_GUILD_DIVINE, 0);
  for (int32_t reward : {Def::COUNTER_GUILD_DIVINE_REWARD_A, Def::COUNTER_GUILD_DIVINE_REWARD_B, Def::COUNTER_GUILD_DIVINE_REWARD_C})
    if (total >= Configured(reward) && _RoleCounter(reward) == 0) return true;
  return false;
}

// A reward is due when the guild has passed the stage and the role's reward counter is still 0.
// CheckGuildPVE asks for 1 to 6, the indexes that have a reward counter.
bool GuildManager::CheckGuildPVEReward(int32_t index) const {
  const GuildPVECounter c = GetGuildPVECounter(index);
  return _RoleCounter(c.nReward) == 0 && IsPVEPassed(index);
}

bool GuildManager::CheckSceneTicketByCate(int32_t cate) {
  return SceneConfUtils::GetSceneTicketStatusByCate(cate).nRemainTicket > 0;
}

// Unclaimed rewards count first, whatever tickets are left. After that, a passed index 8 ends the
// matter; otherwise the progress picks the scene category whose remaining tickets decide.
bool GuildManager::CheckGuildPVE() const {
  constexpr int32_t kGuildPVELimit = 17041;
  if (!mCurGuild || mCurGuild->lvl() < CounterConf::Instance().GetLimitGuildLevel(kGuildPVELimit)) return false;
  for (int32_t i = 1; i <= 6; ++i)
    if (CheckGuildPVEReward(i)) return true;
  if (IsPVEPassed(8)) return false;
  // While 7 is open the category is 41, or 42 once A, B and C are all passed. With 7 passed it is
  // 43 if 4, 5 and 6 are passed too; if 5 is still open, it stays 41.
  int32_t cate = 41;
  if (IsPVEPassed(7)) {
    if (IsPVEPassed(4) && IsPVEPassed(5) && IsPVEPassed(6)) cate = 43;
  } else if (IsPVEAPassed() && IsPVEBPassed() && IsPVECPassed()) {
    cate = 42;
  }
  return CheckSceneTicketByCate(cate);
}

// A non-zero done flag makes both results false. With the flag at 0 and one free exploration, a
// count of 0 passes the first test and a count of 1 the second.
bool GuildManager::CheckGuildExplore() const {
  if (!mCurGuild || mCurGuild->lvl() < CounterConf::Instance().GetLimitGuildLevel(Def::COUNTER_GUILD_EXPLORE)) return false;
  const int32_t done = _RoleCounter(Def::COUNTER_GUILD_EXPLORE);
  const int32_t free = Configured(Def::CONST_GUILD_EXPLORE_FREE);
  const int32_t flag = _RoleCounter(Def::COUNTER_GUILD_EXPLORE_DONE);
  if (done < free && flag == 0) return true;
  return flag == 0 && done > 0;
}

// No guild test is needed here, because without a guild the title reads as 0. A guild holding
// exactly the configured number of keys can open the dungeon.
bool GuildManager::CheckGuildDungeonCanOpen() const {
  const int32_t title = GetGuildTitle();
  if (title != Def::GUILD_TITLE_MASTER && title != Def::GUILD_TITLE_ELDER) return false;
  if (IsGuildDungeonStartOn()) return false;
  return GetCounterNum(Def::COUNTER_GUILD_EXPLORE, 0) >= Configured(Def::COUNTER_GUILD_DUNGEON_KEY);
}

// The id tests come before the script call, so the script is asked only for the guild's master.
// The test for 0 keeps a missing main role from matching a master without an id, and a failed call
// counts as no reward.
bool GuildManager::CheckGuildReward() const {
  const int64_t me = _MainRoleId();
  if (me == 0 || !mCurGuild || !mCurGuild->has_master() || mCurGuild->master().id() != me) return false;
  lua::LuaValue ret;
  return ScriptMgr::Instance().ScriptStaticCall("FortRewardUtils.HasRewardToDistr", {}, ret) && ret.ToBool();
}

// Stops at the first true condition, so later checks may not run; none of them may be relied on
// for a side effect.
bool GuildManager::CheckGuildNotif() const {
  if (!mCurGuild) return false;
  return CheckGuildApplcate() || CheckGuildPray() || CheckGuildPVE() || CheckGuildExplore() ||
         CheckGuildDungeonCanOpen() || IsGuildDungeonEnded() || GetGuildDungeonCountDown() > 0;
}

void GuildManager::SendOperGuild(int32_t oper) {
  Msg::OperGuild::Req req;
  req.set_oper(oper);
  // Without a network manager the request is dropped silently; the match requests below behave the
  // same way.
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperGuild.Req", req);
}

void GuildManager::SendMatch(int32_t nMode) {
  Msg::MatchMaking::Req req;
  req.set_event(Def::EVENT_MATCH_PUSH);
  req.set_mode(nMode);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.MatchMaking.Req", req);
}

// Cancelling is the same request as SendMatch with another event, so the two must stay alike in
// their other fields.
void GuildManager::SendCancelMatch(int32_t nMode) {
  Msg::MatchMaking::Req req;
  req.set_event(Def::EVENT_MATCH_CANCEL);
  req.set_mode(nMode);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.MatchMaking.Req", req);
}

void GuildManager::AddUpdateGuild(const Def::Guild* guild, int32_t oper) {
  // A refusal without a record says nothing of the guild's present state, so the guild is
  // requested again and listeners hear from the answer to that.
  if (!guild && oper == Def::EVENT_GUILD_REFUSE) {
    SendOperGuild(Def::EVENT_GUILD_GET);
    return;
  }
  if (!guild && (oper == Def::EVENT_GUILD_QUIT || oper == Def::EVENT_GUILD_DISSOLVE)) {
    // The guild goes before the listeners are told, so one that looks it up in OnGuildDel finds
    // none.
    mCurGuild.reset();
    mListeners.Notify([](Listener& l) { l.OnGuildDel(); });
    return;
  }
  // Other answers without a record also go this way: listeners then get a null guild with the
  // operation, and mCurGuild stays.
  AddGuild(guild, oper);
}

void GuildManager::AddGuild(const Def::Guild* guild, int32_t oper) {
  // A looked-up guild is only shown to the listeners; storing it would replace the guild the
  // checks work on.
  if (guild && oper != Def::EVENT_GUILD_FIND) mCurGuild = *guild;
  // A listener may drop the guild; each one hears the record as the answer had it.
  const std::optional<Def::Guild> told = guild ? std::optional<Def::Guild>(*guild) : std::nullopt;
  mListeners.Notify([&](Listener& l) { l.OnGuildUpdate(told ? &*told : nullptr, oper); });
  RefreshGuildSceneNotif();
}

// With bAll the answer replaces the list and leaves the current guild alone. Otherwise the records
// are updates to the current guild: those with another id are skipped, and mLstGuild is not
// touched.
void GuildManager::UpdateGuild(const std::vector<Def::Guild>& guilds, bool bAll, int32_t oper) {
  if (bAll) {
    mLstGuild = guilds;
    mListeners.Notify([&](Listener& l) { l.OnGuildListRefresh(guilds); });
    return;
  }
  for (const Def::Guild& g : guilds) {
    if (!mCurGuild || g.id() != mCurGuild->id()) continue;
    // Fields are copied one by one because the member list must be merged and not replaced:
    // UpdateMembers keeps members the update does not name. Counters and applicants are replaced
    // whole, and an absent master clears the stored one.
    Def::Guild& cur = *mCurGuild;
    cur.set_name(g.name());
    cur.set_badge(g.badge());
    if (g.has_master()) *cur.mutable_master() = g.master();
    else cur.clear_master();
    cur.set_lvl(g.lvl());
    cur.set_type(g.type());
    cur.set_brief(g.brief());
    cur.set_member_num(g.member_num());
    cur.set_status(g.status());
    cur.set_stamp(g.stamp());
    *cur.mutable_counter() = g.counter();
    *cur.mutable_applicant() = g.applicant();
    UpdateMembers(g);
    // AddGuild assigns to mCurGuild and lets listeners drop it, so it gets a separate copy and not
    // a pointer into the guild itself.
    const Def::Guild now = cur;
    AddGuild(&now, oper);
  }
}

// Adds unknown members whole; for known ones it merges counters by type and leaves their other
// fields. Stored counters A:1 and B:2 with an incoming B:5 become A:1 and B:5. Members absent from
// the update stay. `guild` must not be mCurGuild itself, since its lists would change while being
// read.
void GuildManager::UpdateMembers(const Def::Guild& guild) {
  if (!mCurGuild) return;
  for (const Def::Member& in : guild.member()) {
    Def::Member* held = nullptr;
    for (Def::Member& m : *mCurGuild->mutable_member())
      if (m.role().id() == in.role().id()) {
        held = &m;
        break;
      }
    if (!held) {
      *mCurGuild->add_member() = in;
      continue;
    }
    for (const Def::Counter& c : in.counter()) {
      auto* list = held->mutable_counter();
      for (int i = 0; i < list->size(); ++i)
        if (list->Get(i).type() == c.type()) {
          // Erasing shifts the later entries and ends the loop's hold on the index, so the break
          // must follow at once.
          list->erase(list->begin() + i);
          break;
        }
      *list->Add() = c;
    }
  }
}

void GuildManager::ReturnToLobbyScene() const {
  // Acts only in the guild scene, so calling it elsewhere does not pull the player out of another
  // scene.
  if (GameMode::Cur() && CurSceneIdx() == nGuildSceneId) SceneManager::Instance().ReqChangeScene(nLobbySceneId);
}

void GuildManager::EnterGuildDungeonScene() const {
  if (!GameMode::Cur() || CurSceneIdx() == nGuildDungeonSceneId) return;
  // Without a guild there is no line to enter.
  if (!mCurGuild) return;
  // The guild's sid serves as the line, so members of one guild ask for the same line.
  SceneManager::Instance().ReqChangeSceneAndLine(nGuildDungeonSceneId, mCurGuild->sid());
}

void GuildManager::EnterGuildwarScene(const Config::SceneBase::Item* sb) {
  if (!sb || !GameMode::Cur()) return;
  int32_t target = nGuildWarSceneId;
  for (const auto* row : SceneConfMgr::Instance().GetSceneConfByCate(kFortCate))
    if (row && row->sn() == 1) {
      target = row->idx();
      break;
    }
  // Tested before nGuildWarLine is written, so a call from outside the guild scene leaves the
  // recorded line as it was.
  if (CurSceneIdx() != nGuildSceneId) return;
  nGuildWarLine = sb->sn();
  SceneManager::Instance().ReqChangeSceneAndLine(target, sb->sn());
}

// Records an index once, so repeated calls for the same pet do not lengthen the list.
void GuildManager::RecordGuildWarUsePets(int32_t idx) {
  if (!ExistPets(idx)) lstUsedPets.push_back(idx);
}

bool GuildManager::ExistPets(int32_t idx) const {
  return std::find(lstUsedPets.begin(), lstUsedPets.end(), idx) != lstUsedPets.end();
}

int64_t GuildManager::_MainRoleId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

// Without a main role this gives 0, which the checks read as nothing used and nothing claimed.
int32_t GuildManager::_RoleCounter(int32_t type) {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}
