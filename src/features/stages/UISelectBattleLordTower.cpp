/*
 * Fills the tower form with the lord tower's floors and rules by overriding steps of
 * UISelectBattleTower, whose show and counter-update routines still set the order of work.
 * RefreshTowerStatus copies the status of TowerLordMgr into mTowerStatus; labels, detail panel and
 * floor looks are then drawn from that copy, so it has to be refreshed before them. The current
 * floor is a zero-based index: lower floors count as passed, higher ones as locked. Starting ends
 * in a scene request and sweeping in a counter sent through the script interface.
 */
#include "features/stages/UISelectBattleLordTower.h"

#include <algorithm>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneManager.h"
#include "scene/SceneNpcConf.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kSecretRoomCounters[] = {14510, 14511, 14512};
}  // namespace

// ---------------------------------------------------------------- floor button

void UISelectBattleLordTowerBtn::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleLordTowerBtn>& b) {
  UISelectBattleTowerBtn::AddFields(b);
  b.Field("txtOpened", &UISelectBattleLordTowerBtn::txtOpened);
}

void UISelectBattleLordTowerBtn::ShowPve(const Config::SceneBase::Item* row, int32_t index, const TowerStatus& st) {
  // The column hands a null row to buttons past the last floor. Buttons are reused between fills,
  // so the floor text of an earlier fill is cleared here.
  UISelectBattleTowerBtn::ShowPve(row, index, st);
  if (!row)
    if (widgets::Label* t = txtOpened.Get()) t->SetText("");
}

void UISelectBattleLordTowerBtn::_ShowLook(int32_t index, const TowerStatus& st) {
  widgets::Label* t = txtOpened.Get();
  if (!t || !picLock) return;
  // With no form set, or one of another type, the cast gives null and the stock colours are used.
  // With current floor 3, indices 0 to 2 read as passed, 3 as current, and from 4 on the text is
  // empty and the lock shows.
  auto* form = dynamic_cast<UISelectBattleLordTower*>(mForm.Get());
  const engine::Color passed = form ? form->clTowerTextPassed : UIUtils::COLOR_CAN_DO;
  const engine::Color cur = form ? form->clTowerTextCur : UIUtils::COLOR_YELLOW;
  const engine::Color locked = form ? form->clTowerTextLocked : UIUtils::COLOR_YELLOW;
  if (index < st.nCurLevelNum) {
    t->SetText(FormKit::Text(328));
    t->SetColor(passed);
  } else if (index == st.nCurLevelNum) {
    t->SetText(FormKit::Text(329));
    t->SetColor(cur);
  } else {
    t->SetText("");
    t->SetColor(locked);
  }
  picLock->gameObject()->SetActive(index > st.nCurLevelNum);
}

// ---------------------------------------------------------------- detail panel

void UISelectBattleLordTowerLevelDetail::RegisterFields(
    engine::ComponentTypeBuilder<UISelectBattleLordTowerLevelDetail>& b) {
  UISelectBattleTowerLevelDetail::AddFields(b);
}

void UISelectBattleLordTowerLevelDetail::RefreshStatus(const TowerStatus& st) {
  // This tower has no timed sweep, so the waiting panel is put away and the normal controls come
  // up whatever the status says.
  if (plSweepWait) plSweepWait->SetActive(false);
  if (plOP) plOP->SetActive(true);
  widgets::Label* label = txtBtnSweep.Get();
  if (!btnSweep || !label) return;
  if (st.nCanSweepToLevelNum < 1) {
    label->SetText(FormKit::Text(330));
  } else if (st.nCanSweepToLevelNum < st.nCurLevelNum) {
    label->SetText(FormKit::Text(331));
  } else {
    btnSweep->SetIsEnabled(true);
    // The sweep target is a zero-based index and players count from one: index 4 is printed as 5.
    label->SetText(TextFormat::FormatData(FormKit::Text(332), st.nCanSweepToLevelNum + 1));
  }
}

// ---------------------------------------------------------------- the form

UISelectBattleLordTower::UISelectBattleLordTower() : clTowerTextLocked(UIUtils::COLOR_YELLOW) {
  // Keeps _OnShow of the base from opening the reward panel by itself; the player opens it with
  // the button.
  bOpenRewardsOnShow = false;
}

void UISelectBattleLordTower::RegisterFields(engine::ComponentTypeBuilder<UISelectBattleLordTower>& b) {
  UISelectBattleTower::AddFields(b);
  b.Field("lv", &UISelectBattleLordTower::lv)
      .Field("hpTxt", &UISelectBattleLordTower::hpTxt)
      .Field("picHP", &UISelectBattleLordTower::picHP);
}

// The base routines call this virtual, so the same mTowerStatus holds lord tower figures
// throughout this form.
void UISelectBattleLordTower::RefreshTowerStatus() { mTowerStatus = TowerLordMgr::Instance().GetTowerStatus(); }

void UISelectBattleLordTower::_RefreshStatus() {
  const TowerStatus& st = mTowerStatus;
  // Entries left, with a floor of zero in the label: 3 allowed and 4 used would give -1 and prints
  // 0. The start button stays enabled with none left, because OnStartBattle answers that case with
  // a message.
  const int32_t left = st.nResetMaxCount - st.nResetDoneCount;
  if (widgets::Label* t = txtResetRemain.Get()) t->SetText(TextFormat::FormatData(FormKit::Text(311), left < 1 ? 0 : left));
  if (widgets::Button* b = btnStartBattle.Get()) b->SetIsEnabled(true);
  if (widgets::Button* b = btnReset.Get()) b->SetIsEnabled(st.nResetDoneCount < st.nResetMaxCount);
  if (UISelectBattleTowerLevelDetail* d = mBattleDetail.Get()) d->RefreshStatus(st);
  LogMgr::Log(LogMgr::LOG_UI, "lord tower: floor " + std::to_string(st.nCurLevelNum) + ", entries used " +
                                  std::to_string(st.nResetDoneCount) + "/" + std::to_string(st.nResetMaxCount) +
                                  ", sweep target floor index " + std::to_string(st.nCanSweepToLevelNum));
}

void UISelectBattleLordTower::_RefreshDetail() {
  UISelectBattleTower::_RefreshDetail();
  const auto& floors = Floors();
  if (floors.empty()) return;
  // After the last floor is beaten the current index equals the floor count, so it is clamped: 30
  // floors and index 30 give 29, the top floor's boss.
  const int32_t index = std::max(std::min(mTowerStatus.nCurLevelNum, int32_t(floors.size()) - 1), 0);
  _RefreshBossHP(floors[size_t(index)].idx());
}

void UISelectBattleLordTower::_RefreshBossHP(int32_t scene) {
  const SceneNpcConf::SceneNpcConfInScene* placed = SceneNpcConf::Instance().GetSceneNPCConf(scene);
  if (!placed) return;
  const NPCRoleConf& npcs = NPCRoleConf::Instance();
  MainRole* me = PlayerManager::CurMainRole();
  // From the last placement to the first: the first counting one in list order is shown.
  for (auto it = placed->npcs.rbegin(); it != placed->npcs.rend(); ++it) {
    const SceneNpcConf::Row* pl = *it;
    const Config::RoleNPC::Item* row = pl ? npcs.Find(pl->npcidx()) : nullptr;
    // A placement counts as the boss by its group or by its row type; either one is enough.
    if (!row || (pl->group_id() != kBossGroup && row->type() != "4")) continue;
    const auto attr = npcs.GetAttr(NPCRoleConf::GetAttrIdx(*pl, *row), NPCRoleConf::GetAttrRefIdx(*pl, *row),
                                   SceneConfUtils::NPCLevelFromSceneNPCLevel(pl->level()));
    const int32_t full = attr ? attr->hp() : 0;
    const int32_t rec = me ? me->GetCounterNum(COUNTER_RECORD_LOARD_TOWER_BOSS_HP, 0) : 0;
    widgets::Label* txt = hpTxt.Get();
    widgets::Sprite* bar = picHP.Get();
    if (!txt || !bar) continue;
    // No recorded value means an untouched boss, shown at full health. A record of 300 against
    // 1200 prints 300/1200 and fills a quarter of the bar.
    if (rec < 1) {
      txt->SetText(std::to_string(full) + "/" + std::to_string(full));
      bar->SetFillAmount(1);
    } else {
      txt->SetText(std::to_string(rec) + "/" + std::to_string(full));
      // A boss row without hit points shows an empty bar rather than an endless one.
      bar->SetFillAmount(full > 0 ? float(rec) / float(full) : 0.0f);
    }
  }
  if (hpTxt) LogMgr::Log(LogMgr::LOG_UI, "lord tower boss: " + hpTxt->text());
}

void UISelectBattleLordTower::OnStartBattle() {
  UISelectBattleTowerLevelDetail* d = mBattleDetail.Get();
  if (!d || !d->mPveConf) return;
  // Read again at the click, so that the entries used are the latest the manager knows. With
  // kEntries at 3, a count of 2 still lets the player in and 3 is refused.
  RefreshTowerStatus();
  if (kEntries - mTowerStatus.nResetDoneCount > 0) {
    LogMgr::Log(LogMgr::LOG_UI, "lord tower: enter floor " + std::to_string(d->mPveConf->idx()));
    UIWaitBlock::ShowUI(FormKit::Text(316));
    SceneManager::Instance().ReqChangeScene(d->mPveConf->idx());
  } else {
    HUDInfo::ShowErrorMsg(FormKit::Text(286));
  }
}

void UISelectBattleLordTower::OnSweepBattle() {
  const TowerStatus& st = mTowerStatus;
  if (st.nCanSweepToLevelNum < 1) {
    // The checks run from the most basic reason to the last, and the first that fits gives the
    // message. A waiting reward mail blocks a new sweep until it is gone.
    HUDInfo::ShowErrorMsg(FormKit::Text(317));
  } else if (GetRewardMail()) {
    // Unlike the tower, a target equal to the current floor can be swept: current 4 and target 4
    // pass here and go up to floor 5 as players count, while the base form refuses the same pair.
    HUDInfo::ShowErrorMsg(FormKit::Text(319));
  } else if (st.nCanSweepToLevelNum >= st.nCurLevelNum) {
    LogMgr::Log(LogMgr::LOG_UI, "lord tower: sweep to floor " + std::to_string(st.nCanSweepToLevelNum + 1));
    UIWaitBlock::ShowUI(FormKit::Text(321));
    ScriptInterface::MainRoleScriptInterface::SendCounter(COUNTER_BABEL_SWEEP, 0);
  } else {
    HUDInfo::ShowErrorMsg(FormKit::Text(320));
  }
}

void UISelectBattleLordTower::_IsShowSecretRoom() {
  // Read as the tower does; this form has no marker to change.
  if (MainRole* me = PlayerManager::CurMainRole())
    for (int32_t c : kSecretRoomCounters) (void)me->GetCounterNum(c, 0);
}
