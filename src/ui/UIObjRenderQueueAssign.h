#pragma once
// Gives the materials of the renderers below it the render queue of a toolkit panel's draw
// calls (its lowest or highest) plus an offset, so 3D content draws among a form's widgets;
// transparent materials may get one more. Applied after each frame's updates when the queue
// changed, and again after each enabling. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIUtils.h"

namespace engine {
class Material;
}
namespace widgets {
class Panel;
}

class UIObjRenderQueueAssign : public engine::Component {
 public:
  engine::Handle<widgets::Panel> plRef;
  UIDef::eRenderQueueRefType eType = UIDef::eRenderQueueRefType::min;
  int nDelta = 0;
  bool bAdditionalRenderOrderForTransparent = true;
  bool bForceDoEveryFrame = false;
  // Told the new queue whenever the applied queue changes.
  std::function<void(int)> cbOnRQChange;
  int nLastRenderQueue = 0;

  void ForceRefreshRenderQueue();
  // -1 without a panel or before it has drawn; else its lowest or highest queue + nDelta.
  int CalcRenderQueue() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UIObjRenderQueueAssign>& b);

 protected:
  void LateUpdate() override;
  void OnDisable() override { nLastRenderQueue = 0; }

 private:
  void _Apply(int q);
  // Each material's queue before the first application: the transparency test reads it, not
  // the queue this component gave.
  int _OriginalQueue(const std::shared_ptr<engine::Material>& m);
  std::vector<std::pair<std::weak_ptr<engine::Material>, int>> mOriginal;
};
