#pragma once
// Where forms put their mini scene: the newest root is the current one, and it holds at most
// one scene, made from a packaged template and destroyed by the next or by a clear.
#include <string_view>

#include "fx/ui/UI3DMiniScene.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UI3DMiniSceneRoot : public engine::Component {
 public:
  engine::Handle<UI3DMiniScene> mCurScene;

  static UI3DMiniSceneRoot* GetCur();
  // The scene "Prefab/GUI/MiniScene/<res>" under the root, or null when there is none.
  UI3DMiniScene* CreateMiniScene(std::string_view res);
  void ClearMiniScene();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
