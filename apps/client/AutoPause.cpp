/*
 * Spreads one pause over two calls of Step. The first presses the back key and returns true; the
 * next reads the pause form, clicks its Cancel child and returns false. Both need a fight and
 * `breath`; a call without them changes nothing.
 */
#include "AutoPause.h"

#include <string>

#include "app/Client.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UIBattlePause.h"
#include "core/LogMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

bool AutoPause::Step(const char* who, Battle_PVE* pve, bool breath) {
  if (mState == State::done || !breath || !pve) return false;
  auto log = [who](const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, std::string(who) + ": " + text); };
  if (mState == State::none) {
    log("pressing the back key");
    mState = State::asked;
    if (Client* client = Client::Cur()) client->OnKeyBack();
    return true;
  }
  // Set before the form is looked up, so a form that did not open is logged once and the pause is
  // not tried again.
  mState = State::done;
  UIBattle* hud = pve->mUIBattle.Get();
  UIBattlePause* form = hud ? hud->mUIPause.Get() : nullptr;
  engine::Transform* goOn = form ? form->transform()->Find("Cancel") : nullptr;
  if (!form || !form->gameObject()->activeInHierarchy() || !goOn) {
    log("no pause form");
    return false;
  }
  // The labels are read before the click, while the form is still up.
  log(std::string("the pause form shows \"") + (form->txtChap.Get() ? form->txtChap->text() : "") + "\", \"" +
      (form->txtSceneNum.Get() ? form->txtSceneNum->text() : "") + "\"" + (pve->bPauseEverything ? ", the fight paused" : "") +
      "; going on");
  widgets::Click(goOn->gameObject());
  return false;
}
