/*
 * Fills a component registry with the hit effects, the screen post-effects and the components of
 * the forms' 3D views, each under the string name its templates use.
 */
#include "fx/HitPostComponents.h"

#include "fx/CEffectManager.h"
#include "fx/hit/EfHitBase.h"
#include "fx/hit/EfHitObject.h"
#include "fx/post/CBlur.h"
#include "fx/post/CGrayscale.h"
#include "fx/post/CPostProcess.h"
#include "fx/post/CRendererB.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "fx/ui/UIPlayer3D.h"
#include "ui/UIObjRenderQueueAssign.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterHitAndPostComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<EfHitBlast>("EfHitBlast");
  reg.RegisterWithFields<EfHitLink>("EfHitLink");
  reg.RegisterWithFields<EfHitObject>("EfHitObject");
  // This type and the post-effects down to CRendererG are registered by name alone, so their
  // templates set no fields on them.
  reg.Register<CEffectManager>("CEffectManager");
  reg.Register<CPostProcess>("CPostProcess");
  reg.Register<CBlur>("CBlur");
  reg.Register<CGrayscale>("CGrayscale");
  reg.Register<CRendererB>("CRendererB");
  reg.Register<CRendererG>("CRendererG");
  reg.RegisterWithFields<UIPlayer3D>("UIPlayer3D");
  reg.RegisterWithFields<UIEffectObjSpawn>("UIEffectObjSpawn");
  reg.RegisterWithFields<UI3DMiniScene>("UI3DMiniScene");
  reg.Register<UI3DMiniSceneRoot>("UI3DMiniSceneRoot");
  reg.RegisterWithFields<UIObjRenderQueueAssign>("UIObjRenderQueueAssign");
}
