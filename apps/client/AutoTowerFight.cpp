/*
 * Asks for a tower floor from the town, fights it and comes back, stepped by Update through the
 * same kind of stages as the other fights. Each frame of the fight passes its checks in a fixed
 * order: relive dialog, fallen hero, pause, then steering. OnPassLevel ends the fight from outside
 * the polling, and kFightSeconds ends it if no result comes. mTime restarts with the fight and
 * again with the result.
 */
#include "AutoTowerFight.h"

#include <cmath>
#include <string>

#include "AutoPause.h"
#include "AutoForms.h"
#include "AutoMeleeSteer.h"
#include "AutoTownReturn.h"
#include "ResultFormExit.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "battle/Battle.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleRelive.h"
#include "battle/UIBattleResultParts.h"
#include "battle/UIBattleWin.h"
#include "combat/UstateMgr.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/UIList.h"

namespace {
constexpr int32_t kAttackBoost = 104;  // the relive's unit state for the dialog's first choice

void TowerFightLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoTowerFight: " + text); }
}  // namespace

void AutoTowerFight::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& /*lstItemGain*/) {
  // Other fights report results as well; they count only while this step's own fight is on.
  if (mStage != Stage::fight) return;
  TowerFightLog("result status " + std::to_string(res.status()) + " after " + std::to_string(mRelives) + " relive(s)");
  mHUD.ReleaseAll();
  mPressed = false;
  mStage = Stage::result;
  mTime = 0;
}

void AutoTowerFight::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait:
      _InTown();
      break;
    case Stage::asked:
    case Stage::fight:
      if (auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur())) _InFight(pve);
      // The stage is tested again because _InFight may have just started the fight. The limit of
      // 60 seconds runs from the fight's start, so loading does not count, but time spent at the
      // relive dialog does.
      if (mStage == Stage::fight && mTime > kFightSeconds) {
        mHUD.ReleaseAll();
        mStage = Stage::returning;
        LeaveFightForTown(TowerFightLog, "the fight did not end");
      }
      break;
    case Stage::result:
      _InResult();
      break;
    case Stage::returning:
      if (BackInTown(TowerFightLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoTowerFight::_InTown() {
  Lobby* town = Lobby::Cur();
  UILobby* hub = Lobby::UI();
  if (Held() || !town || !town->bMainRoleBuiltAlready ||
      !PlayerManager::CurMainRoleComponent() || !hub || hub->GetActiveModalForm()) {
    // Keeps the clock at zero until the town is ready and no modal form is up.
    mTime = 0;
    return;
  }
  int32_t floor = 0;
  // The first row of the tower category in table order wins. If the table is missing or holds no
  // such row, floor stays 0 and the step is done without a fight.
  if (const auto& table = SceneConfMgr::Instance().mSceneBaseConf)
    for (const auto& row : table->item())
      if (row.cate() == kTowerCate) {
        floor = row.idx();
        break;
      }
  if (floor == 0) {
    mStage = Stage::done;
    return;
  }
  TowerFightLog("asking for tower floor " + std::to_string(floor));
  mStage = Stage::asked;
  mTime = 0;
  SceneManager::Instance().ReqChangeScene(floor);
}

// Acts once for each time the dialog appears, by way of mDialogSeen, but returns true for as long
// as it is up so that _InFight does not steer behind it. The flag clears when the dialog goes, so
// a second fall is logged anew.
bool AutoTowerFight::_AtReliveDialog(Battle_PVE* pve) {
  UIBattle* hud = pve->mUIBattle.Get();
  UIBattleRelive* dlg = hud ? hud->mUIRelive.Get() : nullptr;
  if (!dlg || !dlg->gameObject()->activeInHierarchy()) {
    mDialogSeen = false;
    return false;
  }
  if (mDialogSeen) return true;
  mDialogSeen = true;
  mHUD.ReleaseAll();
  mPressed = false;
  // With none left the dialog gives the level up as it opens.
  if (pve->mState == Battle::State::end) {
    TowerFightLog("the relive dialog has no relive left; the level is lost");
    return true;
  }
  TowerFightLog("the relive dialog shows \"" + LabelText(dlg->txtRemainTimes) + "\", price " + LabelText(dlg->txtCost));
  engine::Transform* buy = dlg->transform()->Find("Buy");
  // With kRelives at 1 the first fall buys and the second does not: mRelives is then 1 and the
  // dialog is left alone.
  if (mRelives >= kRelives || !buy) return true;
  ++mRelives;
  TowerFightLog("buying relive " + std::to_string(mRelives));
  // Set before the click, so _InFight can log the relived hero as soon as it has HP again.
  mAwaitRelive = true;
  widgets::Click(buy->gameObject());
  return true;
}

void AutoTowerFight::_InFight(Battle_PVE* pve) {
  // The end state is let through as well, because the relive dialog can be showing when the level
  // is already given up.
  if (pve->mState != Battle::State::run && pve->mState != Battle::State::end) return;
  if (mStage == Stage::asked) {
    if (pve->mState != Battle::State::run) return;
    TowerFightLog("fight start on floor " + std::to_string(pve->SceneIdx()));
    mStage = Stage::fight;
    mTime = 0;
  }
  if (_AtReliveDialog(pve)) return;
  PlayerMain* self = PlayerManager::CurMainRoleComponent();
  // The purchase shows itself only through the hero's HP, so the first frame with HP above zero is
  // taken as the relive and logged once.
  if (mAwaitRelive && self && !self->IsHPZero() && self->mPlayerAttr) {
    mAwaitRelive = false;
    TowerFightLog("relived with " + std::to_string(int(self->mPlayerAttr->GetHP())) + " of " +
                  std::to_string(int(self->mPlayerAttr->GetMaxHp())) + " HP" +
                  (self->mUstateMgr && self->mUstateMgr->Find(kAttackBoost) ? " and the attack boost" : ""));
  }
  // A fallen hero or an ended battle frees the keys; the stage stays at fight until the result or
  // the time limit.
  if (!self || self->IsHPZero() || pve->mState != Battle::State::run) {
    mHUD.ReleaseAll();
    mPressed = false;
    return;
  }
  // The run's first fight of the walker's own (the play driver fought the cave) is paused once,
  // when the relived hero takes a breath.
  if (auto* pause = gameObject()->GetComponent<AutoPause>();
      pause && pause->Step("AutoTowerFight", pve, mRelives > 0 && !mAwaitRelive)) {
    mHUD.ReleaseAll();
    mPressed = false;
    return;
  }
  PlayerMain* target = AutoMeleeSteer::NearestEnemy(self, pve);
  if (!target) {
    mHUD.ReleaseAll();
    return;
  }
  const float dx = target->GetPos().x - self->GetPos().x;
  const bool facing = (dx > 0) == (self->GetFaceX() > 0);
  // Being near does not count with the back turned: at dx = -0.8 and facing right, the stick goes
  // to -1 and turns the hero first.
  const bool inReach = std::fabs(dx) <= kReachX && facing;
  mHUD.Stick(inReach ? 0.0f : (dx > 0 ? 1.0f : -1.0f), 0);
  // The button changes at most once per kPressSeconds, while the stick above is set every frame.
  if ((mPressTime -= engine().time().deltaTime) > 0) return;
  mPressTime = kPressSeconds;
  // In reach the button alternates between pressed and released; out of reach the value is forced
  // to false, so a held button is let go at the next change.
  mPressed = inReach && !mPressed;
  mHUD.Hold(kAttackChain, mPressed);
}

void AutoTowerFight::_InResult() {
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  // Looked up before the attempt to leave, since its advice is read after that.
  UIBattleResultFail* fail = hud ? hud->gameObject()->GetComponentInChildren<UIBattleResultFail>() : nullptr;
  std::string shown;
  // Until the result form can be left or is given up on, this returns waiting and the next frame
  // tries again.
  const ResultExit how = LeaveByResultForm(mTime, shown);
  if (how == ResultExit::waiting) return;
  if (fail) {
    // Joins the names of the visible rows with commas; a row without a name label appears as "?".
    std::string advice;
    if (const UIList* l = fail->uilstRoles.Get())
      for (int i = 0; i < l->ActiveCount(); ++i)
        if (const auto* e = dynamic_cast<const UIBattleResultRewardItem*>(l->At(i)); e && e->gameObject()->activeSelf())
          advice += (advice.empty() ? "" : ", ") + (e->txtName.Get() ? e->txtName->text() : std::string("?"));
    TowerFightLog("the defeat form's advice for level " + std::to_string(fail->BattleRe.rank) + " and up: " + advice);
  }
  TowerFightLog(shown + (how == ResultExit::byForm ? "; leaving by it" : "; returning to the town"));
  // Both ways of leaving end here, and BackInTown is then polled until the town stands.
  mStage = Stage::returning;
}
