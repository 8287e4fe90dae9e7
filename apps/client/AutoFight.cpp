#include "AutoFight.h"

#include <cmath>
#include <string>

#include "AutoForms.h"
#include "AutoPause.h"
#include "AutoPlay.h"
#include "AutoStageEntry.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBattlePVEWin.h"
#include "battle/UIBattleWin.h"
#include "core/LogMgr.h"
#include "features/role/UIRoleView.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/UIForm.h"
#include "ui/UIFormManager.h"
#include "ui/UIList.h"

namespace {
constexpr int32_t kScenePVE = 1;  // scene type of the single-player levels
constexpr int kSkillChain = 1;    // its first skill button, the first combo chain

void FightLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoFight: " + text); }

int32_t GroupOf(const PlayerMain* pl) {
  const NPC* npc = pl ? dynamic_cast<const NPC*>(pl->mOwner) : nullptr;
  return npc && npc->mSceneNPCConf ? npc->mSceneNPCConf->group_id() : 0;
}
}  // namespace

void AutoFight::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  if (mStage != Stage::fight) return;
  const int32_t st = res.status();
  const bool win = !(st == 0 || st == 12 || st == 13);
  const PlayerMain* self = PlayerManager::CurMainRoleComponent();
  FightLog(std::string("result ") + (win ? "win" : "lose") + " (status " + std::to_string(st) + ", " +
           std::to_string(res.level().star()) + " stars, " + std::to_string(lstItemGain.Count()) + " gains" +
           (self && self->mPlayerAttr ? ", " + std::to_string(int(self->mPlayerAttr->GetHP())) + " HP left" : "") +
           ")");
  _ReleaseKeys();
  mStage = Stage::result;
  mTime = 0;
}

void AutoFight::Update() {
  const float dt = engine().time().deltaTime;
  mTime += dt;
  switch (mStage) {
    case Stage::town:
      _InTown();
      break;
    case Stage::asked:
    case Stage::fight:
      if (auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur())) _InFight(pve);
      break;
    case Stage::result:
      _InResult();
      break;
    case Stage::returning:
      if (Lobby* town = Lobby::Cur(); town && town->bMainRoleBuiltAlready && Lobby::UI()) {
        FightLog("back in the town; opening the role view");
        mStage = Stage::viewing;
        mTime = 0;
        Lobby::UI()->InvokeUIRoleInfo();
      }
      break;
    case Stage::viewing:
      _InRoleView();
      break;
    case Stage::done:
      break;
  }
}

void AutoFight::_InResult() {
  // The win form presents the result, then shows its leave button, which the player taps.
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  UIBattleWin* form = hud ? hud->mUIWin.Get() : nullptr;
  widgets::Button* back = form ? form->btnBack.Get() : nullptr;
  if (back && back->gameObject()->activeInHierarchy()) {
    std::string lit;
    if (auto* pve = dynamic_cast<UIBattlePVEWin*>(form)) {
      int stars = 0;
      for (auto& h : pve->arStarEff)
        if (h.Get() && h->picStar.Get() && h->picStar->spriteName() == "star") ++stars;
      lit = ", " + std::to_string(stars) + " stars lit, gold " +
            (pve->txtAwardGold.Get() ? pve->txtAwardGold->text() : std::string("?")) + ", experience " +
            (pve->txtAwardExp.Get() ? pve->txtAwardExp->text() : std::string("?"));
    }
    FightLog("the win form shows its leave button" + lit + "; returning to the town");
    mStage = Stage::returning;
    widgets::Click(back->gameObject());
    return;
  }
  // The defeat form shows its advice, then its leave button at the end of its animation.
  UIBattleResultFail* fail = hud ? hud->gameObject()->GetComponentInChildren<UIBattleResultFail>() : nullptr;
  widgets::Button* leave = fail ? fail->btnBack.Get() : nullptr;
  if (leave && leave->gameObject()->activeInHierarchy()) {
    int shown = 0;
    if (const UIList* advice = fail->uilstRoles.Get())
      for (int i = 0; i < advice->ActiveCount(); ++i)
        if (advice->At(i) && advice->At(i)->gameObject()->activeSelf()) ++shown;
    FightLog("the defeat form shows " + std::to_string(shown) + " suggestions and its leave button; returning to the town");
    mStage = Stage::returning;
    widgets::Click(leave->gameObject());
    return;
  }
  if (mTime < kResultFormSeconds) return;
  FightLog("no result form to leave by; returning to the town");
  mStage = Stage::returning;
  if (b) b->ReturnToLobby(1);
}

void AutoFight::_InTown() {
  Lobby* town = Lobby::Cur();
  // The level choice the play driver's quest guide opens is the driver's.
  if (Held() || PlayDriverLive() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
    mTime = 0;
    return;
  }
  // The walker takes the role into the battle entrance, whose zone opens the level choice;
  // there the first single-player level the role may enter is started, as the stage form's
  // start does.
  const auto& table = SceneConfMgr::Instance().mSceneBaseConf;
  const MainRole* me = PlayerManager::Cur()->m_MainRole;
  mLevel = 0;
  if (table)
    for (const auto& row : table->item())
      if (row.type() == kScenePVE && me->mRoleInfo.lvl() >= row.rolelv_limit()) {
        mLevel = row.idx();
        break;
      }
  // The play driver fought it on its way into the town: it is not fought twice.
  if (const int32_t stars = AutoStageEntry::StarsOf(mLevel); stars > 0) {
    FightLog("level " + std::to_string(mLevel) + " is passed already (" + std::to_string(stars) + " stars)");
    mStage = Stage::returning;
    return;
  }
  UILobby* hub = Lobby::UI();
  UIForm* choice = hub ? hub->mUISelBattle.Get() : nullptr;
  if (!choice || !choice->gameObject()->activeInHierarchy()) return;
  FightLog("the battle entrance opened the level choice");
  if (mLevel == 0) {
    FightLog("no level to enter");
    mStage = Stage::done;
    return;
  }
  FightLog("asking for level " + std::to_string(mLevel) + " through the stage form");
  mLevel = AutoStageEntry::EnterThroughForm(mLevel);
  if (mLevel == 0) {
    mStage = Stage::done;
    return;
  }
  mStage = Stage::asked;
}

void AutoFight::_InFight(Battle_PVE* pve) {
  // The last wave's clearing ends the fight in the same frame: it is told once ended, too.
  if (mStage == Stage::fight && pve->mState == Battle::State::end) {
    _ReportClearedWaves(pve);
    _ReleaseKeys();
    return;
  }
  if (pve->mState != Battle::State::run) return;
  if (mStage == Stage::asked) {
    FightLog("fight start in level " + std::to_string(pve->SceneIdx()));
    mStage = Stage::fight;
    mGroups.clear();
    mWave = 0;
  }
  // After the first wave the player takes a breath.
  if (auto* pause = gameObject()->GetComponent<AutoPause>(); pause && pause->Step("AutoFight", pve, mWave >= 1)) {
    _ReleaseKeys();
    return;
  }
  PlayerMain* self = PlayerManager::CurMainRoleComponent();
  if (!self || self->IsHPZero()) {
    _ReleaseKeys();
    return;
  }
  PlayerMain* nearest = nullptr;
  float best = 0;
  // Only the level's NPCs: roles left over from the town are not fought.
  for (PlayerMain* e : pve->GetAllNPCs()) {
    if (!e || e->IsHPZero() || !e->mOwner || e->mOwner->nTeam == 1) continue;
    mGroups.try_emplace(GroupOf(e), false);
    const float d = std::fabs(e->GetPos().x - self->GetPos().x);
    if (!nearest || d < best) {
      nearest = e;
      best = d;
    }
  }
  _ReportClearedWaves(pve);
  _Steer(self, nearest);
}

void AutoFight::_ReportClearedWaves(Battle_PVE* pve) {
  for (auto& [group, cleared] : mGroups)
    if (!cleared && pve->GetNPCGroupRemain(group) == 0) {
      cleared = true;
      FightLog("wave " + std::to_string(++mWave) + " cleared (group " + std::to_string(group) + ")");
    }
}

void AutoFight::_Steer(PlayerMain* self, PlayerMain* target) {
  if (!target) {
    _ReleaseKeys();
    return;
  }
  const engine::Vector3 d = mLead.Gap(self, target);
  const bool inReachX = std::fabs(d.x) <= (mPresses % kChainPresses != 0 ? kChainReachX : kReachX);
  const bool inReachZ = std::fabs(d.z) <= kReachZ;
  // Within reach but turned away: a push of the stick toward it turns the role round.
  const bool facing = std::fabs(d.x) < 0.1f || (d.x > 0) == (self->GetFaceX() > 0);
  mHUD.Stick(inReachX && facing ? 0.0f : (d.x > 0 ? 1.0f : -1.0f), inReachZ ? 0.0f : (d.z > 0 ? 1.0f : -1.0f));
  const float dt = engine().time().deltaTime;
  mRest -= dt;
  mSkillRest -= dt;
  mPressTime -= dt;
  if (mSkillPressed > 0 && (mSkillPressed -= dt) <= 0) mHUD.Hold(kSkillChain, false);
  const bool inReach = inReachX && inReachZ && facing;
  if (inReach && mSkillRest <= 0 && !mPressed && mPresses % kChainPresses == 0) {
    // The skill chain's links between two attack chains: a tap on the skill button.
    mHUD.Hold(kSkillChain, true);
    mSkillPressed = kPressSeconds;
    mSkillRest = ++mSkillPresses % kSkillChainPresses != 0 ? kSkillLinkSeconds : kSkillSeconds;
    mRest = kRestSeconds;
  } else if (inReach && mRest <= 0) {
    // After a chain the player draws breath, and the monsters get their turn.
    if (mPressTime <= 0) {
      mPressed = !mPressed;
      mHUD.Hold(kAttackChain, mPressed);
      mPressTime = kPressSeconds;
      if (!mPressed && ++mPresses % kChainPresses == 0) mRest = kRestSeconds;
    }
  } else if (mPressed) {
    mPressed = false;
    mHUD.Hold(kAttackChain, false);
  }
}

void AutoFight::_InRoleView() {
  UILobby* hub = Lobby::UI();
  UIForm* view = hub ? hub->mUIRoleView.Get() : nullptr;
  auto* role = dynamic_cast<UIRoleView*>(view);
  if (!role || !role->gameObject()->activeInHierarchy()) {
    if (mTime < kResultSeconds) return;
    FightLog("the role view did not open");
    mStage = Stage::done;
    return;
  }
  const UIPackage* bag = role->uiPackage.Get();
  const UIList* cells = bag ? bag->uilstItems.Get() : nullptr;
  int filled = 0;
  std::string shown;
  for (int i = 0; cells && i < cells->nActiveCount; ++i)
    if (const auto* btn = dynamic_cast<const UIItemButton*>(cells->At(i)); btn && btn->mItem) {
      ++filled;
      shown += (shown.empty() ? ": " : ", ") + btn->mItem->name_count();
    }
  FightLog("the role view's bag shows " + std::to_string(cells ? cells->nActiveCount : 0) + " cells, " +
           std::to_string(filled) + " filled" + shown);
  for (UIEffectObjSpawn* glow : role->gameObject()->GetComponentsInChildren<UIEffectObjSpawn>())
    if (glow->IsPlaying()) FightLog("the role view plays the effect " + glow->sEffectPath);
  // Closed again, as a player would: the town announces opened features only over a bare hub.
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(role);
  FightLog("closed the role view");
  mStage = Stage::done;
}

void AutoFight::_ReleaseKeys() {
  mHUD.ReleaseAll();
  mLead.Reset();
  mPressed = false;
  mSkillPressed = 0;
}
