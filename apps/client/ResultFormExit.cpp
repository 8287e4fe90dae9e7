/*
 * Looks once per call for the result form's leave button and presses it, or returns to the lobby
 * directly once the time limit has passed.
 */
#include "ResultFormExit.h"

#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleWin.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"

namespace {
// A form that shows its leave button later than this is left anyway.
constexpr float kFormSeconds = 12.0f;
// The HUD's delay and this long without a form: none comes.
constexpr float kNoFormSeconds = 1.5f;
}  // namespace

ResultExit LeaveByResultForm(float fWaited, std::string& shown) {
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  engine::Component* form = hud ? hud->mUIWin.Get() : nullptr;
  widgets::Button* back = hud && hud->mUIWin.Get() ? hud->mUIWin->btnBack.Get() : nullptr;
  // The win form has a handle on the HUD; the fail form is searched for among the HUD's children.
  if (!form && hud)
    if (auto* fail = hud->gameObject()->GetComponentInChildren<UIBattleResultFail>()) {
      form = fail;
      back = fail->btnBack.Get();
    }
  if (back && back->gameObject()->activeInHierarchy()) {
    shown = "the " + form->gameObject()->name() + " form shows its leave button";
    widgets::Click(back->gameObject());
    return ResultExit::byForm;
  }
  // A form that turns up extends the limit, counted from the same start. With a HUD delay of 2
  // seconds the direct exit comes at 3.5 without a form and at 12 with one.
  const float limit = form ? kFormSeconds : (hud ? hud->fBattleResultDelay : 0) + kNoFormSeconds;
  if (fWaited < limit) return ResultExit::waiting;
  shown = form ? "the result form shows no leave button" : "no result form";
  if (b) b->ReturnToLobby(1);
  return ResultExit::direct;
}

const char* ResultWord(int32_t status) {
  return !(status == 0 || status == 12 || status == 13) ? "win" : "lose";
}
