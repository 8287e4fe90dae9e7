#pragma once
// What the play drivers read off the forms they drive: whether a form is up, a label's text,
// the HUD button that attacks; and how a road step waits for the form it opened.
#include <functional>
#include <string>

#include "AutoRoad.h"
#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "ui/UIForm.h"
#include "ui/UIWaitBlock.h"

// The HUD's attack button: holding it drives the normal attack chain.
inline constexpr int kAttackChain = 0;

// The form a hub's cached handle names, if it is an F and fully shown (not fading in or out).
template <class F>
F* ShownForm(const engine::Handle<UIForm>& cache) {
  F* f = cache ? dynamic_cast<F*>(cache.Get()) : nullptr;
  return f && f->eStatus() == UIForm::show ? f : nullptr;
}

// The first F in the scene that is active and fully shown.
template <class F>
F* ShownForm(engine::Engine& e) {
  for (F* f : e.FindObjectsOfType<F>())
    if (f->gameObject()->activeInHierarchy() && f->eStatus() == UIForm::show) return f;
  return nullptr;
}

// The first F in the scene that is active, still fading in or not.
template <class F>
F* ActiveForm(engine::Engine& e) {
  for (F* f : e.FindObjectsOfType<F>())
    if (f->gameObject()->activeInHierarchy()) return f;
  return nullptr;
}

// The form is shown and on top of the hub's forms, so a press reaches it.
template <class F>
bool OnTopOfHub(const engine::Handle<F>& form) {
  const UILobby* hub = Lobby::UI();
  return form && form->eStatus() == UIForm::show && hub && hub->GetActiveNonModalForm() == form.Get();
}

// Closes the level choice when the battle entrance's zone opened it over a town step that did
// not ask for it (the role's walk passed the zone), saying `why` under `who`; whether it was up.
inline bool CloseLevelChoice(const std::string& who, const std::string& why) {
  UILobby* hub = Lobby::UI();
  UIForm* choice = hub ? hub->mUISelBattle.Get() : nullptr;
  if (!choice || !choice->gameObject()->activeInHierarchy() || choice->eStatus() >= UIForm::fadeout) return false;
  LogMgr::Log(LogMgr::LOG_SYSTEM, who + ": " + why + "; closing the level choice it opened");
  hub->HideForm(choice);
  return true;
}

// The wait overlay is down, so the screen takes a press again.
inline bool WaitBlockDown() {
  const engine::GameObject* w = UIWaitBlock::goUI.Get();
  return !(w && w->activeInHierarchy());
}

// A label's text; empty when the form has no such label.
inline std::string LabelText(const engine::Handle<widgets::Label>& l) { return l ? l->text() : std::string(); }

// Waits for the first F in the scene to show (kept in `form`) and settle; gives the step up with
// `why` when it does not within kRoadAnswerSeconds.
template <class F>
engine::Routine RoadAwaitForm(RoadRun& run, engine::Handle<F>& form, std::string why) {
  const double from = run.eng->time().time;
  for (;;) {
    if (!form)
      for (F* f : run.eng->template FindObjectsOfType<F>()) form = f;
    const double waited = run.eng->time().time - from;
    if (form && form->eStatus() == UIForm::show && waited >= kRoadSettleSeconds) co_return;
    if (waited >= kRoadAnswerSeconds) {
      run.GiveUp(why);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// A town step's form, opened from the hub in the step's hub turn (saying `line`, if any, under
// the step's prefix) and awaited as RoadAwaitForm does; the step is given up when the hub is gone.
template <class F>
engine::Routine RoadOpenForm(RoadRun& run, engine::Handle<F>& form, std::string name, std::string line,
                             std::function<void(UILobby&)> open) {
  co_await RoadHubTurn(run, run.sWho, name);
  UILobby* hub = Lobby::UI();
  if (!hub) {
    run.GiveUp("left the town");
    co_return;
  }
  if (!line.empty()) LogMgr::Log(LogMgr::LOG_SYSTEM, run.sWho + ": " + line);
  open(*hub);
  co_await RoadAwaitForm(run, form, "the " + name + " did not open");
}
