#include "AutoGuideDialog.h"

#include <algorithm>
#include <cstdio>
#include <functional>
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
  if (bTalked && mDlg && mDlg->gameObject()->activeSelf()) {
    GuideLog("closing the elder's dialog shown again");
    mDlg->OnClose();
  }
}

bool AutoGuideDialog::Ready() const {
  UILobby* hub = Lobby::UI();
  return RoadInTown() && hub && !hub->GetActiveForm();
}

engine::Routine AutoGuideDialog::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoGuideDialog";
  const RoleQuest* q = Quest(kReportQuest);
  if (!q || q->src.status() != Def::QUEST_STATUS_SUCCESS) {
    GuideLog("no finished report quest to hand in");
    co_return;
  }
  GuideLog("guiding quest " + std::to_string(kReportQuest));
  GuideActionMgr::Instance().InvokeQuestGuide(q, false);
  co_await _Guide();
  UILobby* hub = Lobby::UI();
  auto* dlg = hub ? dynamic_cast<UINPCDialog*>(hub->InvokeUINPCDlg(kElderDialog)) : nullptr;
  if (!dlg) {
    run->GiveUp("the elder's dialog did not open");
    co_return;
  }
  GuideLog("talking to the elder");
  mDlg = dlg;
  dlg->SetFinishQuest(kReportQuest);
  co_await _Talk();
  bTalked = true;
  const std::function<bool()> handedIn = [] {
    const RoleQuest* r = Quest(kReportQuest);
    return r && r->src.status() == Def::QUEST_STATUS_DONE;
  };
  co_await RoadWait(*run, handedIn);
  hub = Lobby::UI();
  engine::GameObject* go = hub ? hub->plQuestGuide.Get() : nullptr;
  const UIQuestGuidePanel* tracker = go ? go->GetComponent<UIQuestGuidePanel>() : nullptr;
  const std::string line = tracker && tracker->txtQuest ? tracker->txtQuest->text() : std::string("nothing");
  GuideLog(std::string(handedIn() ? "quest handed in" : "the quest was not handed in") + "; the tracker shows " + line);
  // Back from the level the role may stand in the battle entrance's zone, which opens the
  // level choice as the guide walks it out; nobody asked for that choice.
  CloseLevelChoice("AutoGuideDialog", "the walk passed the battle entrance");
}

engine::Routine AutoGuideDialog::_Guide() {
  // The other drivers' forms may cover the town for a while: only the time the role can walk counts.
  // A bound on the held time too, so a role that never walks again cannot hold the run.
  float walked = 0, held = 0;
  while (!GuideActionMgr::Instance().IsEmpty() && walked < kGuideSeconds) {
    co_await engine::NextFrame();
    const float dt = engine().time().deltaTime;
    if (!RoleCanWalk() && held < kHeldSeconds) held += dt;
    else walked += dt;
  }
  if (!GuideActionMgr::Instance().IsEmpty()) {
    GuideLog("the guide did not end (" + std::to_string(GuideActionMgr::Instance().ActionCount()) + " steps left, " +
             WalkState() + "); stopping it");
    GuideActionMgr::Instance().Clear();
  }
}

engine::Routine AutoGuideDialog::_Talk() {
  float sinceTap = 0;
  for (;; co_await engine::NextFrame(), sinceTap += engine().time().deltaTime) {
    UINPCDialog* dlg = mDlg.Get();
    UILobby* hub = Lobby::UI();
    // A popup shown over the dialog hides it until the popup closes: wait for it.
    if (dlg && !dlg->gameObject()->activeSelf() && hub && sinceTap < kCoveredSeconds &&
        std::ranges::any_of(hub->stkModalForms.lstForm, [dlg](const auto& f) { return f.Get() == dlg; })) {
      if (!mCovered) GuideLog("the dialog is covered by " + std::string(hub->GetActiveModalForm()
                                                                         ? hub->GetActiveModalForm()->gameObject()->name()
                                                                         : "another form"));
      mCovered = true;
      continue;
    }
    if (!dlg || !dlg->gameObject()->activeSelf()) {
      GuideLog("the dialog ended after " + std::to_string(mTaps) + " taps");
      co_return;
    }
    if (sinceTap < kTapSeconds) continue;
    sinceTap = 0;
    if (++mTaps > 30) {
      dlg->OnClose();
      continue;
    }
    // The first dialog's tutorial holds its hole over the continue button: tap through it.
    const UIGuideCtrls* tutorial = UIGuideCtrls::CurOverlay();
    if (widgets::Button* hole = tutorial ? tutorial->ShownHole() : nullptr) {
      if (!mTappedHole) GuideLog("tapping the tutorial's hole over the continue button");
      mTappedHole = true;
      widgets::Click(hole->gameObject());
      continue;
    }
    dlg->OnContinue();
  }
}
