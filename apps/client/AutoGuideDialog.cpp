#include "AutoGuideDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "AutoForms.h"
#include "AutoQuest.h"
#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerInput.h"
#include "app/Client.h"
#include "battle/UINPCDialog.h"
#include "core/LogMgr.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/UIGuideCtrls.h"
#include "features/quest/UIQuestGuidePanel.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

namespace {
void GuideLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGuideDialog: " + text); }

// A full-screen form hides the town's scene, and the role walks only while the scene shows.
bool RoleCanWalk() {
  MainRole* me = PlayerManager::CurMainRole();
  const engine::GameObject* go = me ? me->PlayerGO() : nullptr;
  return go && go->activeInHierarchy();
}

// Where the guided walk stands, for a guide that does not end.
std::string WalkState() {
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* comp = me ? me->PlayerComponent() : nullptr;
  if (!comp || !comp->mInput) return "no main role";
  const engine::Vector3 at = comp->GetPos();
  const auto* walk = dynamic_cast<const PlayerInputHelper_Move*>(comp->mInput->mHelper.get());
  char text[128];
  if (walk && walk->bActive)
    std::snprintf(text, sizeof text, "the role at (%.1f, %.1f) walking to (%.1f, %.1f)", at.x, at.z, walk->fDestX,
                  walk->fDestZ);
  else
    std::snprintf(text, sizeof text, "the role at (%.1f, %.1f), not walking", at.x, at.z);
  return text;
}

const RoleQuest* Quest(int32_t idx) {
  Client* c = Client::Cur();
  return c && c->mQuestMgr ? c->mQuestMgr->FindByIndex(idx) : nullptr;
}
}  // namespace

void AutoGuideDialog::Start() { AutoQuest::setLeftToDialogs.insert(kReportQuest); }

void AutoGuideDialog::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  if ((mStage == Stage::next || mStage == Stage::done) && mDlg && mDlg->gameObject()->activeSelf()) {
    GuideLog("closing the elder's dialog shown again");
    mDlg->OnClose();
  }
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready ||
          !hub || hub->GetActiveForm())
        return;
      const RoleQuest* q = Quest(kReportQuest);
      if (!q || q->src.status() != Def::QUEST_STATUS_SUCCESS) {
        GuideLog("no finished report quest to hand in");
        mStage = Stage::done;
        return;
      }
      GuideLog("guiding quest " + std::to_string(kReportQuest));
      GuideActionMgr::Instance().InvokeQuestGuide(q, false);
      mStage = Stage::guiding;
      mTime = 0;
      return;
    }
    case Stage::guiding: {
      // The other drivers' forms may cover the town for a while: only the time the role can walk counts.
      // A bound on the held time too, so a role that never walks again cannot hold the run.
      if (!RoleCanWalk() && mHeld < kHeldSeconds) {
        mTime -= engine().time().deltaTime;
        mHeld += engine().time().deltaTime;
      }
      if (!GuideActionMgr::Instance().IsEmpty() && mTime < kGuideSeconds) return;
      if (!GuideActionMgr::Instance().IsEmpty()) {
        GuideLog("the guide did not end (" + std::to_string(GuideActionMgr::Instance().ActionCount()) +
                 " steps left, " + WalkState() + "); stopping it");
        GuideActionMgr::Instance().Clear();
      }
      auto* dlg = hub ? dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(kElderDialog)) : nullptr;
      if (!dlg) {
        GuideLog("the elder's dialog did not open");
        mStage = Stage::done;
        return;
      }
      GuideLog("talking to the elder");
      mDlg = dlg;
      dlg->SetFinishQuest(kReportQuest);
      mStage = Stage::talking;
      mTime = 0;
      return;
    }
    case Stage::talking: {
      UINPCDialog* dlg = mDlg.Get();
      // A popup shown over the dialog hides it until the popup closes: wait for it.
      if (dlg && !dlg->gameObject()->activeSelf() && hub && mTime < kCoveredSeconds &&
          std::ranges::any_of(hub->stkModalForms.lstForm, [dlg](const auto& f) { return f.Get() == dlg; })) {
        if (!mCovered) GuideLog("the dialog is covered by " + std::string(hub->GetActiveModalForm()
                                                                           ? hub->GetActiveModalForm()->gameObject()->name()
                                                                           : "another form"));
        mCovered = true;
        return;
      }
      if (!dlg || !dlg->gameObject()->activeSelf()) {
        GuideLog("the dialog ended after " + std::to_string(mTaps) + " taps");
        mStage = Stage::next;
        mTime = 0;
        return;
      }
      if (mTime < 0.3f) return;
      mTime = 0;
      if (++mTaps > 30) {
        dlg->OnClose();
        return;
      }
      // The first dialog's tutorial holds its hole over the continue button: tap through it.
      const UIGuideCtrls* tutorial = UIGuideCtrls::CurOverlay();
      if (widgets::Button* hole = tutorial ? tutorial->ShownHole() : nullptr) {
        if (!mTappedHole) GuideLog("tapping the tutorial's hole over the continue button");
        mTappedHole = true;
        widgets::Click(hole->gameObject());
        return;
      }
      dlg->OnContinue();
      return;
    }
    case Stage::next: {
      const RoleQuest* q = Quest(kReportQuest);
      const bool handedIn = q && q->src.status() == Def::QUEST_STATUS_DONE;
      if (!handedIn && mTime < 5.0f) return;
      engine::GameObject* go = hub ? hub->plQuestGuide.Get() : nullptr;
      const UIQuestGuidePanel* tracker = go ? go->GetComponent<UIQuestGuidePanel>() : nullptr;
      const std::string line = tracker && tracker->txtQuest ? tracker->txtQuest->text() : std::string("nothing");
      GuideLog(std::string(handedIn ? "quest handed in" : "the quest was not handed in") + "; the tracker shows " + line);
      // Back from the level the role may stand in the battle entrance's zone, which opens the
      // level choice as the guide walks it out; nobody asked for that choice.
      CloseLevelChoice("AutoGuideDialog", "the walk passed the battle entrance");
      mStage = Stage::done;
      return;
    }
    case Stage::done:
      return;
  }
}
