/*
 * Picks the title texts from the current mode's scene row in a coroutine begun by Start, then
 * waits and destroys its own object.
 */
#include "mode/UISceneTitle.h"

#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "scene/SceneConfMgr.h"

void UISceneTitle::RegisterFields(engine::ComponentTypeBuilder<UISceneTitle>& b) {
  b.Field("anmTitle", &UISceneTitle::anmTitle).Field("txtTitle", &UISceneTitle::txtTitle).Field("txtTitle2", &UISceneTitle::txtTitle2);
}

void UISceneTitle::Start() { StartCoroutine(crShow()); }

engine::Routine UISceneTitle::crShow() {
  GameMode* mode = GameMode::Cur();
  const eModeKind kind = mode && fnModeKind ? fnModeKind(mode) : eModeKind::other;
  const Config::SceneBase::Item* row = mode ? mode->SceneConf() : nullptr;
  if (row && kind != eModeKind::other) {
    std::string second;
    if (kind == eModeKind::battle) {
      const SceneConfMgr& scenes = SceneConfMgr::Instance();
      // Goes back from the stage to its entrance, then to the scene row of that entrance's lobby.
      // A miss at either step leaves the text empty, and the empty text still replaces the
      // template's.
      if (const auto* entrance = scenes.GetEntranceByPve(row->idx()))
        if (const auto* town = scenes.GetSceneConf(entrance->lobby())) second = town->name();
    }
    if (widgets::Label* t = txtTitle.Get()) t->SetText(row->name());
    if (widgets::Label* t = txtTitle2.Get()) t->SetText(second);
  }
  co_await engine::WaitForSeconds(kShowTime);
  engine().Destroy(gameObject());
}
