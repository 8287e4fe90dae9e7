/*
 * Binds ten component classes from four headers to name strings in the registry the caller passes
 * in. Nothing is created here.
 */
#include "features/stages/AtlasComponents.h"

#include "features/stages/UIDungeon.h"
#include "features/stages/UIDungeonAtlasCombineList.h"
#include "features/stages/UIDungeonAtlasDetail.h"
#include "features/stages/UIDungeonCardList.h"

// Items, buttons and attribute lines have their own entries beside the forms that use them,
// because each is a component type looked up by its own name.
void RegisterAtlasComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIDungeon>("UIDungeon");
  reg.RegisterWithFields<UIDungeonAtlasItem>("UIDungeonAtlasItem");
  reg.RegisterWithFields<UIDungeonAtlasDetail>("UIDungeonAtlasDetail");
  reg.RegisterWithFields<UIDungeonAtlasCombineList>("UIDungeonAtlasCombineList");
  reg.RegisterWithFields<UIDungeonAtlasGroupItem>("UIDungeonAtlasGroupItem");
  reg.RegisterWithFields<UIDungeonAtlasItemButton>("UIDungeonAtlasItemButton");
  reg.RegisterWithFields<UIDungeonAtlasGroupAttrLine>("UIDungeonAtlasGroupAttrLine");
  reg.RegisterWithFields<UIDungeonCardList>("UIDungeonCardList");
  reg.RegisterWithFields<UIDungeonAtlasPackageGroup>("UIDungeonAtlasPackageGroup");
  reg.RegisterWithFields<UIDungeonCardRecycle>("UIDungeonCardRecycle");
}
