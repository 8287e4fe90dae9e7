/*
 * Ties each artifact component type to the string it is registered under, so the engine can match
 * that name to the type.
 */
#include "features/equip/ArtifactComponents.h"

#include "features/equip/UIArtifact.h"
#include "features/equip/UIArtifactItemButton.h"
#include "features/equip/UIArtifactSkill.h"
#include "features/equip/UIArtifactUpStarTip.h"

void RegisterArtifactComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIArtifact>("UIArtifact");
  reg.RegisterWithFields<UIArtifactItemButton>("UIArtifactItemButton");
  reg.RegisterWithFields<UIArtifactUpStarTip>("UIArtifactUpStarTip");
  // This type and several below have no header of their own name here; they are declared by the
  // included artifact and skill headers.
  reg.RegisterWithFields<UIArtifactUpItem>("UIArtifactUpItem");
  reg.RegisterWithFields<UIArtifactQuestItem>("UIArtifactQuestItem");
  reg.RegisterWithFields<UIArtifactSkill>("UIArtifactSkill");
  reg.RegisterWithFields<UIArtifactSkillSlot>("UIArtifactSkillSlot");
  reg.RegisterWithFields<UIArtifactSkillSelect>("UIArtifactSkillSelect");
  reg.RegisterWithFields<UIArtifactSkillBtn>("UIArtifactSkillBtn");
}
