/*
 * Fills a component registry with the effect objects, their timing parts and the act-effect
 * manager, so that each can be made from a template by its string name.
 */
#include "fx/EffectComponents.h"

#include "fx/EfAct.h"
#include "fx/EfAutoEnableFromAlpha.h"
#include "fx/EfObjOnce.h"
#include "fx/EfOverlay.h"
#include "fx/EfPersistObj.h"
#include "fx/EfPet.h"
#include "fx/EfSubTiming.h"
#include "fx/EfUIObj.h"
#include "fx/EffectAutoDel.h"
#include "fx/PlayerEffectMgr.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterEffectComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<EfObjOnce>("EfObjOnce");
  reg.RegisterWithFields<EfObjDeath>("EfObjDeath");
  reg.RegisterWithFields<EfAct>("EfAct");
  reg.RegisterWithFields<EfPet>("EfPet");
  // Its RegisterFields only forwards to the inherited AddFields, so arRenderer is no template
  // field.
  reg.RegisterWithFields<EfUIObj>("EfUIObj");
  reg.RegisterWithFields<EfOverlay>("EfOverlay");
  reg.Register<EfOverlayRoot>("EfOverlayRoot");
  reg.RegisterWithFields<EfPersistObj>("EfPersistObj");
  reg.RegisterWithFields<EffectAutoDel>("EffectAutoDel");
  reg.RegisterWithFields<EfAnim>("EfAnim");
  reg.RegisterWithFields<EfTextureFrameAnimation>("EfTextureFrameAnimation");
  reg.RegisterWithFields<EffectChildTimeCtrl>("EffectChildTimeCtrl");
  reg.Register<EfAutoEnableFromAlpha>("EfAutoEnableFromAlpha");
  // Registered without fields: the player handle and the effect list are set at run time.
  reg.Register<PlayerEffectMgr>("PlayerEffectMgr");
}
