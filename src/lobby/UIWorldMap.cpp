/*
 * Lists the area buttons anew at each show and turns a tap into a travel request. A tapped button
 * sends "OnClickArea" with itself as the argument to its goEvent object; the form's ReceiveMessage
 * turns that back into a button, and OnClickArea checks the scene row and the role's level before
 * it asks SceneManager for the change. Refresh sets the markers from the current Lobby mode.
 */
#include "lobby/UIWorldMap.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

void UIWorldMap::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  arBtns.clear();
  // The list is cleared first, since the form can be shown again and would otherwise hold each
  // button twice.
  for (UIWorldMapBtn* b : gameObject()->GetComponentsInChildren<UIWorldMapBtn>(true)) arBtns.emplace_back(b);
  Refresh();
  if (fnGuideChangeScenePending && fnGuideChangeScenePending()) UIWaitBlock::ShowUI(GameLang::GetText(829));
}

void UIWorldMap::Refresh() {
  Lobby* town = Lobby::Cur();
  // Outside the town mode the markers keep their last state.
  if (!town) return;
  const int32_t here = town->SceneIdx();
  for (auto& h : arBtns)
    if (UIWorldMapBtn* b = h.Get(); b && b->goEffCur) b->goEffCur->SetActive(b->nSceneIdx == here);
}

void UIWorldMap::OnClickArea(UIWorldMapBtn* btn) {
  if (!btn) return;
  const SceneConfMgr::SceneRow* row = SceneConfMgr::Instance().GetSceneConf(btn->nSceneIdx);
  if (!row) return;
  PlayerManager* pm = PlayerManager::Cur();
  const MainRole* me = pm ? pm->m_MainRole : nullptr;
  // Without a main role the level counts as 0, so a scene with a positive limit is refused.
  const int32_t level = me ? me->mRoleInfo.lvl() : 0;
  // The limit itself is enough: with a limit of 30, level 29 is refused and level 30 travels.
  if (level < row->rolelv_limit()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(830), ClientSettings::clErrorMsg);
    return;
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, "world map: to scene " + std::to_string(btn->nSceneIdx));
  SceneManager::Instance().ReqChangeScene(btn->nSceneIdx);
  UIWaitBlock::ShowUI(GameLang::GetText(831));
}

void UIWorldMap::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

bool UIWorldMap::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClickArea") {
    // The argument is read as an engine::Component*, the type OnClick casts to before sending;
    // keep both sides alike. Another kind of component becomes null here, which OnClickArea
    // ignores.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnClickArea(dynamic_cast<UIWorldMapBtn*>(c));
  } else if (name == "OnClose") {
    OnClose();
  } else {
    return false;
  }
  return true;
}

void UIWorldMapBtn::OnClick() {
  if (goEvent) widgets::SendMessage(goEvent.Get(), "OnClickArea", static_cast<engine::Component*>(this));
}

bool UIWorldMapBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick && name != "OnClick") return false;
  OnClick();
  return true;
}
