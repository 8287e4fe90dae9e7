#pragma once
// A widget's effect (a button's or an icon's glow): spawns its UI effect once under the widget,
// restarts it on each play, hides it once played out and keeps its materials at the render
// queue of the toolkit panel it sits in, plus an offset. Main thread only.
#include <string>

#include "fx/EfUIObj.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIUtils.h"

namespace widgets {
class Panel;
}

class UIEffectObjSpawn : public engine::Component {
 public:
  std::string sEffectPath;
  bool bAutoStartEffect = true;
  engine::Handle<widgets::Panel> plRenderQueueRef;
  UIDef::eRenderQueueRefType eRenderQueueRefType = UIDef::eRenderQueueRefType::min;
  int nRenderQueueDelta = 0;
  bool bIterateDeepForRQ = false;
  engine::Handle<EfUIObj> mEfObj;
  int nLastRenderQueue = 0;

  void PlayEffect();
  void ClearEffect();
  bool IsPlaying() const;
  void ForceRefreshRenderQueue();
  // -1 without a panel or before it has drawn; else its lowest or highest queue + the offset.
  int CalcRenderQueue() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UIEffectObjSpawn>& b);

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  // The effect goes with its spawner, at once, even when the spawner goes on its own.
  void OnDestroy() override;

 private:
  void _Spawn();
  void _Apply(int q);
};
