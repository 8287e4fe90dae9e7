#include "features/equip/ArtifactComponents.h"

#include "features/equip/UIArtifactItemButton.h"

void RegisterArtifactComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIArtifactItemButton>("UIArtifactItemButton");
}
