/*
 * Drives a form through showing and hiding by one status value, which decides whether a request
 * runs the hooks, just regains focus or does nothing. DoShowUI and DoHideUI change the status
 * before calling the hook, so a nested request from inside it sees the new state. Hiding ends in a
 * routine that subclasses may stretch over time.
 */
#include "ui/UIForm.h"

#include <algorithm>
#include <exception>

#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Panel.h"
#include "script/ScriptMgr.h"
#include "ui/UILuaBinding.h"

void UIForm::DoShowUI(const FunctionParamSet* fps) {
  if (mStatus == fadein) return;
  if (mStatus == show) {
    _OnRegainFocus();
    return;
  }
  mStatus = show;
  // Cancels a hide routine that has not finished.
  StopAllCoroutines();
  gameObject()->SetActive(true);
  // The status is already show here, so after a throwing hook the form stays active and a later
  // hide still runs its hide hook.
  try {
    _OnShow(fps);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  } catch (...) {
    LogMgr::LogException(std::current_exception());
  }
}

void UIForm::DoHideUI(bool /*bHideImmdiate*/) {
  if (mStatus == none || mStatus == fadeout || mStatus == hide) {
    // In these states no hide hook is due: the form was not shown, or DoHideUI has called it
    // already. The object still goes inactive at once, even where crHide would have waited.
    gameObject()->SetActive(false);
    return;
  }
  mStatus = fadeout;
  _OnHide();
  // Under an inactive parent the form stays in fadeout until it is shown or hidden again.
  if (gameObject()->activeInHierarchy()) StartCoroutine(crHide());
}

engine::Routine UIForm::crHide() {
  gameObject()->SetActive(false);
  mStatus = hide;
  co_return;
}

void UIForm::_OnShow(const FunctionParamSet* /*fps*/) {
  ScriptMgr::Instance().ScriptStaticCall("FormEvent.OnFormShow", {UILuaBinding::Obj(this)});
  _DefaultAudioOnShow();
}

void UIForm::_OnHide() { ScriptMgr::Instance().ScriptStaticCall("FormEvent.OnFormHide", {UILuaBinding::Obj(this)}); }

void UIForm::OnDestroy() {
  // A form in fadeout or hide had its hook in DoHideUI. Forget comes last because the hook may
  // still pass this form to Lua.
  if (mStatus == fadein || mStatus == show) _OnHide();
  UILuaBinding::Forget(this);
}

void UIForm::AddTag(std::string_view s) {
  if (!CheckTag(s)) lstTag.emplace_back(s);
}

void UIForm::RemoveTag(std::string_view s) {
  // AddTag admits no duplicates, so erasing the first match is enough.
  auto it = std::find(lstTag.begin(), lstTag.end(), s);
  if (it != lstTag.end()) lstTag.erase(it);
}

bool UIForm::CheckTag(std::string_view s) const { return std::find(lstTag.begin(), lstTag.end(), s) != lstTag.end(); }

void UIForm::RebuildMainPanel(bool bAllPanels) {
  std::vector<widgets::Panel*> panels;
  if (!bAllPanels) {
    if (auto* p = gameObject()->GetComponent<widgets::Panel>()) panels.push_back(p);
  } else {
    panels = gameObject()->GetComponentsInChildren<widgets::Panel>(false);
  }
  // A rebuild runs the toolkit's pass over every panel, so all are marked after all rebuilt.
  for (widgets::Panel* p : panels) p->RebuildAllDrawCalls();
  for (widgets::Panel* p : panels) p->SetDirty();
}

void UIForm::_DefaultAudioOnShow() {
  if (PubAudioPlayer* player = PubAudioPlayer::GetCurrent())
    player->PlaySound(IsModal ? "ui/formmodalshow" : "ui/formshow", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}
