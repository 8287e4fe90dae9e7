/*
 * Fills a component registry with the effect behaviours, the particle and sprite batches and the
 * render helpers, each under a fixed string name. Types that publish fields go through
 * RegisterWithFields, which lets a template set those values, while types without a field list go
 * through Register. The function keeps no state of its own and writes only to the registry it is
 * given.
 */
#include "fx/EffectBehaviourComponents.h"

#include "fx/batch/BatchPS.h"
#include "fx/batch/BatchedSprite.h"
#include "fx/batch/EfBatchLocalSubPS.h"
#include "fx/batch/EfBatchWorldEmitter.h"
#include "fx/behave/EfParticleBehaviours.h"
#include "fx/behave/EfPlacement.h"
#include "fx/behave/EfPrefabEmit.h"
#include "fx/behave/EfRibbonPreGen.h"
#include "fx/behave/EfSceneNode.h"
#include "fx/behave/EfShatter.h"
#include "fx/behave/EfSprite.h"
#include "fx/behave/EffectCurveMotion.h"
#include "fx/helper/AnimationEventReroute.h"
#include "fx/helper/MotionHelpers.h"
#include "fx/helper/RenderQueueHelpers.h"
#include "fx/helper/TextureHelpers.h"
#include "fx/helper/TimedHelpers.h"
#include "fx/helper/UIParticleGatherEffect.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Mesh.h"

// The name is a separate string, not derived from the class, so renaming a class leaves templates
// working as long as its string stays the same. A new component type needs its header included
// above and its own entry here.
void RegisterEffectBehaviourComponents(engine::ComponentRegistry& reg) {
  // BatchedSprite looks for these two mesh types on its object and adds them itself when they are
  // absent, so a batch template may carry them or leave them out.
  reg.RegisterWithFields<engine::MeshFilter>("MeshFilter");
  reg.RegisterWithFields<engine::MeshRenderer>("MeshRenderer");
  // Behaviours.
  reg.RegisterWithFields<EfParticleAttract>("EfParticleAttract");
  reg.RegisterWithFields<EfParticleWhirl>("EfParticleWhirl");
  reg.RegisterWithFields<EfParticleEmitFromChildren>("EfParticleEmitFromChildren");
  reg.RegisterWithFields<EfShatter>("EfShatter");
  reg.RegisterWithFields<EfRibbonPreGen>("EfRibbonPreGen");
  reg.RegisterWithFields<EfPrefabEmit>("EfPrefabEmit");
  reg.RegisterWithFields<EfBind>("EfBind");
  reg.RegisterWithFields<EfLook>("EfLook");
  reg.RegisterWithFields<EfLockRotation>("EfLockRotation");
  reg.Register<EfStayOnGround>("EfStayOnGround");
  reg.RegisterWithFields<EfSceneNode>("EfSceneNode");
  reg.RegisterWithFields<EfSprite>("EfSprite");
  reg.RegisterWithFields<EfShowConfig>("EfShowConfig");
  reg.RegisterWithFields<EffectMove>("EffectMove");
  reg.RegisterWithFields<EffectRotate>("EffectRotate");
  reg.RegisterWithFields<EffectScale>("EffectScale");
  // Batches.
  reg.RegisterWithFields<BatchPS_Local>("BatchPS_Local");
  // The only field is mPS: this class has no Awake that looks its particle system up, unlike
  // BatchPS_Local, which finds its own and publishes just nMaxParticlePerBatch.
  reg.RegisterWithFields<BatchPS_World>("BatchPS_World");
  // Registered by name alone, as the class has no RegisterFields: its mesh, buffers and sprite
  // list are all run-time state.
  reg.Register<BatchedSprite>("BatchedSprite");
  reg.RegisterWithFields<EfBatchLocalSubPS>("EfBatchLocalSubPS");
  reg.RegisterWithFields<EfBatchWorldEmitter>("EfBatchWorldEmitter");
  // Render and animation helpers.
  reg.RegisterWithFields<AutoDel>("AutoDel");
  reg.RegisterWithFields<AutoOpen>("AutoOpen");
  reg.RegisterWithFields<ResRef>("ResRef");
  reg.RegisterWithFields<ChildrenRenderQueueAssign>("ChildrenRenderQueueAssign");
  reg.RegisterWithFields<RenderQueueSetting>("RenderQueueSetting");
  reg.RegisterWithFields<UVScroll>("UVScroll");
  reg.RegisterWithFields<AnimationScrollTexture>("AnimationScrollTexture");
  reg.RegisterWithFields<AnimationSpriteSheet>("AnimationSpriteSheet");
  reg.RegisterWithFields<TextureAssign>("TextureAssign");
  reg.RegisterWithFields<LoopPosition>("LoopPosition");
  reg.RegisterWithFields<CShadowBind>("CShadowBind");
  reg.RegisterWithFields<AnimatorAssign>("AnimatorAssign");
  reg.RegisterWithFields<AnimationEventReroute>("AnimationEventReroute");
  reg.RegisterWithFields<UIParticleGatherEffect>("UIParticleGatherEffect");
}
