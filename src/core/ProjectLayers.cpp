/*
 * Names engine layers, each only while the name is unused and the layer unnamed, so a second call
 * changes nothing and no existing layer is renamed.
 */
#include "core/ProjectLayers.h"

#include "platform/engine/Physics.h"

void ProjectLayers::Name(engine::Physics& ph) {
  const struct {
    int layer;
    const char* name;
  } table[] = {{kGUI, "GUI"}, {kPlayer, "Player"}, {kSceneObj, "SceneObj"}, {kPostProcess, "PostProcess"}, {kHide, "Hide"}};
  for (const auto& e : table)
    if (ph.NameToLayer(e.name) < 0 && ph.LayerToName(e.layer).empty()) ph.SetLayerName(e.layer, e.name);
  if (ph.NameToLayer("UI3D") < 0 && ph.LayerToName(kUI3D).empty()) ph.SetLayerName(kUI3D, "UI3D");
}
