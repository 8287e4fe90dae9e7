#pragma once
// What the play drivers read off the forms they drive: whether a form is up, a label's text,
// the HUD button that attacks; and how a road step waits for the form it opened.
#include <string>

#include "AutoRoad.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "ui/UIForm.h"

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
