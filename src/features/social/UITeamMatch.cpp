/*
 * Runs the team room form from the moment it is shown until it is left. _OnShow picks the mode
 * from the stage row, binds the member slots and joins the manager notifications. From then on
 * OnTeamUpdate copies the first team it is given into tm and redraws slots, buttons, daily line,
 * rewards and combat sum from that copy. Buttons mostly just send requests, so a kick or an
 * invitation changes the slots only when a later team update arrives. Slots hold the ids of the
 * member they show, and those ids drive kicking, befriending and the speech bubbles.
 */
#include "features/social/UITeamMatch.h"

#include <algorithm>
#include <pugixml.hpp>

#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/OperTeam.pb.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "combat/UstateConfig.h"
#include "core/DelayToInvoke.h"
#include "core/FunctionParamSet.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/ConfigMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/ChatText.h"
#include "features/social/FriendManager.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIMessageBox.h"

using ScriptInterface::MainRoleScriptInterface;

namespace {
constexpr int32_t TmkTeamLeave = 104003, TmkTeamKick = 104006;
// Status 2 marks the quest step in progress, while 6 and 7 both count as finished with in TmGone.
constexpr int32_t TmkQuestAccepted = 2, TmkQuestRemoved = 6, TmkQuestEnded = 7;
constexpr float TmkBubbleSeconds = 2.7f;
constexpr int32_t TmkFriendListAge = 9;

// The role stays 0 when leaving, because only a kick names another member. Without a network
// manager the request is dropped silently.
void TmSendOperTeam(int32_t oper, int64_t team, int64_t role = 0) {
  Msg::OperTeam::Req req;
  req.set_oper(oper);
  req.set_role(role);
  req.mutable_team()->set_id(team);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperTeam.Req", req);
}

// Without a value for enabled, only visibility changes and the button keeps its earlier enabled
// state. An empty handle is ignored.
void TmSetButton(const engine::Handle<widgets::Button>& h, bool shown, std::optional<bool> enabled = std::nullopt) {
  widgets::Button* b = h.Get();
  if (!b) return;
  b->gameObject()->SetActive(shown);
  if (enabled) b->SetIsEnabled(*enabled);
}

// Gives -1 both without a quest manager and without the quest, a value that matches none of the
// status constants above.
int32_t TmQuestStatus(int32_t idx) {
  RoleQuestMgr* qm = RoleQuestMgr::Cur();
  const RoleQuest* q = qm ? qm->FindByIndex(idx) : nullptr;
  return q ? q->src.status() : -1;
}

// A quest that cannot be found does not count as gone, so a missing quest never moves the chain in
// _ShowDaily forward.
bool TmGone(int32_t idx) {
  const int32_t s = TmQuestStatus(idx);
  return s == TmkQuestEnded || s == TmkQuestRemoved;
}
}  // namespace

// ---- stage tips ----

std::vector<std::string> UITeamUtils::ParseTips(const std::string& xml, int32_t sceneID) {
  // Tips keep their document order, and several groups with the same SceneId are joined into one
  // list. Text that does not parse is logged and gives an empty list.
  std::vector<std::string> out;
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) {
    LogMgr::LogWarning(LogMgr::LOG_UI, "TeamPveTips is no XML");
    return out;
  }
  for (pugi::xpath_node g : doc.select_nodes("//Group")) {
    // A group without a readable SceneId reads as -1 and so matches no ordinary stage.
    if (g.node().attribute("SceneId").as_int(-1) != sceneID) continue;
    for (pugi::xml_node tip : g.node().children("Tip")) out.emplace_back(tip.attribute("Text").as_string());
  }
  return out;
}

std::optional<std::vector<std::string>> UITeamUtils::getTeamConfig(int32_t sceneID) {
  const std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("TeamPveTips");
  if (!text) return std::nullopt;
  return ParseTips(*text, sceneID);
}

// ---- one slot ----

void UITeamMatchRole::RegisterFields(engine::ComponentTypeBuilder<UITeamMatchRole>& b) {
  // mOwner and the ids are not bound here: _OnShow sets the owner and ShowPlayId sets the ids.
  b.Field("p3d", &UITeamMatchRole::p3d)
      .Field("btnSelect", &UITeamMatchRole::btnSelect)
      .Field("txtName", &UITeamMatchRole::txtName)
      .Field("txtCombat", &UITeamMatchRole::txtCombat)
      .Field("combatIcon", &UITeamMatchRole::combatIcon)
      .Field("attackTxt", &UITeamMatchRole::attackTxt)
      .Field("invited", &UITeamMatchRole::invited)
      .Field("kickButton", &UITeamMatchRole::kickButton)
      .Field("addFriendButton", &UITeamMatchRole::addFriendButton)
      .Field("speakPanel", &UITeamMatchRole::speakPanel)
      .Field("speakTxt", &UITeamMatchRole::speakTxt);
}

// The level comes first in the pattern although the name is the first parameter: level 30 and name
// Ann give "Lv 30  Ann".
void UITeamMatchRole::_Texts(const std::string& n, int32_t lvl, int32_t combat) {
  if (widgets::Label* l = txtName.Get()) l->SetText(TextFormat::Format("Lv {0}  {1}", lvl, n));
  if (widgets::Label* l = txtCombat.Get()) l->SetText(std::to_string(combat));
}

// Draws from the local main role instead of the team's card. Without a main role only the select
// button changes and the old texts stay. The ids are untouched, so the caller sets them with
// ShowPlayId.
void UITeamMatchRole::ShowSelf() {
  MainRole* me = PlayerManager::CurMainRole();
  if (UIPlayer3D* v = p3d.Get(); v && me) v->ShowPlayerDirect(me, false, true);
  FormKit::Show(btnSelect, false);
  if (me) _Texts(me->mRoleInfo.name(), me->mRoleInfo.lvl(), me->mRoleInfo.combat());
}

void UITeamMatchRole::ShowRole(const Def::Role& role) {
  if (UIPlayer3D* v = p3d.Get()) v->ShowPlayer(&role);
  FormKit::Show(btnSelect, false);
  _Texts(role.name(), role.lvl(), role.combat());
}

// A card has no model data here, so the previous occupant's model is released rather than left
// standing above the new name.
void UITeamMatchRole::ShowRoleTip(const Def::RoleTip& card) {
  if (UIPlayer3D* v = p3d.Get()) v->ReleasePlayer();
  FormKit::Show(btnSelect, false);
  _Texts(card.name(), card.lvl(), card.combat());
}

void UITeamMatchRole::ShowNoRole() {
  if (UIPlayer3D* v = p3d.Get()) v->ReleasePlayer();
  FormKit::Show(btnSelect, true);
  if (widgets::Label* l = txtName.Get()) l->SetText("");
  if (widgets::Label* l = txtCombat.Get()) l->SetText("");
}

// Id 0 marks an empty slot: addFriendHandler refuses it and OnChatUpdate skips it.
void UITeamMatchRole::ShowPlayId(int64_t id, int64_t team, std::string n) {
  playId = id;
  teamId = team;
  name = std::move(n);
}

void UITeamMatchRole::kickHandler() {
  if (UITeamMatch* o = mOwner.Get()) o->Kick(*this);
}

void UITeamMatchRole::addFriendHandler() {
  if (FriendManager* fm = FriendManager::Cur(); fm && playId > 0) fm->ReqAddNewFriend(playId, name);
}

bool UITeamMatchRole::ReceiveMessage(std::string_view msg, const widgets::MessageArg&) {
  // The slot passes the invite button on to the form, as inviting does not depend on which slot
  // was pressed. False tells the sender that the name was not handled here.
  if (msg == "kickHandler") kickHandler();
  else if (msg == "addFriendHandler") addFriendHandler();
  else if (msg == "OnBtnInviteFr") {
    if (UITeamMatch* o = mOwner.Get()) o->OnBtnInviteFr();
  } else return false;
  return true;
}

// ---- the form ----

void UITeamMatch::RegisterFields(engine::ComponentTypeBuilder<UITeamMatch>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstRoles", &UITeamMatch::uilstRoles)
      .Field("mMiniSc", &UITeamMatch::mMiniSc)
      .Field("quickInvite", &UITeamMatch::quickInvite)
      .Field("autoMatch", &UITeamMatch::autoMatch)
      .Field("btnRule", &UITeamMatch::btnRule)
      .Field("cdChat", &UITeamMatch::cdChat)
      .Field("endTime", &UITeamMatch::endTime)
      .Field("customText", &UITeamMatch::customText)
      .Field("curCombatText", &UITeamMatch::curCombatText)
      .Field("recommendCombatText", &UITeamMatch::recommendCombatText)
      .Field("todaySurplusTime", &UITeamMatch::todaySurplusTime)
      .Field("customTitle", &UITeamMatch::customTitle)
      .Field("historyTime", &UITeamMatch::historyTime)
      .Field("spTitle", &UITeamMatch::spTitle)
      .Field("cdStartImage", &UITeamMatch::cdStartImage)
      .Field("cdWaitImage", &UITeamMatch::cdWaitImage)
      .Field("cdStaImage", &UITeamMatch::cdStaImage)
      .Field("uilstRewards", &UITeamMatch::uilstRewards)
      .Field("pltodaySurplusTime", &UITeamMatch::pltodaySurplusTime)
      .Field("PlTeamFighting", &UITeamMatch::PlTeamFighting)
      .Field("PlBreakThroughTime", &UITeamMatch::PlBreakThroughTime)
      .Field("plRule", &UITeamMatch::plRule)
      .Field("mSelFriend", &UITeamMatch::mSelFriend)
      .Field("mChatSmallNotif", &UITeamMatch::mChatSmallNotif)
      .Field("antPanel", &UITeamMatch::antPanel);
}

// Collects the active list items in list order, which is also the member order used when drawing.
// The raw pointers are fetched again for each use and not stored, since the list may be duplicated
// anew.
std::vector<UITeamMatchRole*> UITeamMatch::_Slots() const {
  std::vector<UITeamMatchRole*> out;
  if (UIList* l = uilstRoles.Get())
    for (int i = 0; i < l->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UITeamMatchRole*>(l->At(i))) out.push_back(r);
  return out;
}

void UITeamMatch::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  // Points to the form shown last. _OnHide clears it only if it still points to the same form, so
  // a late hide cannot wipe a newer one.
  _instance = this;
  // Joined before the rank request further down is sent, so that OnRankUpdate can receive the
  // answer.
  mShown.JoinInstance<RankListMgr>(this);
  // Both are reset because the form can be shown again. Without a scene parameter the limit stays
  // 0, which turns no friend of level 0 or higher away.
  nSceneIdx = 0;
  limitRank = 0;
  if (fps)
    if (const auto* row = fps->GetObject<const Config::SceneBase::Item>("scene")) {
      sconf = *row;
      nSceneIdx = row->cate();
      limitRank = row->rolelv_limit();
      customName = row->name();
    }
  // The break-through boss shows an end countdown and the best record, which has to be requested.
  // Other categories show the daily entry line and the rule button instead.
  if (nSceneIdx == Def::SCENE_PVE_BOSS_BREAKTHROUGH) {
    _curTeamType = teamType::breakThrough;
    FormKit::Show(PlTeamFighting, false);
    FormKit::Show(PlBreakThroughTime, true);
    const int32_t left = SysTimerConf::Instance().GetTimeBeforeBreakThroughEnd();
    // The countdown is only set while time remains, so a zero or negative rest is never handed to
    // it.
    if (UICountDown* cd = endTime.Get(); cd && left > 0) cd->SetCountDownSecond(left);
    FormKit::Show(pltodaySurplusTime, false);
    TmSetButton(btnRule, false);
    Msg::GetRanks::Req req;
    req.set_type(RANK_TOP_PVE_BOSS_PASS);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetRanks.Req", req);
  } else {
    _curTeamType = teamType::team;
    FormKit::Show(pltodaySurplusTime, true);
    TmSetButton(btnRule, true);
    FormKit::Show(PlTeamFighting, true);
    FormKit::Show(PlBreakThroughTime, false);
  }
  if (UIList* l = uilstRoles.Get()) {
    // The items must exist before _Slots walks the active ones. Owners and model views are then
    // bound before _ShowTeamRoles draws into them; slot 0 looks for "RoleRoot0", slot 2 for
    // "RoleRoot2".
    l->Duplicate(kSlots);
    int i = 0;
    for (UITeamMatchRole* s : _Slots()) {
      s->mOwner = this;
      // The mini scene's stand points carry the slots' models.
      if (engine::GameObject* sc = mMiniSc.Get())
        if (engine::Transform* root = sc->transform()->Find("RoleRoot" + std::to_string(i)))
          if (auto* v = root->gameObject()->GetComponent<UIPlayer3D>()) s->p3d = v;
      ++i;
    }
  }
  if (UITeamSelFriend* p = mSelFriend.Get()) p->gameObject()->SetActive(false);
  _ShowTeamRoles();
  mShown.JoinInstance<TeamMgr>(this);
  mShown.JoinInstance<ChatMgr>(this);
  if (UICountDown* cd = cdChat.Get()) {
    // Sets the full 20 seconds and stops at once, so the counter stands ready until OnBtnMatch
    // starts it.
    cd->SetCountDownSecond(kAdvertSeconds);
    cd->stopTime();
  }
  // Both buttons start visible but disabled, because who is master is only decided in
  // OnTeamUpdate.
  TmSetButton(quickInvite, true, false);
  TmSetButton(autoMatch, true, false);
  _ShowDaily(false);
  _ShowStage();
  _SetFills(0);
  StartCoroutine(_crRebuild());
  teamChatTime = 0;
  cutdowning = false;
  teamChatContent = sconf ? UITeamUtils::getTeamConfig(sconf->idx()) : std::nullopt;
  LogMgr::Log(LogMgr::LOG_UI, "team room: shown for " + customName);
}

// Half a second after showing, the panel is rebuilt once. Closing the room earlier cancels this
// through StopAllCoroutines.
engine::Routine UITeamMatch::_crRebuild() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UITeamMatch::_OnHide() {
  if (_instance.Get() == this) _instance = nullptr;
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// The object stays active for the fade time, and the status turns to hide only after it has been
// switched off.
engine::Routine UITeamMatch::crHide() {
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

void UITeamMatch::_ShowStage() {
  if (!sconf) return;
  FormKit::SetText(customText, sconf->brief());
  FormKit::SetText(recommendCombatText, std::to_string(SceneConfUtils::GetRecommendCombat(*sconf)));
  FormKit::SetText(customTitle, sconf->name());
  if (widgets::Sprite* s = spTitle.Get())
    s->SetSpriteName(_curTeamType == teamType::breakThrough ? "BattlePVEModes/TeamBossTitle" : "BattlePVEModes/teampvetitle");
}

// Takes the constant of the state's last logic entry as a fraction, so 0.25 reads as 25 percent.
// An unknown state or one without entries gives empty text, leaving the label with its caption
// alone.
std::string UITeamMatch::_AttackBonus(int32_t ustate) {
  UstateConfigPtr u = UstateConfigMgr::Instance().Find(ustate);
  if (!u || u->arLogic.empty()) return "";
  return TextFormat::Format("{0}", u->arLogic.back().fValueConst * 100) + "%";
}

// Redraws every slot from tm, or from the local role when there is no team yet. It also runs when
// role details arrive, so it must stay repeatable.
void UITeamMatch::_ShowTeamRoles() {
  std::vector<UITeamMatchRole*> slots = _Slots();
  if (!tm) {
    for (size_t i = 0; i < slots.size(); ++i) {
      UITeamMatchRole* s = slots[i];
      // Without a team the player stands in the middle slot, and only the first slot offers the
      // invitation.
      if (i == 1) {
        s->ShowSelf();
        FormKit::Show(s->combatIcon, true);
        FormKit::Show(s->invited, false);
        FormKit::Show(s->attackTxt ? s->attackTxt->gameObject() : nullptr, false);
      } else {
        s->ShowNoRole();
        TmSetButton(s->kickButton, false);
        TmSetButton(s->addFriendButton, false);
        FormKit::Show(s->invited, i == 0);
      }
    }
    return;
  }
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  const bool master = tm->has_master() && tm->master().id() == self;
  const int n = tm->member_size();
  for (size_t i = 0; i < slots.size(); ++i) {
    UITeamMatchRole* s = slots[i];
    // Bubble and kick button are hidden first in every slot, and only the branch for another
    // member can bring the kick button back.
    FormKit::Show(s->speakPanel, false);
    TmSetButton(s->kickButton, false);
    if (static_cast<int>(i) < n) {
      const Def::RoleTip& m = tm->member(static_cast<int>(i));
      // The ids go in before drawing, for empty slots as well, so the handlers and the chat match
      // never use the previous occupant.
      s->ShowPlayId(m.id(), tm->id(), m.name());
      if (m.id() == self) {
        s->ShowSelf();
        FormKit::Show(s->invited, false);
        TmSetButton(s->addFriendButton, false);
      } else {
        // The full record brings a model; without one the card supplies name, level and combat.
        // OnRoleDataOK calls this method again, so a record that came later replaces the card.
        if (const Def::Role* rec = TeamMgr::Instance().GetRoleDetail(m.id())) s->ShowRole(*rec);
        else s->ShowRoleTip(m);
        FormKit::Show(s->invited, false);
        TmSetButton(s->addFriendButton, true);
        TmSetButton(s->kickButton, master);
      }
      FormKit::Show(s->combatIcon, true);
      // Overwrites the number that the Show call has just written, so the slot follows the team's
      // card.
      if (widgets::Label* l = s->txtCombat.Get()) l->SetText(std::to_string(m.combat()));
      if (widgets::Label* l = s->attackTxt.Get()) {
        // The attack bonus needs company: one member hides it, two use state 2803, and three or
        // more use state 2804.
        l->gameObject()->SetActive(n >= 2);
        if (n > 2) l->SetText(GameLang::GetText(1031) + _AttackBonus(2804));
        else if (n == 2) l->SetText(GameLang::GetText(1032) + _AttackBonus(2803));
      }
    } else {
      s->ShowPlayId(0, 0, "");
      s->ShowNoRole();
      FormKit::Show(s->invited, true);
      TmSetButton(s->addFriendButton, false);
      FormKit::Show(s->combatIcon, false);
      if (widgets::Label* l = s->attackTxt.Get()) l->gameObject()->SetActive(false);
    }
  }
}

// Gives 0 without a team or a known stage. Callers test whether the member count reaches this
// value, so 0 sets no minimum.
int32_t UITeamMatch::_RoleMax() const {
  if (!tm) return 0;
  const auto* attr = SceneConfMgr::Instance().GetSceneAttrByIdx(tm->ssid());
  return attr ? attr->role_max() : 0;
}

// A tie counts as too weak: with 5000 recommended, a sum of 5000 is red and 5001 is green.
std::string UITeamMatch::CombatText(int32_t sum, int32_t recommended) {
  return TextFormat::Format(recommended < sum ? "[11EE3D]{0}" : "[FF0000]{0}", sum);
}

void UITeamMatch::OnTeamUpdate(const std::vector<Def::Team>* lst, int32_t /*oper*/) {
  // No list or an empty one means the team is gone. The room then only hides and sends no leave
  // request, unlike OnClose.
  if (!lst || lst->empty()) {
    curCombat = 0;
    StopAllCoroutines();
    if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
    else DoHideUI(false);
    return;
  }
  tm = lst->front();
  _ShowTeamRoles();
  nSceneIdx = tm->type();
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  // A team without a master field is treated like someone else's team, so both master buttons
  // disappear.
  if (!(tm->has_master() && tm->master().id() == self)) {
    TmSetButton(autoMatch, false);
    TmSetButton(quickInvite, false, false);
  } else {
    // The start button needs a full team, the same test that OnStartBattle repeats. The
    // advertising button stays disabled while its cooldown runs, even if updates arrive meanwhile.
    TmSetButton(autoMatch, true, tm->member_size() >= _RoleMax());
    TmSetButton(quickInvite, true, !cutdowning);
  }
  // Draws the player's own slot once more from the local role, so its combat text ends as the
  // local number and not the card's.
  for (UITeamMatchRole* s : _Slots())
    if (s->playId == self) {
      s->ShowSelf();
      FormKit::Show(s->invited, false);
      TmSetButton(s->kickButton, false);
      TmSetButton(s->addFriendButton, false);
    }
  // If the stage is not in the configuration, the earlier row, texts, rewards and tips stay.
  if (const auto* row = SceneConfMgr::Instance().GetSceneConf(tm->ssid())) {
    sconf = *row;
    _ShowDaily(true);
    _ShowStage();
    teamChatContent = UITeamUtils::getTeamConfig(row->idx());
  }
  curCombat = 0;
  for (const Def::RoleTip& m : tm->member()) curCombat += m.combat();
  // Without a stage row the recommendation is 0, so any positive sum shows green.
  FormKit::SetText(curCombatText, CombatText(curCombat, sconf ? SceneConfUtils::GetRecommendCombat(*sconf) : 0));
  LogMgr::Log(LogMgr::LOG_UI, "team room: " + std::to_string(tm->member_size()) + " members, combat " + std::to_string(curCombat));
}

// Chooses one of six consecutive texts starting at base: unused, entries left, three quest steps,
// all used up. With a limit of 5 and 3 used it takes base + 1 and shows "2/5". If no case fits,
// label and rewards stay as they were.
void UITeamMatch::_ShowDaily(bool update) {
  const int32_t base = update ? 1033 : 1025;
  const int32_t limit = CounterConf::Instance().GetCounterValue(CONST_TEAM_DAILY, 0);
  MainRole* me = PlayerManager::CurMainRole();
  const Def::Counter* used = me ? me->GetCounter(COUNTER_TEAM_USED) : nullptr;
  auto line = [&](int32_t text, int32_t have, int32_t of) {
    FormKit::SetText(todaySurplusTime, GameLang::GetText(text) + std::to_string(have) + "/" + std::to_string(of));
  };
  // Lists up to three rewards of a quest and leaves out indexes below 1. A quest that is missing
  // or has no detail empties the row.
  auto questRewards = [&](int32_t idx) {
    std::vector<std::pair<int32_t, int32_t>> items;
    RoleQuestMgr* qm = RoleQuestMgr::Cur();
    const RoleQuest* q = qm ? qm->FindByIndex(idx) : nullptr;
    if (q && q->detail) {
      const auto& d = *q->detail;
      for (auto [i, n] : {std::pair{d.reward_a(), d.num_a()}, {d.reward_b(), d.num_b()}, {d.group_a(), d.group_num_a()}})
        if (i >= 1) items.emplace_back(i, n);
    }
    _ShowItems(items);
  };
  // A missing counter, also when there is no main role, counts as nothing used.
  if (!used) {
    line(base, limit, limit);
    _ShowRewards(sconf ? sconf->group_b() : 0);
  } else if (limit - used->num() >= 1) {
    line(base + 1, limit - used->num(), limit);
    _ShowRewards(sconf ? sconf->group_b() : 0);
  } else if (TmQuestStatus(kQuestFirst) == TmkQuestAccepted) {
    line(base + 2, 3, 3);
    // From here each step requires the previous quest to be gone and its own to be accepted. With
    // 20017 ended and 20018 accepted, the line reads "2/3" and shows the rewards of 20018.
    questRewards(kQuestFirst);
  } else if (TmGone(kQuestFirst) && TmQuestStatus(kQuestFirst + 1) == TmkQuestAccepted) {
    line(base + 3, 2, 3);
    questRewards(kQuestFirst + 1);
  } else if (TmGone(kQuestFirst + 1) && TmQuestStatus(kQuestFirst + 2) == TmkQuestAccepted) {
    line(base + 4, 1, 3);
    questRewards(kQuestFirst + 2);
  } else if (TmGone(kQuestFirst + 2)) {
    line(base + 5, 0, 3);
    _ShowItems({});
  }
  if (widgets::Label* l = todaySurplusTime.Get()) LogMgr::Log(LogMgr::LOG_UI, "team room: entries " + l->text());
}

// Picks the first three different items meant for the player's class or for class 0, each with
// count 1. Items 5, 5, 7 give 5 and 7. Without a main role the class is 0, so only class 0 rows
// pass.
void UITeamMatch::_ShowRewards(int32_t group) {
  std::vector<std::pair<int32_t, int32_t>> items;
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t cls = me ? me->mRoleInfo.cls() : 0;
  for (const auto* row : ItemGroupConfMgr::Instance().GetGroupConfList(group)) {
    if (items.size() >= 3) break;
    if (!row || row->fix_a() <= 0 || (row->cls() != cls && row->cls() != 0)) continue;
    if (std::none_of(items.begin(), items.end(), [&](const auto& p) { return p.first == row->fix_a(); }))
      items.emplace_back(row->fix_a(), 1);
  }
  _ShowItems(items);
}

void UITeamMatch::_ShowItems(std::vector<std::pair<int32_t, int32_t>> items) {
  // The list is stored before the widget is looked up, so lstRewardShown is right even when the
  // row is absent.
  lstRewardShown = std::move(items);
  UIList* l = uilstRewards.Get();
  if (!l) return;
  l->Duplicate(static_cast<int>(lstRewardShown.size()));
  for (size_t i = 0; i < lstRewardShown.size(); ++i)
    if (auto* cell = dynamic_cast<UIItemButton*>(l->At(static_cast<int>(i))))
      cell->ShowItemContent(Item::CreateTempItem(lstRewardShown[i].first, lstRewardShown[i].second));
}

// ---- the buttons ----

void UITeamMatch::OnStartBattle() {
  if (!tm || tm->member_size() < _RoleMax()) return;
  LogMgr::Log(LogMgr::LOG_UI, "team room: start the battle");
  TeamMgr::Instance().SendTeamEnterBattle();
}

void UITeamMatch::OnBtnMatch() {
  TmSetButton(quickInvite, true, false);
  // Set before anything is sent, so that a team update during the 20 seconds does not enable the
  // button again. The cooldown starts even when the conditions below keep the advertisement from
  // going out.
  cutdowning = true;
  if (UICountDown* cd = cdChat.Get()) {
    cd->cbTimeZero = [this](UICountDown*) { _CBTimeZero(); };
    cd->SetCountDownSecond(kAdvertSeconds);
  }
  if (TeamMgr::Instance().mTeam && !customName.empty()) {
    LogMgr::Log(LogMgr::LOG_UI, "team room: advertised " + customName);
    TeamMgr::Instance().sendTeamReq(TextFormat::FormatData(GameLang::GetText(1206), customName));
  }
}

// Ends the cooldown and puts the counter back to its full, stopped state for the next press.
void UITeamMatch::_CBTimeZero() {
  TmSetButton(quickInvite, true, true);
  cutdowning = false;
  if (UICountDown* cd = cdChat.Get()) {
    cd->SetCountDownSecond(kAdvertSeconds);
    cd->stopTime();
  }
}

void UITeamMatch::OnBtnInviteFr() {
  if (UITeamSelFriend* pick = mSelFriend.Get())
    pick->ShowOnlineFriends(TmkFriendListAge, limitRank, [this](int64_t id, int32_t lv) { CBInviteFriend(id, lv); });
}

void UITeamMatch::CBInviteFriend(int64_t id, int32_t rank) {
  // Refuses in order: level below the limit, then already in the team. With a limit of 30, level
  // 29 is refused and 30 passes.
  if (rank < limitRank) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1041));
    return;
  }
  if (tm && TeamMgr::TeamContains(&*tm, id)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1040));
    return;
  }
  // The notice appears before the request is sent, so it does not mean that the friend has
  // accepted.
  HUDInfo::ShowErrorMsg(GameLang::GetText(1039));
  TeamMgr::Instance().SendInvite(nSceneIdx, id);
}

// The ids are copied into the callback, because the slot may show another member by the time the
// player confirms.
void UITeamMatch::Kick(const UITeamMatchRole& slot) {
  UIMessageBox::ShowMessage(GameLang::GetText(1045), GameLang::GetText(1136) + "\u201c" + slot.name + "\u201d",
                            [role = slot.playId, team = slot.teamId](UIMessageBox::Message& m) {
                              if (m.result == UIMessageBox::RESULT_OK) TmSendOperTeam(TmkTeamKick, team, role);
                            },
                            {});
}

void UITeamMatch::_SetFills(float f) {
  fCdFill = f;
  for (auto* h : {&cdStartImage, &cdWaitImage, &cdStaImage})
    if (widgets::Sprite* s = h->Get()) s->SetFillAmount(f);
}

// All three quick lines end here and share one cooldown: the fill jumps to 1, and cdFlagP1 blocks
// the next line until Update clears it.
void UITeamMatch::_SendQuickLine(const std::string& line) {
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_TEAM);
  req.set_content(line);
  req.set_dst_role_id(MainRoleScriptInterface::GetSelfId());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.Chat.Req", req);
  _SetFills(1);
  cdFlag1 = cdFlagP1 = true;
}

void UITeamMatch::startGame() {
  if (!cdFlagP1) _SendQuickLine(GameLang::GetText(1042));
}

void UITeamMatch::waitGame() {
  if (!cdFlagP1) _SendQuickLine(GameLang::GetText(1043));
}

void UITeamMatch::strategyGame() {
  if (cdFlagP1) return;
  const int32_t count = teamChatContent ? static_cast<int32_t>(teamChatContent->size()) : 0;
  // Checked before use, which wraps the rotation and also covers a shorter tip list taken over
  // from a team update. Three tips go out as 0, 1, 2, 0.
  if (teamChatTime >= count) teamChatTime = 0;
  _SendQuickLine(count > 0 ? (*teamChatContent)[static_cast<size_t>(teamChatTime)] : std::string());
  ++teamChatTime;
}

void UITeamMatch::Update() {
  if (!cdFlag1 || !cdFlagP1) return;
  // The cooldown counts frames and not time: about 100 frames, which is some 1.7 seconds at 60
  // frames a second. Clamping at 0 lets the next test end it.
  _SetFills(std::max(0.0f, fCdFill - 0.01f));
  if (fCdFill <= 0.0f) cdFlagP1 = false;
}

void UITeamMatch::OnChatUpdate(const Msg::Chat::Res& chat) {
  if (chat.channel() == Def::CHAT_CHANNEL_TEAM)
    for (UITeamMatchRole* s : _Slots()) {
      // Empty slots are skipped explicitly, otherwise a message with sender id 0 would speak from
      // them.
      if (s->playId == 0 || s->playId != chat.src_role().id()) continue;
      // Players write this text, so its markup is escaped to appear literally in the label.
      if (widgets::Label* l = s->speakTxt.Get()) l->SetText(ChatText::EscapeMarkup(chat.content()));
      // The timer keeps a handle to the bubble and not the slot pointer, so it does nothing if the
      // bubble is destroyed before the 2.7 seconds are over.
      engine::Handle<engine::GameObject> bubble = s->speakPanel;
      if (engine::GameObject* b = bubble.Get()) {
        b->SetActive(true);
        StartCoroutine(DelayToInvoke::DelayToInvokeDo(
            [bubble] {
              if (engine::GameObject* g = bubble.Get()) g->SetActive(false);
            },
            TmkBubbleSeconds));
      }
    }
  // Runs for messages of every channel, but only while the form's status is show.
  if (eStatus() == show)
    if (engine::GameObject* m = mChatSmallNotif.Get()) m->SetActive(ChatMgr::Instance().mChatInteractive.bHasNew);
}

// The minutes leave out whole hours: 125 seconds give 2 and 5, so "02:05", and 3725 seconds give
// the same.
std::string UITeamMatch::RecordText(int32_t sec) {
  return TextFormat::Format("{0:D2}:{1:D2}", sec / 60 - sec / 3600 * 60, sec % 60);
}

// Whatever type is reported, the break-through list is read again. Its first entry supplies the
// record in seconds; without entries a fixed text stands in.
void UITeamMatch::OnRankUpdate(int32_t /*type*/) {
  RankListMgr::RankListPtr top = RankListMgr::Instance().GetRankListByType(RANK_TOP_PVE_BOSS_PASS);
  if (top && !top->lstRank.empty()) FormKit::SetText(historyTime, RecordText(top->lstRank.front().cur_val()));
  else FormKit::SetText(historyTime, GameLang::GetText(1044));
}

// Closing the room also leaves the team. The form hides first, and the leave request goes out only
// if the manager still has a team and tm can supply its id.
void UITeamMatch::OnClose() {
  curCombat = 0;
  StopAllCoroutines();
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else DoHideUI(false);
  if (TeamMgr::Instance().mTeam && tm) {
    LogMgr::Log(LogMgr::LOG_UI, "team room: left");
    TmSendOperTeam(TmkTeamLeave, tm->id());
  }
}

void UITeamMatch::OnChat() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIChatMiniWorld();
}

void UITeamMatch::OnBtnRank() {
  // The state flips even without an animator; the first press plays the opening clip, the next one
  // the other.
  bOpen = !bOpen;
  if (widgets::Animator* a = antPanel.Get()) a->Play(bOpen ? "BreakThroughRank" : "BreakThroughRank2");
}

void UITeamMatch::OnClickRule() {
  if (engine::GameObject* p = plRule.Get()) p->SetActive(!p->activeSelf());
}

void UITeamMatch::OnPressAward(engine::Component* button, bool pressed) {
  auto* cell = dynamic_cast<UIItemButton*>(button);
  // Cells without an item are ignored on press and release, so an empty cell neither opens nor
  // closes the item tip.
  if (!cell || !cell->mItem) return;
  if (pressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(cell->mItem), cell->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

bool UITeamMatch::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Handled apart from the table because it needs its argument. Press and release arrive under the
  // same name, and the cell's bPressed tells them apart.
  if (name == "OnPressAward") {
    auto* cell = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
    OnPressAward(cell, cell && cell->bPressed);
    return true;
  }
  // Maps control names to methods without arguments. A new button needs an entry here, otherwise
  // its message is reported as unhandled.
  static const std::vector<std::pair<std::string_view, void (UITeamMatch::*)()>> kControls = {
      {"OnClose", &UITeamMatch::OnClose},           {"OnStartBattle", &UITeamMatch::OnStartBattle},
      {"OnBtnMatch", &UITeamMatch::OnBtnMatch},     {"OnBtnInviteFr", &UITeamMatch::OnBtnInviteFr},
      {"startGame", &UITeamMatch::startGame},       {"waitGame", &UITeamMatch::waitGame},
      {"strategyGame", &UITeamMatch::strategyGame}, {"OnChat", &UITeamMatch::OnChat},
      {"OnBtnRank", &UITeamMatch::OnBtnRank},       {"OnClickRule", &UITeamMatch::OnClickRule},
      {"OnClickL", &UITeamMatch::OnClickL},         {"OnClickR", &UITeamMatch::OnClickR},
      {"OnClickCenter", &UITeamMatch::OnClickCenter}, {"OnCountDownZero", &UITeamMatch::OnCountDownZero},
  };
  for (const auto& [n, fn] : kControls)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}
