/*
 * Works out which of the hub's notification marks are lit and shows or hides their objects.
 * EnterLobby first collects the mark objects from the hub's menus and then calls RefreshAll, which
 * runs four group refreshes over item checks, script checks and function hooks. Each group gathers
 * its reasons in a local list and moves it into its own lstLit member, which _LogLit compares with
 * the line last logged. bInRefreshAll holds back the groups' own logging so that a full refresh
 * logs once, at its end. Without a main role a group returns early and leaves its marks and
 * reasons as they were.
 */
#include "lobby/UILobbyFuncNotif.h"

#include <iterator>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "actor/SceneConfUtils.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "item/EquipItem.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyExpandMenu.h"
#include "lobby/UILobbyPanels.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"

namespace marks {
// Feature ids of the marks.
constexpr int32_t kSkill = 1, kGacha = 2, kEquipStr = 3, kFriend = 4, kSecretShop = 7, kQuest = 8, kDailyTask = 9,
                  kDailyQuest = 10, kJewelry = 11, kCheckIn = 12, kGem = 15, kTower = 16, kAtlas = 17, kArtifact = 18,
                  kCrusade = 20, kWeapon = 21, kAbyss = 22, kTeamDungeon = 23, kDomination = 25, kPet = 27,
                  kEquipUpRank = 29, kEquipUpStar = 30, kAwaken = 33;
constexpr int32_t kBuddyAdding = 2;
constexpr int32_t kMailTower = 9001;
constexpr int32_t kCateAtlas = 16;
constexpr int32_t kVarDominationActive = 801322, kVarWorldBossEnd = 805002;
constexpr int32_t kCounterEscortTickets = 15012;
constexpr int32_t kCounterTeamDungeon = 17050, kConfTeamDungeonLimit = 501950;
constexpr int32_t kQuestStatusAccepted = 2, kQuestStatusSuccess = 3, kQuestStatusRemoved = 6, kQuestStatusEnded = 7;
constexpr int32_t kFieldFightBadge = 37, kFieldFightSoul = 35, kFieldDefence = 36, kFieldWeapon = 1;
constexpr int32_t kSubclassFightSoulPart = 286;

// Without the unlock manager each feature counts as closed, so the rules guarded by this check
// cannot light a mark.
bool Open(int32_t id) {
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  return fo && fo->IsFunctionOpen(id);
}

// A script check counts only when it answers 1; a failed call or no answer is not 1.
bool LuaIsOne(const char* path) {
  lua::LuaValues ret;
  return ScriptMgr::Instance().ScriptStaticCall(path, {}, ret) && !ret.empty() && ret[0].ToInt64() == 1;
}

// An unassigned hook has nothing to tell.
template <class F, class... A>
bool Ask(const F& fn, A... a) {
  return fn && fn(a...);
}

// Null covers both a role without an equipment list and whatever GetEquipByField gives for a field
// with nothing in it, so callers test the result. The role itself must not be null.
ItemPtr Worn(MainRole* me, int32_t field) { return me->mEquipList ? me->mEquipList->GetEquipByField(field) : nullptr; }

// The mark's name and the rule that lit it, for the log.
void Lit(std::vector<std::string>& out, bool on, const char* mark, const std::string& why) {
  if (on) out.push_back(std::string(mark) + ": " + why);
}
}  // namespace marks

using namespace marks;

void UILobbyFuncNotif::Start() {
  // This call with true is paired with the one with false in OnDestroy. The two joins go through
  // mLifelong, which lets OnDestroy end both with one LeaveAll.
  if (fnListenSocial) fnListenSocial(this, true);
  mLifelong.JoinInstance<MainRoleNotifier>(this);
  mLifelong.JoinInstance<ServerVariableMgr>(this);
}

void UILobbyFuncNotif::OnDestroy() {
  // The joins made in Start double as the sign that it ran, so the social hook is not told to stop
  // listening when it was never told to begin.
  if (mLifelong.Empty()) return;  // never started
  if (fnListenSocial) fnListenSocial(this, false);
  mLifelong.LeaveAll();
}

void UILobbyFuncNotif::OnVariableUpdate(const Def::Variable& sv) {
  if (sv.idx() != 804001 && sv.idx() != 804002 && sv.idx() != 804003) return;
  // The flag hook runs before the refresh so that RefreshOtherNotif, which asks for the shop's
  // state, sees whatever the hook changed.
  if (ServerVariableMgr::RaiseShopUpdateFlag) ServerVariableMgr::RaiseShopUpdateFlag();
  RefreshOtherNotif();
}

void UILobbyFuncNotif::EnterLobby() {
  // The marks are collected first because the refreshes show and hide whatever objects the mark
  // members hold at that moment.
  _RefreshNotifyPics();
  RefreshAll();
}

void UILobbyFuncNotif::RefreshAll() {
  bInRefreshAll = true;
  RefreshBasicNotif();
  RefreshStrNotif();
  RefreshFightNotif();
  RefreshOtherNotif();
  bInRefreshAll = false;
  _LogLit();
}

// Nothing is cleared here: a mark whose button is not found keeps the object it had, for example
// one set through its registered field. The marks for chat, strong, tomorrow's reward and the
// fight summary are not assigned here at all.
void UILobbyFuncNotif::_RefreshNotifyPics() {
  UILobby* hub = Lobby::UI();
  UILobbySysEntrance* entrance = hub ? hub->mSysEntrance.Get() : nullptr;
  if (!entrance) return;
  auto take = [](Mark& m, UILobbySysBtn* b) {
    if (b) m = b->picNotif;
  };
  // The basic menu holds plain Button handles, so the mark is reached through the UILobbySysBtn on
  // the same object. A button without that component changes nothing.
  auto onButton = [&](Mark& m, widgets::Button* btn) {
    if (btn) take(m, btn->gameObject()->GetComponent<UILobbySysBtn>());
  };
  if (UILobbyExpandMenu* basic = entrance->mBasicBtns.Get()) {
    if (widgets::Sprite* dot = basic->picNotify.Get()) goNotifAnyBasic = dot->gameObject();
    onButton(goNotifFriend, basic->btnFriend.Get());
    onButton(goNotifMail, basic->btnMail.Get());
    onButton(goNotifRank, basic->btnRank.Get());
    onButton(goNotifGuild, basic->btnGuild.Get());
    onButton(goNotifPackage, basic->btnPack.Get());
  }
  // The strengthen menu's buttons; an entrance without that menu gives its own.
  UILobbyExpandMenu* str = entrance->mStrBtns.Get();
  if (str)
    if (widgets::Sprite* dot = str->picNotify.Get()) goNotifAnyStr = dot->gameObject();
  // The fallback works for each button separately: a strengthen menu that exists but lacks an id
  // still leaves the entrance to answer for it.
  auto strBtn = [&](int32_t id) {
    UILobbySysBtn* b = str ? str->GetSysBtn(id) : nullptr;
    return b ? b : entrance->GetSysBtn(id);
  };
  take(goNotifSkill, strBtn(kSkill));
  take(goNotifEquip, strBtn(kEquipStr));
  take(goNotifJewelry, strBtn(kJewelry));
  take(goNotifGem, strBtn(kGem));
  take(goNotifArtifact, strBtn(kArtifact));
  take(goNotifWeapon, strBtn(kWeapon));
  take(goNotifPet, strBtn(kPet));
  take(goNotifAwaken, strBtn(kAwaken));
  take(goNotifQuest, entrance->GetSysBtn(kQuest));
  take(goNotifGacha, entrance->GetSysBtn(kGacha));
  take(goNotifCheckIn, entrance->GetSysBtn(kCheckIn));
  take(goNotifShop, entrance->GetSysBtn(kSecretShop));
}

void UILobbyFuncNotif::RefreshBasicNotif() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  std::vector<std::string> lit;
  const ItemPtr badge = Worn(me, kFieldFightBadge);
  // The cast gives null both for an empty field and for an item of another class, and either one
  // leaves the package mark off.
  const auto* eq = dynamic_cast<const EquipItem*>(badge.get());
  const bool package = eq && PlayerItemUtils::EquipCanStrengthen(eq);
  // The reason is built before Lit looks at its flag, so the name is read only when package is
  // true; otherwise badge may be null.
  Lit(lit, package, "package", package ? badge->name() + " can be strengthened" : "");
  const bool friendReq = Open(kFriend) && Ask(fnHasFriendRequest);
  Lit(lit, friendReq, "friend", "a friend request is waiting");
  // The mail, rank and guild marks have no Open check, unlike the friend mark; their hooks alone
  // decide.
  const bool mail = Ask(fnHasMailToRead);
  Lit(lit, mail, "mail", "a mail is unread or holds items");
  const bool rank = Ask(fnMonumentHasReward);
  Lit(lit, rank, "rank", "a monument reward is waiting");
  const bool guild = Ask(fnGuildNotif);
  Lit(lit, guild, "guild", "the guild has news");
  FormKit::Show(goNotifFriend, friendReq);
  FormKit::Show(goNotifPackage, package);
  FormKit::Show(goNotifMail, mail);
  FormKit::Show(goNotifRank, rank);
  FormKit::Show(goNotifGuild, guild);
  // The basic menu's summary follows the package alone.
  FormKit::Show(goNotifAnyBasic, package);
  lstLitBasic = std::move(lit);
  if (!bInRefreshAll) _LogLit();
}

// Works out eight marks and shows them together at the end. Within a mark the rules are tried in
// order and the first that fits supplies the reason, so the log carries at most one reason for
// each mark. Here why and weaponWhy serve as both text and flag: an empty string means that no
// rule has fitted, so a new rule must set some text.
void UILobbyFuncNotif::RefreshStrNotif() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  std::vector<std::string> lit;

  // The first body piece that counts decides.
  bool equip = false;
  const bool openStr = Open(kEquipStr), openRank = Open(kEquipUpRank), openStar = Open(kEquipUpStar);
  for (int32_t field : ItemDef::arBodyEquipFields) {
    const ItemPtr worn = Worn(me, field);
    auto* eq = dynamic_cast<EquipItem*>(worn.get());
    if (!eq) continue;
    // This runs ahead of the checks below so that they judge the piece in the state it leaves
    // behind, and it needs the piece to be non-const.
    PlayerItemUtils::AutoSetEquipSubItem(eq, me);
    std::string why;
    // The order sets which reason is logged: a piece that can be both promoted and strengthened is
    // reported as one that can be promoted.
    if (openStr && PlayerItemUtils::EquipCanPromote(eq, true)) why = worn->name() + " can be promoted";
    else if (openStr && PlayerItemUtils::EquipCanStrengthen(eq)) why = worn->name() + " can be strengthened";
    else if (openRank && PlayerItemUtils::EquipCanUpQuality(eq)) why = worn->name() + " can rise in quality";
    else if (openStar && PlayerItemUtils::EquipCanUpStar(eq)) why = worn->name() + " can rise in star";
    if (why.empty()) continue;
    equip = true;
    Lit(lit, true, "equip", why);
    break;
  }

  bool jewelry = false;
  if (Open(kJewelry)) {
    // Wearing or washing is asked first, and combining parts is asked only when that answers no.
    if (PlayerItemUtils::HaveJewerlyCanEquipOrWash()) jewelry = true, Lit(lit, true, "jewelry", "a jewel can be worn or washed");
    else if (PlayerItemUtils::HaveJewerlyPartCanCombine()) jewelry = true, Lit(lit, true, "jewelry", "jewel parts can combine");
  }

  bool artifact = false;
  if (Open(kArtifact)) {
    std::string why;
    // Only the front entry gets its own promotion test, early in the chain; the promotion check
    // across all artifacts comes last. An empty list or a null front entry simply falls through to
    // the next rule.
    const std::vector<ItemPtr> owned = PlayerItemUtils::GetActiveArtifact();
    if (PlayerItemUtils::CanEquipArtifactSkill()) why = "an artifact skill can be armed";
    else if (!owned.empty() && owned.front() && PlayerItemUtils::ArtifactCanPromote(owned.front()->src))
      why = owned.front()->name() + " can be promoted";
    else if (PlayerItemUtils::CanUnlockArtifact()) why = "an artifact can be unlocked";
    else if (PlayerItemUtils::CanAllArtifactLevelUp()) why = "an artifact can level up";
    else if (PlayerItemUtils::HaveAndCanEquipRunesFromAllArtifact()) why = "a rune can be set";
    else if (PlayerItemUtils::HaveAndCanCombineRunesFromAllArtifact()) why = "runes can combine";
    else if (PlayerItemUtils::CheckAllArtifactCanPromote()) why = "an artifact can be promoted";
    artifact = !why.empty();
    Lit(lit, artifact, "artifact", why);
  }

  bool gem = false;
  if (Open(kGem)) {
    // Equipment fields come before the bag, and the bag is searched only when no field qualifies.
    // A field that qualifies with nothing worn in it is logged by its number instead of a name.
    for (int32_t field : ItemDef::arGemEquipFields)
      if (PlayerItemUtils::EquipGemCanOper(field)) {
        const ItemPtr worn = Worn(me, field);
        gem = true;
        Lit(lit, true, "gem", "a socket of " + (worn ? worn->name() : "field " + std::to_string(field)) +
                                  " can be opened, filled or bettered");
        break;
      }
    if (!gem)
      if (const ItemPackage* bag = ItemPackage::Cur())
        for (const ItemPtr& g : bag->GetGemListForPackage())
          if (PlayerItemUtils::CheckGemItemCanCombine(g.get())) {
            gem = true;
            Lit(lit, true, "gem", g->name() + " can combine");
            break;
          }
  }

  std::string weaponWhy;
  // Looked up outside the Open check because the awakening rules further down use the weapon even
  // when the weapon feature is closed.
  const ItemPtr wornWeapon = Worn(me, kFieldWeapon);
  const auto* weapon = dynamic_cast<const WeaponItem*>(wornWeapon.get());
  if (Open(kWeapon)) {
    std::shared_ptr<WeaponItem> rec;
    PlayerItemUtils::GetAWeaponRecommand(rec);
    // A recommended weapon outranks refining the worn one, and the bag is searched for combinable
    // parts only when neither applies.
    if (rec) weaponWhy = rec->name() + " is a better weapon";
    else if (weapon && PlayerItemUtils::WeaponCanRefine(weapon)) weaponWhy = wornWeapon->name() + " can be refined";
    else if (const ItemPackage* bag = ItemPackage::Cur())
      for (const ItemPtr& it : bag->lstItem) {
        if (!it || !it->pro || it->pro->subclass() != kSubclassFightSoulPart) continue;
        const auto* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(it->src.idx());
        // Each stack is judged alone: with num_a = 5 a stack of 5 lights the mark, while two
        // separate stacks of 3 do not.
        if (rule && it->src.stack() >= rule->num_a()) {
          weaponWhy = it->name() + " can combine";
          break;
        }
      }
  }
  // Awakening lights the weapon mark whether or not the weapon feature is open.
  if (weaponWhy.empty()) {
    // Reached only when no rule above gave a reason, so an earlier reason is not overwritten. The
    // weapon is tried first, then the defence field, then the fight soul field.
    if (weapon && PlayerItemUtils::WeaponCanAwaken(weapon)) weaponWhy = wornWeapon->name() + " can be awakened";
    else if (const ItemPtr d = Worn(me, kFieldDefence); d && PlayerItemUtils::ItemDefenceCanAwaken(d.get()))
      weaponWhy = d->name() + " can be awakened";
    else if (const ItemPtr s = Worn(me, kFieldFightSoul); s && PlayerItemUtils::ItemFightSoulCanAwaken(s.get()))
      weaponWhy = s->name() + " can be awakened";
  }
  const bool weaponOn = !weaponWhy.empty();
  Lit(lit, weaponOn, "weapon", weaponWhy);

  bool pet = false;
  if (Open(kPet)) {
    // Both answers are fetched before they are joined, so the script check runs even when a pet is
    // already recommended. If both say yes, the recommendation is the reason logged.
    const bool rec = PlayerItemUtils::GetPetRecommand();
    const bool script = LuaIsOne("PetMgr.CheckNotif");
    pet = rec || script;
    Lit(lit, pet, "pet", rec ? "a better pet is in the bag" : "the pet script asks");
  }

  // The script is not called while the feature is closed, because && stops at the first false.
  const bool awaken = Open(kAwaken) && LuaIsOne("AwakenMgr.CheckNotif");
  Lit(lit, awaken, "awaken", "the awaken script asks");

  bool skill = false;
  if (Open(kSkill)) {
    std::string why;
    // The skill list is walked only when there is no combo skill to slot, no skill to activate and
    // none to raise in star.
    if (const auto combo = PlayerItemUtils::HasComboSkillToEquip()) why = combo->name() + " can be slotted";
    else if (!PlayerItemUtils::GetSkillIdxReadyToActivate().empty()) why = "a skill can be activated";
    else if (!PlayerItemUtils::GetSkillsReadyToUpstar().empty()) why = "a skill can rise in star";
    else if (me->mSkills)
      for (const auto& sk : me->mSkills->lstSkills) {
        // Entries without pro must be passed over before the subclass is read. Skills whose field
        // is 0 are left out too, and of the rest only subclasses 131 to 133 can light the mark.
        if (!sk || !sk->pro || sk->src.field() == 0) continue;
        const int32_t sub = sk->pro->subclass();
        if (sub >= 131 && sub <= 133 && PlayerItemUtils::SkillCanLvlUp(sk.get())) {
          why = sk->name() + " can level up";
          break;
        }
      }
    skill = !why.empty();
    Lit(lit, skill, "skill", why);
  }

  // A closed feature leaves its flag false, so its mark is hidden here and does not linger from an
  // earlier refresh.
  FormKit::Show(goNotifEquip, equip);
  FormKit::Show(goNotifJewelry, jewelry);
  FormKit::Show(goNotifGem, gem);
  FormKit::Show(goNotifWeapon, weaponOn);
  FormKit::Show(goNotifPet, pet);
  FormKit::Show(goNotifAwaken, awaken);
  FormKit::Show(goNotifArtifact, artifact);
  FormKit::Show(goNotifSkill, skill);
  // The summary is the OR of the eight flags shown above; a mark added to this group has to be
  // added here as well or the menu's dot will miss it.
  FormKit::Show(goNotifAnyStr, skill || equip || jewelry || gem || weaponOn || artifact || pet || awaken);
  lstLitStr = std::move(lit);
  if (!bInRefreshAll) _LogLit();
}

// True when an attempt is left under the configured limit, or failing that when one of three
// chained quests is in the accepted state.
bool UILobbyFuncNotif::TeamDungeonHasNotif() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return false;
  const int32_t limit = CounterConf::Instance().GetCounterValue(kConfTeamDungeonLimit, 0);
  const Def::Counter* used = me->GetCounter(kCounterTeamDungeon);
  // With no counter on the role the limit alone decides: any nonzero value gives true, and 0 gives
  // false without a look at the quests.
  if (!used) return limit != 0;
  // With a limit of 3, a count of 2 leaves 1 and answers true; a count of 3 leaves 0 and the
  // quests decide.
  if (limit - used->num() >= 1) return true;
  // Without the hook the status is 0, which equals none of the states tested below, so the quests
  // then give false.
  auto status = [](int32_t idx) { return fnQuestStatus ? fnQuestStatus(idx) : 0; };
  auto over = [&](int32_t idx) {
    const int32_t st = status(idx);
    return st == kQuestStatusRemoved || st == kQuestStatusEnded;
  };
  // A later quest counts only once the one before it is removed or ended: 20018 accepted while
  // 20017 stands at status 3 gives false.
  return status(20017) == kQuestStatusAccepted || (over(20017) && status(20018) == kQuestStatusAccepted) ||
         (over(20018) && status(20019) == kQuestStatusAccepted);
}

// Many activities share one mark here. The first rule that fits ends the chain, so the list holds
// at most one entry and the later checks are not run. The order therefore affects the logged
// reason and the calls made, not whether the mark lights.
void UILobbyFuncNotif::RefreshFightNotif() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  std::vector<std::string> lit;
  // The bag may be null; the abyss rule then rests on its hook alone.
  const ItemPackage* bag = ItemPackage::Cur();
  const ServerVariableMgr& vars = ServerVariableMgr::Instance();
  // The last two rules, for the world boss and the escort, have no Open check. The escort rule
  // fits when fnIsTransported says yes, or when no transport is running and the role's counter is
  // below the configured value: with 3 configured, a count of 2 fits and a count of 3 does not.
  if (Open(kDailyTask) && LuaIsOne("DailyTaskMgr.CheckNotify")) lit.emplace_back("fight: daily tasks are waiting");
  else if (Open(kTower) && (Ask(fnHasRewardMail, kMailTower) || Ask(fnTowerCanReset)))
    lit.emplace_back("fight: the tower has a reward or a reset");
  else if (Open(kAtlas) && !PlayerItemUtils::GetUnlockAtlas().empty() &&
           SceneConfUtils::GetSceneTicketStatusByCate(kCateAtlas).nRemainTicket > 0)
    lit.emplace_back("fight: an atlas dungeon has tickets");
  else if (Open(kAbyss) && ((bag && bag->GetItemNum(ItemDef::ABYSS_TICKET) >= 5) || Ask(fnSecretCaveOpen)))
    lit.emplace_back("fight: the abyss has tickets");
  else if (Open(kCrusade) && Ask(fnCrusadeNotif))
    lit.emplace_back("fight: the crusade can go on");
  else if (Open(kTeamDungeon) && TeamDungeonHasNotif())
    lit.emplace_back("fight: team dungeons are waiting");
  else if (Open(kDomination) && vars.GetVal(kVarDominationActive, 0) == 1)
    lit.emplace_back("fight: the domination runs");
  else if (vars.IsTimeStillAhead(kVarWorldBossEnd))
    lit.emplace_back("fight: the world boss is up");
  else if (Ask(fnIsTransported) ||
           (!Ask(fnIsTransporting) &&
            me->GetCounterNum(kCounterEscortTickets, 0) < CounterConf::Instance().GetCounterValue(kCounterEscortTickets, 0)))
    lit.emplace_back("fight: an escort can run");
  FormKit::Show(goNotifAnyFight, !lit.empty());
  lstLitFight = std::move(lit);
  if (!bInRefreshAll) _LogLit();
}

void UILobbyFuncNotif::RefreshOtherNotif() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  std::vector<std::string> lit;
  bool quest = false;
  // Types 1 to 3 are asked whatever is unlocked; types 12 and 21 are added only if those gave
  // nothing and the daily quest feature is open. Once quest is true the hook is not called again.
  for (int32_t type : {1, 2, 3}) quest = quest || Ask(fnHasQuestOfTypeStatus, type, kQuestStatusSuccess);
  if (!quest && Open(kDailyQuest))
    for (int32_t type : {12, 21}) quest = quest || Ask(fnHasQuestOfTypeStatus, type, kQuestStatusSuccess);
  Lit(lit, quest, "quest", "a quest reward is waiting");
  // The three script checks in this group run without an Open check, so the scripts alone decide
  // these marks.
  const bool gacha = LuaIsOne("GachaMgr.CheckNotify");
  Lit(lit, gacha, "gacha", "the gacha script asks");
  const bool checkin = LuaIsOne("CheckInMgr.CheckNotify");
  Lit(lit, checkin, "checkin", "the check-in script asks");
  const bool tomorrow = LuaIsOne("UITomorrowReward.CheckNotify");
  Lit(lit, tomorrow, "tomorrow", "the tomorrow-reward script asks");
  // A missing hook gives 0, which is treated as no target; without the test for 0 any combat of 0
  // or more would light the mark. With a target of 1000, a combat of 1000 lights it and 999 does
  // not.
  const int32_t next = fnNextTitleQuestCombat ? fnNextTitleQuestCombat() : 0;
  const bool strong = next != 0 && me->mRoleInfo.combat() >= next;
  Lit(lit, strong, "stronger", "the next title's combat is reached");
  const bool shop = Ask(fnShopUpdateFlag);
  Lit(lit, shop, "shop", "the shop has new goods");
  FormKit::Show(goNotifQuest, quest);
  FormKit::Show(goNotifGacha, gacha);
  FormKit::Show(goNotifCheckIn, checkin);
  FormKit::Show(goTRewardNotif, tomorrow);
  FormKit::Show(goNotifStrong, strong);
  FormKit::Show(goNotifShop, shop);
  lstLitOther = std::move(lit);
  if (!bInRefreshAll) _LogLit();
}

void UILobbyFuncNotif::RefreshChat() {
  // Chat is not part of RefreshAll and needs no main role. The answer is kept in a member because
  // _LogLit rebuilds the chat line each time another group logs.
  bChatLit = Ask(fnHasNewChat);
  FormKit::Show(goNotifChat, bChatLit);
  _LogLit();
}

// The screen of a headless run: which marks of each group are lit and why, once per change.
void UILobbyFuncNotif::_LogLit() {
  // The list is a named local because groups stores its address and reads it in the loop below.
  const std::vector<std::string> chat = bChatLit ? std::vector<std::string>{"chat: a new line"} : std::vector<std::string>{};
  // The order here has to match kGroupNames, and arLastLogged is indexed by the same position, so
  // a new group needs an entry in all three.
  const std::vector<std::string>* groups[] = {&lstLitBasic, &lstLitStr, &lstLitFight, &lstLitOther, &chat};
  static constexpr const char* kGroupNames[] = {"basic", "strengthen", "fight", "other", "chat"};
  for (size_t g = 0; g < std::size(groups); ++g) {
    std::string line;
    // Reasons are joined with a semicolon, as in "friend: a friend request is waiting; guild: the
    // guild has news".
    for (const std::string& s : *groups[g]) line += (line.empty() ? "" : "; ") + s;
    // An unlit group gives an empty line, so the unlit message appears only when the stored line
    // was not empty, that is, after the group had been logged as lit.
    if (line == arLastLogged[g]) continue;
    LogMgr::Log(LogMgr::LOG_SYSTEM, line.empty() ? std::string("Hub marks unlit: the ") + kGroupNames[g] + " marks"
                                                 : "Hub marks lit: " + line);
    // The move comes last because the log call above still reads the line.
    arLastLogged[g] = std::move(line);
  }
}

void UILobbyFuncNotif::RegisterFields(engine::ComponentTypeBuilder<UILobbyFuncNotif>& b) {
  // Objects set through these fields are starting values: _RefreshNotifyPics replaces those for
  // which it finds a button or a menu dot.
  b.Field("goNotifAnyBasic", &UILobbyFuncNotif::goNotifAnyBasic)
      .Field("goNotifFriend", &UILobbyFuncNotif::goNotifFriend)
      .Field("goNotifMail", &UILobbyFuncNotif::goNotifMail)
      .Field("goNotifRank", &UILobbyFuncNotif::goNotifRank)
      .Field("goNotifGuild", &UILobbyFuncNotif::goNotifGuild)
      .Field("goNotifPackage", &UILobbyFuncNotif::goNotifPackage)
      .Field("goNotifAnyStr", &UILobbyFuncNotif::goNotifAnyStr)
      .Field("goNotifSkill", &UILobbyFuncNotif::goNotifSkill)
      .Field("goNotifEquip", &UILobbyFuncNotif::goNotifEquip)
      .Field("goNotifJewelry", &UILobbyFuncNotif::goNotifJewelry)
      .Field("goNotifGem", &UILobbyFuncNotif::goNotifGem)
      .Field("goNotifArtifact", &UILobbyFuncNotif::goNotifArtifact)
      .Field("goNotifWeapon", &UILobbyFuncNotif::goNotifWeapon)
      .Field("goNotifPet", &UILobbyFuncNotif::goNotifPet)
      .Field("goNotifAwaken", &UILobbyFuncNotif::goNotifAwaken)
      .Field("goNotifQuest", &UILobbyFuncNotif::goNotifQuest)
      .Field("goNotifGacha", &UILobbyFuncNotif::goNotifGacha)
      .Field("goNotifCheckIn", &UILobbyFuncNotif::goNotifCheckIn)
      .Field("goNotifShop", &UILobbyFuncNotif::goNotifShop)
      .Field("goNotifStrong", &UILobbyFuncNotif::goNotifStrong)
      .Field("goNotifChat", &UILobbyFuncNotif::goNotifChat)
      .Field("goTRewardNotif", &UILobbyFuncNotif::goTRewardNotif)
      .Field("goNotifAnyFight", &UILobbyFuncNotif::goNotifAnyFight);
}
