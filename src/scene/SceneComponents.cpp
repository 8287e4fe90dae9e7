/*
 * Maps the component type names used in scene data to the C++ classes that implement them.
 * RegisterWithFields serves classes that bring their own field list, as SceneButton does in its
 * static RegisterFields; Register takes a type alone or with fields chained behind it. The strings
 * are the link to the data, so a class that is renamed must keep its old string here.
 */
#include "scene/CAABBCollider.h"
#include "scene/FakeLight.h"
#include "scene/SceneLight.h"
#include "scene/SceneComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "scene/BattleMainCamCtrl.h"
#include "scene/CamPlace.h"
#include "scene/CamShake.h"
#include "scene/GameSceneModel.h"
#include "scene/MainCamDirector.h"
#include "scene/StoryCamDirector.h"
#include "scene/SceneButton.h"
#include "scene/SceneSections.h"
#include "scene/SceneStaticConf.h"
#include "scene/SceneZone.h"

void RegisterSceneComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<engine::BoxCollider>("BoxCollider");
  reg.RegisterWithFields<StoryCamDirector>("StoryCamDirector");  // the story camera
  reg.RegisterWithFields<engine::Camera>("Camera");
  reg.RegisterWithFields<engine::ParticleSystem>("ParticleSystem");
  reg.RegisterWithFields<SceneStaticConf>("SceneStaticConf");
  reg.Register<GameSceneModel>("GameSceneModel");
  reg.RegisterWithFields<SceneSections>("SceneSections");
  reg.RegisterWithFields<SceneZone>("SceneZone");
  reg.RegisterWithFields<SceneZoneTrigger>("SceneZoneTrigger");
  reg.RegisterWithFields<NPCBornZone>("NPCBornZone");
  reg.RegisterWithFields<SceneButton>("SceneButton");
  reg.RegisterWithFields<CamPlace>("CamPlace");
  reg.RegisterWithFields<CamTarget>("CamTarget");
  // Registered without fields: the place to follow and the blend state are not named here and have
  // to be set at run time.
  reg.Register<MainCamDirector>("MainCamDirector");
  reg.RegisterWithFields<BattleMainCamCtrl>("BattleMainCamCtrl");  // the fight's side-view camera rig
  // This class has no field list of its own, so its two options are named here; left unset, they
  // keep the class defaults true and false.
  reg.Register<CamAspectRatioAdjust>("CamAspectRatioAdjust")
      .Field("bAddBlackBorderOnTopBottom", &CamAspectRatioAdjust::bAddBlackBorderOnTopBottom)
      .Field("bAdjustFOVIfTooWide", &CamAspectRatioAdjust::bAdjustFOVIfTooWide);
  reg.RegisterWithFields<CamShake>("CamShake");
  reg.RegisterWithFields<FakeLight>("FakeLight");
  reg.Register<SceneLight>("SceneLight");
  reg.RegisterWithFields<CAABBCollider>("CAABBCollider");
  reg.RegisterWithFields<CPassiver>("CPassiver");
  reg.RegisterWithFields<CAgent>("CAgent");
  reg.Register<TestCamDirector>("TestCamDirector")
      .Field("mPlace", &TestCamDirector::mPlace)
      .Field("bEnableWhenPlaying", &TestCamDirector::bEnableWhenPlaying);
}
