/*
 * Runs the form where a player picks an abyss chapter, a difficulty or its secret cave, and a
 * reward multiple, then enters the fight. The chosen group and difficulty together give one scene
 * row, from which the rewards, combat requirement, tickets and cost are drawn, so a selection is
 * stored before the redraws run. Starting a fight checks combat and tickets, and may lead through
 * a friend panel, a ticket purchase or a shop purchase first. A shop purchase leaves a pending
 * item index that the bag callbacks complete and a refusal or hiding clears. Listener joins last
 * from show to hide.
 */
#include "features/stages/UISelectBattleAbyss.h"

#include <algorithm>

#include "Msg/GetItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/TextureMgr.h"
#include "item/Item.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
using Iface = ScriptInterface::MainRoleScriptInterface;

void Enable(const engine::Handle<widgets::Button>& b, bool on) {
  if (widgets::Button* p = b.Get()) p->SetIsEnabled(on);
}
// An index of 0 or less draws the empty slot, which _ShowStatus uses on purpose by passing 0, 0.
void ShowItem(const engine::Handle<UIItemButton>& b, int32_t idx, int32_t num) {
  if (UIItemButton* p = b.Get()) {
    if (idx > 0) p->ShowItemContent(Item::CreateTempItem(idx, num));
    else p->ShowNullItem();
  }
}
// Index 0 means no scene and gives null without a lookup, so a missing group or cave flows through
// as null and callers test the row.
const Config::SceneBase::Item* Scene(int32_t idx) { return idx ? SceneConfMgr::Instance().GetSceneConf(idx) : nullptr; }
// Read by OnStartHard to allow or refuse entry. It is a different field from the one AttrCombat
// reads, so the two are not interchangeable.
int32_t Combat() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.combat() : 0;
}
// The figure behind the lock icons and the combat label. With no main role it is 0, so a scene
// with a positive min_eff shows as locked.
int32_t AttrCombat() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.attr().combat() : 0;
}
int32_t Level() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.lvl() : 0;
}
// No bag counts as owning none, which makes _ShowCost fall back to the second cost item whenever
// the first has a positive price.
int32_t BagNum(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}
// Code that walks lstAbyss comes through here to get it grouped. The ticket status calls go to
// AbyssMgr::Instance() directly, as they do not read the list here.
AbyssMgr& Mgr() {
  AbyssMgr& m = AbyssMgr::Instance();
  // A first use before the tables arrived grouped nothing: group again once they have.
  if (m.lstAbyss.empty()) m.Build();
  return m;
}
}  // namespace

// Each text name is bound to a member pointer. The name stays as written when a member is renamed,
// so a change to one side does not carry over to the other.
void UISelectBattleAbyss::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleAbyss>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstPVEBtn", &UISelectBattleAbyss::uilstPVEBtn)
      .Field("grPVEBtn", &UISelectBattleAbyss::grPVEBtn)
      .Field("tggPVEBtn", &UISelectBattleAbyss::tggPVEBtn)
      .Field("goTicketEx", &UISelectBattleAbyss::goTicketEx)
      .Field("txtTicketExRemain", &UISelectBattleAbyss::txtTicketExRemain)
      .Field("btnAbyssTicket", &UISelectBattleAbyss::btnAbyssTicket)
      .Field("txtTimeRemain", &UISelectBattleAbyss::txtTimeRemain)
      .Field("btnEnterHard", &UISelectBattleAbyss::btnEnterHard)
      .Field("mNPCRew", &UISelectBattleAbyss::mNPCRew)
      .Field("plRules", &UISelectBattleAbyss::plRules)
      .Field("tggDifficulty", &UISelectBattleAbyss::tggDifficulty)
      .Field("tgDiffEasy", &UISelectBattleAbyss::tgDiffEasy)
      .Field("tgDiffNormal", &UISelectBattleAbyss::tgDiffNormal)
      .Field("tgDiffHard", &UISelectBattleAbyss::tgDiffHard)
      .Field("tgSecretCave", &UISelectBattleAbyss::tgSecretCave)
      .Field("txtDropRateForDiff", &UISelectBattleAbyss::txtDropRateForDiff)
      .Field("plAbyssOP", &UISelectBattleAbyss::plAbyssOP)
      .Field("plSecretCaveOP", &UISelectBattleAbyss::plSecretCaveOP)
      .Field("goNotifSecretCave", &UISelectBattleAbyss::goNotifSecretCave)
      .Field("btnDupAdd", &UISelectBattleAbyss::btnDupAdd)
      .Field("btnDupMinus", &UISelectBattleAbyss::btnDupMinus)
      .Field("plCombatReq", &UISelectBattleAbyss::plCombatReq)
      .Field("txtCombatReq", &UISelectBattleAbyss::txtCombatReq)
      .Field("txtCombatCur", &UISelectBattleAbyss::txtCombatCur)
      .Field("goToggleRewDup", &UISelectBattleAbyss::goToggleRewDup)
      .Field("goAdviceVIP", &UISelectBattleAbyss::goAdviceVIP)
      .Field("txtRewDuplicate", &UISelectBattleAbyss::txtRewDuplicate)
      .Field("btnCost1", &UISelectBattleAbyss::btnCost1)
      .Field("btnCost2", &UISelectBattleAbyss::btnCost2)
      .Field("btnCaveStartFree", &UISelectBattleAbyss::btnCaveStartFree)
      .Field("btnCaveStartBuy", &UISelectBattleAbyss::btnCaveStartBuy)
      .Field("btnSecretCaveCost", &UISelectBattleAbyss::btnSecretCaveCost)
      .Field("txtSecretCaveFreeRemain", &UISelectBattleAbyss::txtSecretCaveFreeRemain)
      .Field("friendGO", &UISelectBattleAbyss::friendGO);
}

// Turns a group and a difficulty into a scene index, 0 meaning none. Difficulty 3 is the secret
// cave; 0 to 2 index lstChap. A difficulty beyond the list falls back to the first entry: with two
// chapters, d = 2 gives lstChap[0]. A group with no chapters gives 0 even for the cave.
int32_t UISelectBattleAbyss::_SceneFromAbyssGroup(const AbyssMgr::AbyssGroup* group, int32_t d) {
  if (!group || group->lstChap.empty()) return 0;
  if (d == 3) return group->mSecretCave ? group->mSecretCave->idx() : 0;
  if (d >= 0 && d < static_cast<int32_t>(group->lstChap.size())) return group->lstChap[size_t(d)].startscene();
  return group->lstChap[0].startscene();
}

// Worked out anew on each call from mCurGroup and nDifficulty, so no stored scene index can go
// stale when either changes.
int32_t UISelectBattleAbyss::_CurAbyssSceneIdx() const {
  return mCurGroup ? _SceneFromAbyssGroup(&*mCurGroup, nDifficulty) : 0;
}

const Config::SceneBase::Item* UISelectBattleAbyss::_CurSceneRow() const { return Scene(_CurAbyssSceneIdx()); }

// ---------------------------------------------------------------- showing

void UISelectBattleAbyss::_OnShow(const FunctionParamSet* fps) {
  // The order matters: listeners join, then group and difficulty are settled, and only then do the
  // _Show methods run, since they read both.
  UIForm::_OnShow(fps);
  FormKit::Show(plRules, false);
  // These joins are undone together by LeaveAll in _OnHide, so a join added here through mShown
  // needs no line of its own there.
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.JoinInstance<ItemOPNotifier>(this);
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  AddTag("FullScreen");
  AddTag("DontShowGainAwards");
  const auto& groups = Mgr().lstAbyss;
  const int32_t lvl = Level();
  nMaxAvaliableChapterSerial = 0;
  // Walks from the last group back and stops at the first whose easy scene the player's level
  // reaches. With limits 20, 30 and 40 and level 35 it takes the second. This relies on groups
  // standing in rising order of level limit. If none fits, the serial stays 0.
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    const auto* easy = Scene(_SceneFromAbyssGroup(&*g, 0));
    if (easy && easy->rolelv_limit() <= lvl) {
      nMaxAvaliableChapterSerial = g->nSerial;
      break;
    }
  }
  // A chapter entered from this form wins over the highest open one, so the player comes back to
  // where they fought.
  const int32_t serial = nLastChapterSerial >= 1 ? nLastChapterSerial : nMaxAvaliableChapterSerial;
  bool matched = false;
  for (const auto& g : groups)
    if (g.nSerial == serial) {
      mCurGroup = g;
      matched = true;
      break;
    }
  // Used up by one showing: unless a fight is entered again, the next one starts from the highest
  // open chapter.
  nLastChapterSerial = 0;
  // With no match, a group kept from an earlier showing stays; the first group is taken only when
  // there is none at all.
  if (!matched && !mCurGroup && !groups.empty()) mCurGroup = groups.front();
  widgets::Toggle* diffs[] = {tgDiffEasy.Get(), tgDiffNormal.Get(), tgDiffHard.Get(), tgSecretCave.Get()};
  // Must come before _ShowStatus, which asks the toggle group, not nDifficulty, whether the cave
  // is selected. The bounds test guards the four-entry array.
  if (UIToggleGroup* g = tggDifficulty.Get(); g && nDifficulty >= 0 && nDifficulty < 4 && diffs[nDifficulty])
    g->SetSelection(diffs[nDifficulty], false);
  FormKit::SetText(txtDropRateForDiff, "100%");
  _ShowChapterList();
  _ShowChapterInfo();
  _ShowStatus();
  _ShowDropRateForDiff();
  _ShowCost();
  _RefreshRewDupOPBtns();
  LogMgr::Log(LogMgr::LOG_UI, "abyss form: " + std::to_string(groups.size()) + " chapter(s), chapter " +
                                  std::to_string(mCurGroup ? mCurGroup->nSerial : 0) + ", difficulty " +
                                  std::to_string(nDifficulty) + ", scene " + std::to_string(_CurAbyssSceneIdx()));
  StartCoroutine(crRebuild());
}

// Resumes half a second after _OnShow started it, so the rebuild works on a panel whose lists and
// labels are already filled.
engine::Routine UISelectBattleAbyss::crRebuild() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UISelectBattleAbyss::_ShowChapterList() {
  UIList* list = uilstPVEBtn.Get();
  if (!list) return;
  const auto& groups = Mgr().lstAbyss;
  // One button per group, in the same order, so index i below stands for both. The grid is laid
  // out again after the count changes.
  list->Duplicate(static_cast<int>(groups.size()));
  if (UIGrid* g = grPVEBtn.Get()) g->Reposition();
  const int32_t lvl = Level();
  const bool caveLeft = AbyssMgr::Instance().GetSecretCaveStatus().nRemainTicket > 0;
  widgets::Toggle* sel = nullptr;
  for (size_t i = 0; i < groups.size(); ++i) {
    auto* btn = dynamic_cast<UISelectBattleAbyssBtn*>(list->At(static_cast<int>(i)));
    const auto* easy = Scene(_SceneFromAbyssGroup(&groups[i], 0));
    // A group whose easy scene has no row is passed over, as its level limit can't be known.
    if (!btn || !easy) continue;
    const bool locked = lvl < easy->rolelv_limit();
    const engine::Color tint = locked ? UIDef::COLOR_FUNCTION_GRAY : UIDef::COLOR_FUNCTION_NORMAL;
    const engine::Color label = locked ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    FormKit::SetText(btn->txtLvlReq, TextFormat::Format("Lv. {0}", easy->rolelv_limit()));
    FormKit::SetText(btn->txtName, groups[i].lstChap.empty() ? std::string() : groups[i].lstChap[0].name());
    if (auto* l = btn->txtLvlReq.Get()) l->SetColor(label);
    if (auto* l = btn->txtName.Get()) l->SetColor(label);
    // OnSelChap reads the group back from the button, so this ties a tap to its chapter.
    btn->abgroup = groups[i];
    FormKit::Show(btn->picLock.Get(), locked);
    if (auto* t = btn->picIcon.Get()) {
      if (!groups[i].lstChap.empty()) t->SetMainTexture(TextureMgr::Instance().LoadTex(groups[i].lstChap[0].res()));
      t->SetColor(tint);
    }
    // Without its collider a locked chapter takes no taps, so OnSelChap needs no level check of
    // its own.
    if (auto* c = btn->gameObject()->GetComponent<engine::BoxCollider>()) c->SetEnabled(!locked);
    // The mark appears on a single chapter, the highest one the level reaches, and only while a
    // cave ticket is left.
    FormKit::Show(btn->picNotif.Get(), groups[i].nSerial == nMaxAvaliableChapterSerial && caveLeft);
    if (mCurGroup && groups[i].nSerial == mCurGroup->nSerial) sel = btn->tg.Get();
  }
  if (UIToggleGroup* g = tggPVEBtn.Get()) {
    // The check list is remade after Duplicate has changed the buttons and before one of them is
    // selected, so the selection is made among the current buttons.
    g->RecreateCheckList();
    if (sel) g->SetSelection(sel, false);
  }
}

// Redraws what depends on the chapter: the scene's rewards and the lock icons of the three
// difficulties and the cave. It returns early for a group with no cave, so anything added after
// that test runs only for groups that have one.
void UISelectBattleAbyss::_ShowChapterInfo() {
  if (!mCurGroup) return;
  _ShowSceneInfo(_CurSceneRow());
  const int32_t combat = AttrCombat();
  const engine::Handle<widgets::Toggle>* diffs[] = {&tgDiffEasy, &tgDiffNormal, &tgDiffHard};
  for (int32_t d = 0; d < 3; ++d) {
    widgets::Toggle* tg = diffs[d]->Get();
    if (!tg) continue;
    const auto* row = Scene(_SceneFromAbyssGroup(&*mCurGroup, d));
    // Locked means combat strictly below min_eff: at a requirement of 5000, 4999 is locked and
    // 5000 is open. A missing row counts as no requirement.
    if (auto* db = tg->gameObject()->GetComponent<UISelectBattleAbyssDifBtn>())
      FormKit::Show(db->picLock.Get(), combat < (row ? row->min_eff() : 0));
  }
  if (!mCurGroup->mSecretCave) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(277));
    return;
  }
  const auto q = AbyssMgr::Instance().GetSecretCaveStatus();
  const auto& cave = *mCurGroup->mSecretCave;
  // The cave is open only when all three hold: it is activated, combat reaches min_eff and level
  // reaches rolelv_limit.
  const bool locked = !(q.bActivated && combat >= cave.min_eff()) || Level() < cave.rolelv_limit();
  if (widgets::Toggle* tg = tgSecretCave.Get())
    if (auto* db = tg->gameObject()->GetComponent<UISelectBattleAbyssDifBtn>()) FormKit::Show(db->picLock.Get(), locked);
  FormKit::Show(goNotifSecretCave, !locked && mCurGroup->nSerial == nMaxAvaliableChapterSerial && q.nRemainTicket >= 1);
}

void UISelectBattleAbyss::_ShowSceneInfo(const Config::SceneBase::Item* row) {
  // Without a row or a reward view nothing is touched, so the last scene's information stays on
  // screen.
  if (!row || !mNPCRew) return;
  mNPCRew->ShowPve(row);
  FormKit::Show(plCombatReq, row->min_eff() > 0);
  if (row->min_eff() > 0 && txtCombatReq && txtCombatCur) {
    const int32_t cur = AttrCombat();
    FormKit::SetText(txtCombatReq, std::to_string(row->min_eff()));
    FormKit::SetText(txtCombatCur, std::to_string(cur));
    txtCombatCur->SetColor(cur < row->min_eff() ? UIUtils::COLOR_CANT_DO : UIUtils::COLOR_CAN_DO);
  }
}

void UISelectBattleAbyss::_ShowStatus() {
  if (!mCurGroup) return;
  // Decides between two panels that are never shown together: ticket entry for the three
  // difficulties, or the cave's own controls.
  const bool cave = tggDifficulty && tgSecretCave && tggDifficulty->GetSelection() == tgSecretCave.Get();
  if (!cave) {
    const auto* row = _CurSceneRow();
    if (!row) return;
    FormKit::Show(plAbyssOP, true);
    FormKit::Show(plSecretCaveOP, false);
    const auto t = AbyssMgr::Instance().GetAbyssStatus();
    ShowItem(btnAbyssTicket, t.nTicketIdx, 1);
    FormKit::SetText(txtTimeRemain, TextFormat::Format("{0}/{1}", t.nTicketCount, t.nMaxTicket));
    // A cost index of 0 means the scene takes no extra item, so its counter is hidden rather than
    // shown as 0.
    if (row->cost_b1() == 0) {
      FormKit::Show(goTicketEx, false);
    } else {
      FormKit::Show(goTicketEx, true);
      FormKit::SetText(txtTicketExRemain, TextFormat::Format("{0}", BagNum(row->cost_b1())));
    }
    return;
  }
  FormKit::Show(plAbyssOP, false);
  FormKit::Show(plSecretCaveOP, true);
  if (!mCurGroup->mSecretCave) return;
  const auto q = AbyssMgr::Instance().GetSecretCaveStatus();
  const auto e = SceneConfUtils::GetSceneTicketStatusByCate(SCENE_PVE_SECRETCAVE);
  // Three cases: activated with no ticket left shows the buy button; activated with tickets shows
  // the free button and the number left; not activated shows the free button disabled, with the
  // needed VIP level in the text.
  if (q.bActivated && e.nRemainTicket < 1) {
    ShowItem(btnSecretCaveCost, 0, 0);
    FormKit::Show(btnCaveStartFree, false);
    FormKit::Show(btnCaveStartBuy, true);
  } else if (q.bActivated) {
    FormKit::Show(btnCaveStartFree, true);
    Enable(btnCaveStartFree, true);
    FormKit::Show(btnCaveStartBuy, false);
    FormKit::SetText(txtSecretCaveFreeRemain, TextFormat::Format(FormKit::Text(279), e.nRemainTicket));
  } else {
    FormKit::Show(btnCaveStartFree, true);
    Enable(btnCaveStartFree, false);
    FormKit::Show(btnCaveStartBuy, false);
    FormKit::SetText(txtSecretCaveFreeRemain, TextFormat::Format(FormKit::Text(278), q.nOpenVIP));
  }
}

// The highest reward multiple allowed, looked up by VIP level. Level 999 and above is treated as
// VIP 15 whatever the real VIP level is. With no main role the answer is 1, meaning no multiple.
int32_t UISelectBattleAbyss::_MaxRewDuplicate() const {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return 1;
  const int32_t vip = me->mRoleInfo.lvl() >= 999 ? 15 : me->mRoleInfo.vip();
  return CounterConf::Instance().GetVipConfValue(COUNTER_SCENE_MULTIPLE + SCENE_PVE_HELL, vip, 1);
}

void UISelectBattleAbyss::_RefreshRewDupOPBtns() {
  // The cap is held at 2 or more so that the add button stays live at multiple 1 even when the
  // real maximum is 1. The tap then reaches OnRewDupAdd, which explains the refusal. With a
  // maximum of 5 the button goes off at 5.
  const int32_t cap = std::max(_MaxRewDuplicate(), 2);
  Enable(btnDupAdd, nRewardDuplicate < cap);
  Enable(btnDupMinus, nRewardDuplicate > 1);
}

void UISelectBattleAbyss::OnRewDupAdd() {
  const int32_t max = _MaxRewDuplicate();
  // Below 2 the multiple is left alone and a message shown; otherwise it rises by one and is held
  // at the maximum.
  if (max < 2) HUDInfo::ShowErrorMsg(FormKit::Text(1247));
  else nRewardDuplicate = std::min(nRewardDuplicate + 1, max);
  _RefreshRewDupOPBtns();
  _ShowCost();
}

void UISelectBattleAbyss::OnRewDupDel() {
  // Stops at 1, since a multiple of 0 would make every cost 0.
  nRewardDuplicate = std::max(nRewardDuplicate - 1, 1);
  _RefreshRewDupOPBtns();
  _ShowCost();
}

void UISelectBattleAbyss::_ShowCost() {
  FormKit::Show(goToggleRewDup, true);
  FormKit::Show(goAdviceVIP, false);
  FormKit::SetText(txtRewDuplicate, std::to_string(nRewardDuplicate));
  const auto* row = _CurSceneRow();
  if (!btnCost1 || !btnCost2 || !row) return;
  const int32_t d = nRewardDuplicate;
  // The first cost item is used only if the bag covers the whole multiple; the two are never
  // mixed. With num_b1 = 2 and multiple 3 the need is 6, so owning 5 switches the display to three
  // times num_b2 of the second item.
  if (BagNum(row->cost_b1()) < row->num_b1() * d) ShowItem(btnCost1, row->cost_b2(), d * row->num_b2());
  else ShowItem(btnCost1, row->cost_b1(), row->num_b1() * d);
  const auto* attr = SceneConfMgr::Instance().GetSceneAttr(SCENE_PVE_HELL);
  // The extra cost covers only the runs beyond the first: multiple 3 charges autolevel_cost_num
  // twice, and multiple 1 hides the slot.
  if (attr && d > 1) {
    FormKit::Show(btnCost2, true);
    ShowItem(btnCost2, attr->autolevel_cost_idx(), (d - 1) * attr->autolevel_cost_num());
  } else {
    FormKit::Show(btnCost2, false);
  }
}

// The rates are fixed texts indexed by nDifficulty, with the cave last. A new difficulty needs an
// entry here and a wider bound, or the old text stays.
void UISelectBattleAbyss::_ShowDropRateForDiff() {
  static constexpr const char* kRates[] = {"100%", "115%", "135%", "100%"};
  if (nDifficulty >= 0 && nDifficulty < 4) FormKit::SetText(txtDropRateForDiff, kRates[nDifficulty]);
}

// ---------------------------------------------------------------- selections

void UISelectBattleAbyss::OnSelChap(widgets::Toggle* tg) {
  if (!tg) return;
  // Climbs from the toggle through its parents until a chapter button is found, so the toggle may
  // sit on a child object. If none is found the current chapter stays.
  for (engine::GameObject* go = tg->gameObject(); go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    if (auto* btn = go->GetComponent<UISelectBattleAbyssBtn>()) {
      if (btn->abgroup) mCurGroup = btn->abgroup;
      break;
    }
  _ShowChapterInfo();
  _ShowStatus();
  _ShowCost();
}

// Stores the difficulty first, because each redraw below derives its scene from it. A toggle that
// is none of the four leaves the old value. Lock icons are not redrawn, as they don't depend on
// the selected difficulty.
void UISelectBattleAbyss::OnSelDifficulty(widgets::Toggle* tg) {
  if (!tg) return;
  if (tg == tgDiffEasy.Get()) nDifficulty = 0;
  else if (tg == tgDiffNormal.Get()) nDifficulty = 1;
  else if (tg == tgDiffHard.Get()) nDifficulty = 2;
  else if (tg == tgSecretCave.Get()) nDifficulty = 3;
  _ShowDropRateForDiff();
  _ShowSceneInfo(_CurSceneRow());
  _ShowStatus();
  _ShowCost();
}

// ---------------------------------------------------------------- entries

void UISelectBattleAbyss::OnStartHard() {
  const auto* row = _CurSceneRow();
  if (!mCurGroup || !row) return;
  // Checked before the friend panel opens, so a player who is too weak is told at once.
  if (Combat() < row->min_eff()) {
    HUDInfo::ShowErrorMsg(TextFormat::Format(FormKit::Text(281), row->idx()));
    return;
  }
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  // When friends are open for this scene type, the tap only opens the invite panel and returns;
  // nothing is sent to the server from this branch.
  if (row->cate() == SCENE_PVE_HELL && friendGO && fo && fo->IsFunctionOpen(FUNC_FRIEND)) {
    friendGO->gameObject()->SetActive(true);
    if (UIFriendInvite* fi = UIFriendInvite::Instance()) fi->nCate = SCENE_PVE_HELL;
    LogMgr::Log(LogMgr::LOG_UI, "abyss form: choosing a mate for scene " + std::to_string(row->idx()));
    return;
  }
  EnterPVEofHardMode();
}

void UISelectBattleAbyss::EnterPVEofHardMode() {
  if (!mCurGroup || mCurGroup->lstChap.empty()) return;
  // Packs chapter and difficulty into one number: serial 4 at difficulty 2 gives 42. Difficulty
  // must stay a single digit, or EnterPVE would get the wrong serial when it divides by 10.
  EnterPVE(nDifficulty + 10 * mCurGroup->lstChap[0].serial());
}

void UISelectBattleAbyss::EnterPVE(int32_t code) {
  const auto t = SceneConfUtils::GetSceneTicketStatus(_CurAbyssSceneIdx());
  if (t.nRemainTicket < 1) {
    // The box can outlast the form, so the callback holds a handle and tests it instead of keeping
    // a bare this.
    engine::Handle<UISelectBattleAbyss> self(this);
    // The last figure is the number of purchases left: a limit of 5 with 2 used shows 3.
    UIMessageBox::ShowMessage(FormKit::Text(10114), TextFormat::Format(FormKit::Text(10113), t.nCurBuyCost, t.nBuyAddTicket, t.nMaxBuy - t.nCurBuy),
                              [self](UIMessageBox::Message& m) {
                                if (self && m.result == UIMessageBox::RESULT_OK) self->OnConfirmBuyTicket();
                              },
                              {});
    return;
  }
  LogMgr::Log(LogMgr::LOG_UI, "abyss form: enter group " + std::to_string(code) + " at multiple " +
                                  std::to_string(nRewardDuplicate));
  Iface::SendEvent2(EVENT_SCENE_HELL_ENTER, code, nRewardDuplicate);
  UIWaitBlock::ShowUI(FormKit::Text(288));
  // Recovers the serial from the code, 42 / 10 = 4, for the next _OnShow to select.
  nLastChapterSerial = code / 10;
}

void UISelectBattleAbyss::OnConfirmBuyTicket() {
  // Read again rather than passed in, since the price may have changed while the box was open.
  const auto t = SceneConfUtils::GetSceneTicketStatus(_CurAbyssSceneIdx());
  const ItemPackage* bag = ItemPackage::Cur();
  // Too little currency leads to an offer to open the charge page, and no purchase is sent.
  if (!bag || bag->GetYBNum() < t.nCurBuyCost) {
    UIMessageBox::ShowMessage(FormKit::Text(10103), FormKit::Text(10104),
                              [](UIMessageBox::Message& m) {
                                if (m.result != UIMessageBox::RESULT_OK) return;
                                if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
                              },
                              {});
    return;
  }
  Iface::ResetTicket(EVENT_SCENE_RESET, ENTRY_BUY_SCENE);
  UIWaitBlock::ShowUI(FormKit::Text(10105));
}

void UISelectBattleAbyss::OnStartSecret() {
  if (!mCurGroup || !mCurGroup->mSecretCave) return;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  const auto& cave = *mCurGroup->mSecretCave;
  const auto q = AbyssMgr::Instance().GetSecretCaveStatus();
  // Each failed condition has its own message, and the first one in this order is the one the
  // player sees. All three are tested before tickets are read.
  if (me->mRoleInfo.combat() < cave.min_eff()) return HUDInfo::ShowErrorMsg(FormKit::Text(282));
  if (me->mRoleInfo.lvl() < cave.rolelv_limit()) return HUDInfo::ShowErrorMsg(FormKit::Text(283));
  if (!q.bActivated) return HUDInfo::ShowErrorMsg(FormKit::Text(284));
  const auto e = SceneConfUtils::GetSceneTicketStatusByCate(SCENE_PVE_SECRETCAVE);
  if (e.nRemainTicket > 0) {
    LogMgr::Log(LogMgr::LOG_UI, "abyss form: secret cave " + std::to_string(cave.idx()));
    SceneManager::Instance().ReqChangeScene(cave.idx());
    UIWaitBlock::ShowUI(FormKit::Text(285));
    return;
  }
  // Reached only with no cave ticket left. At least one day must remain on this counter; then the
  // reset for this cave is requested ahead of the scene change.
  const int32_t days = me->GetCounterNum(COUNTER_MONTHLY_OFFER_REST, 0);
  LogMgr::Log(LogMgr::LOG_UI, "abyss form: month card days " + std::to_string(days));
  if (days < 1) return HUDInfo::ShowErrorMsg("需要激活月卡");
  Iface::ResetTicket(EVENT_SCENE_RESET, cave.idx());
  SceneManager::Instance().ReqChangeScene(cave.idx());
}

void UISelectBattleAbyss::OnBtnBuyTicket() {
  const auto t = AbyssMgr::Instance().GetAbyssStatus();
  // Once the purchase limit is reached, the box offers the VIP page instead of a ticket.
  if (t.nBuyCount >= t.nBuyMaxCount) {
    UIMessageBox::ShowMessage(FormKit::Text(292), FormKit::Text(291),
                              [](UIMessageBox::Message& m) {
                                if (m.result != UIMessageBox::RESULT_OK) return;
                                if (UILobby* hub = Lobby::UI()) hub->InvokeUIVIP();
                              },
                              {});
    return;
  }
  UIMessageBox::ShowMessage(FormKit::Text(290),
                            TextFormat::Format(FormKit::Text(289), t.nBuyAddTicket, t.nBuyCost, t.nBuyMaxCount - t.nBuyCount, t.nBuyMaxCount),
                            [](UIMessageBox::Message& m) {
                              // Captures nothing, so the callback works the same if the form has
                              // been hidden meanwhile. Only a confirmed box sends the purchase
                              // counter.
                              if (m.result != UIMessageBox::RESULT_OK) return;
                              Iface::SendCounter(AbyssMgr::COUNTER_TIMES_BUY_HELL, 0);
                              UIWaitBlock::ShowUI(FormKit::Text(293));
                            },
                            {});
}

// Handles the answer to a shop purchase box whose data carries the item index and the amount. The
// request names the shop entry by position, so the index is translated first, and an item without
// a position ends in a message.
void UISelectBattleAbyss::ConfirmBuy(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a box with
  // other data is ignored.
  const auto* fps = std::any_cast<FunctionParamSet>(&m.data);
  if (!fps) return;
  const int32_t idx = fps->GetI("idx", 0), num = fps->GetI("num", 0);
  const std::optional<int32_t> pos = fnMainShopEntryPos ? fnMainShopEntryPos(HELL_MALL, idx) : std::nullopt;
  if (!pos) return HUDInfo::ShowErrorMsg(FormKit::Text(697));
  Msg::GetItems::Req req;
  req.set_oper(EVENT_MALL_BUY);
  req.set_type(HELL_MALL);
  req.set_index(*pos);
  req.set_num(num);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetItems.Req", req);
  // The entry waits for the purchase's answer: a refused purchase enters nothing.
  nPendingBuyIdx = idx;
  LogMgr::Log(LogMgr::LOG_UI, "abyss form: buying item " + std::to_string(idx) + ", the entry waits for it");
}

void UISelectBattleAbyss::_AfterPurchase(const ItemPtr& it, int32_t oper) {
  // Item, operation and pending index must all match, so loot or other items arriving meanwhile do
  // not start a fight.
  if (!nPendingBuyIdx || !it || it->src.idx() != nPendingBuyIdx || oper != EVENT_MALL_BUY) return;
  // Cleared before entering, so a second callback for the same purchase can't enter twice.
  nPendingBuyIdx = 0;
  EnterPVEofHardMode();
}

// ---------------------------------------------------------------- other controls

void UISelectBattleAbyss::OnClickExchangeBtn() {
  if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIHellShop");
}
void UISelectBattleAbyss::OnShowRules() { FormKit::Show(plRules, true); }
void UISelectBattleAbyss::OnHideRules() { FormKit::Show(plRules, false); }
void UISelectBattleAbyss::OnOpenCharge() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}
void UISelectBattleAbyss::OnClose() {
  // Goes through the form manager rather than hiding the object here, so the manager takes part in
  // the hide.
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

// ---------------------------------------------------------------- updates

void UISelectBattleAbyss::OnItemAdd(const ItemPtr& it, int32_t oper) {
  _ShowStatus();
  _ShowCost();
  _AfterPurchase(it, oper);
}
// A bought item may arrive as a new entry or as a change to one already held, so both this and
// OnItemAdd check for the pending purchase.
void UISelectBattleAbyss::OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t oper) {
  _ShowStatus();
  _ShowCost();
  _AfterPurchase(it, oper);
}
// Which number changed is ignored: tickets and costs are redrawn in full, which also keeps the
// chosen multiple's price current.
void UISelectBattleAbyss::OnNumericChange(int32_t, int32_t, int32_t, int32_t) {
  _ShowStatus();
  _ShowCost();
}
void UISelectBattleAbyss::OnCounterUpdate(const Def::Counter*, const Def::Counter&) {
  _ShowStatus();
  _ShowCost();
}

void UISelectBattleAbyss::OnGetItemsRefused(const Msg::GetItems::Res& res) {
  // An answer with operation 0 also counts as a refusal of the purchase. Without this reset, a
  // later purchase of the same item could trigger an entry the player no longer asked for.
  if (nPendingBuyIdx && (res.oper() == EVENT_MALL_BUY || res.oper() == 0)) nPendingBuyIdx = 0;
}

void UISelectBattleAbyss::_OnHide() {
  UIForm::_OnHide();
  // A purchase still waiting is forgotten on hide, so it can't start a fight from a closed form or
  // after the next showing.
  nPendingBuyIdx = 0;
  mShown.LeaveAll();
}

// The object is switched off only after the fade has had time to play; with no animator it goes
// off at once. The status becomes hide last, once the object is inactive.
engine::Routine UISelectBattleAbyss::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

bool UISelectBattleAbyss::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Gives the toggle that a message carries, or null when the argument holds something else. Both
  // selection handlers return at once on null.
  auto toggle = [&]() -> widgets::Toggle* {
    auto* const* c = std::get_if<engine::Component*>(&arg);
    return c ? dynamic_cast<widgets::Toggle*>(*c) : nullptr;
  };
  if (name == "OnSelChap") OnSelChap(toggle());
  else if (name == "OnSelDifficulty") OnSelDifficulty(toggle());
  else if (name == "OnStartHard") OnStartHard();
  else if (name == "OnStartSecret") OnStartSecret();
  else if (name == "OnBtnBuyTicket") OnBtnBuyTicket();
  else if (name == "OnRewDupAdd") OnRewDupAdd();
  else if (name == "OnRewDupDel") OnRewDupDel();
  else if (name == "OnClickExchangeBtn") OnClickExchangeBtn();
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnHideRules") OnHideRules();
  else if (name == "OnOpenCharge") OnOpenCharge();
  else if (name == "OnClose" || name == "OnBack") OnClose();
  else return false;
  // True means the name was known, not that the handler did anything: OnSelChap with a null toggle
  // still ends here.
  return true;
}
