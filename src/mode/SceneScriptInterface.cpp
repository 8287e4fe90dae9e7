/*
 * Lets scripts act on the scene in play through static calls that keep no scene or model pointer
 * between them. Model calls go from the current mode to its scene, its model and then the named
 * child, while ground and shake calls go to their own singletons. Battle calls depend on two
 * assignable hooks. A missing link ends in no action, a null result or the point handed back
 * unchanged. Describe registers these calls for Lua and publishes them.
 */
#include "mode/SceneScriptInterface.h"

#include <vector>

#include "data/EffectResourceMgr.h"
#include "mode/GameMode.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "scene/CamShakeMgr.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneLight.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

void SceneScriptInterface::ChangeSceneLightPower(float fPower, float fTimeLength) {
  GameMode* mode = GameMode::Cur();
  if (GameScene* scene = mode ? mode->GetScene() : nullptr) SceneLight::ChangeSceneLightPower(scene, fPower, fTimeLength);
}

// Each link from mode to model may be null and is tested in turn. The other Model calls find their
// child here, so they share its null result and look the child up afresh each time.
engine::Transform* SceneScriptInterface::ModelGetChild(const std::string& sObj) {
  GameMode* mode = GameMode::Cur();
  GameScene* scene = mode ? mode->GetScene() : nullptr;
  GameSceneModel* model = scene ? scene->mModelRoot.Get() : nullptr;
  return model ? model->GetChild(sObj) : nullptr;
}

void SceneScriptInterface::ModelPlayAnm(const std::string& sObj, const std::string& sAnm) {
  engine::Transform* tr = ModelGetChild(sObj);
  if (!tr) return;
  // The two lookups are independent, so a child carrying both components gets the play call on
  // both.
  if (auto* anim = tr->gameObject()->GetComponent<engine::Animator>()) anim->Play(sAnm);
  if (auto* anim = tr->gameObject()->GetComponent<engine::Animation>()) anim->Play(sAnm);
}

void SceneScriptInterface::ModelShowChild(const std::string& sObj) {
  if (engine::Transform* tr = ModelGetChild(sObj)) tr->gameObject()->SetActive(true);
}

void SceneScriptInterface::ModelHideChild(const std::string& sObj) {
  if (engine::Transform* tr = ModelGetChild(sObj)) tr->gameObject()->SetActive(false);
}

void SceneScriptInterface::ModelSetTexture(const std::string& sObj, const std::string& sTex) {
  engine::Transform* tr = ModelGetChild(sObj);
  auto* r = tr ? tr->gameObject()->GetComponent<engine::Renderer>() : nullptr;
  // An empty texture name leaves the present texture in place instead of clearing it.
  if (!r || sTex.empty()) return;
  if (auto m = r->material()) m->mainTexture = sTex;
}

engine::GameObject* SceneScriptInterface::PlayEffect(engine::Transform* trParent, const std::string& sRes) {
  engine::Engine* eng = engine::Engine::Current();
  if (!trParent || !eng) return nullptr;
  auto t = EffectResourceMgr::Instance().GetEffectPrefab(sRes);
  engine::GameObject* go = t ? eng->Instantiate(t, trParent) : nullptr;
  if (!go) return nullptr;
  // Resetting the local placement drops whatever offset, turn or scale the template was saved
  // with, so the effect sits exactly on its parent.
  go->transform()->SetLocalPosition({});
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  go->transform()->SetLocalScale({1, 1, 1});
  const int layer = trParent->gameObject()->layer();
  // The layer is set object by object, so an explicit stack walks the whole subtree: each
  // transform taken off gets the parent's layer and adds its children.
  std::vector<engine::Transform*> open{go->transform()};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    t->gameObject()->SetLayer(layer);
    open.insert(open.end(), t->Children().begin(), t->Children().end());
  }
  return go;
}

float SceneScriptInterface::GroundY(float x, float z) { return GroundSlopeCalc::Instance().CalcGroundHeight(x, z); }

engine::Vector3 SceneScriptInterface::GroundPos(engine::Vector3 p) { return GroundSlopeCalc::Instance().SnapToSlop(p); }

void SceneScriptInterface::CamShake(float x, float z, float fTime) {
  // Scripts give only x and z; the vertical part of the shake is fixed at 0.
  CamShakeMgr::Instance().AddCamShake({x, 0, z}, fTime, {});
}

engine::GameObject* SceneScriptInterface::PlayEffectPos(float x, float y, float z, const std::string& sRes) {
  return fnSpawnBattleEffect ? fnSpawnBattleEffect(sRes, {x, y, z}) : nullptr;
}

engine::Vector3 SceneScriptInterface::DoSceneBoundaryPush(engine::Vector3 p, float fMarginX, float fMarginNearZ,
                                                          float fMarginFarZ) {
  GameScene* scene = fnBattleScene ? fnBattleScene() : nullptr;
  if (!scene) return p;
  const engine::Bounds b = scene->GetMovableBounds();
  const engine::Vector3 mn = b.min(), mx = b.max();
  engine::Vector3 out = p;
  // On each axis the lower limit is applied first and the upper one last. With x bounds 0 to 10
  // and a margin of 6, an x of 3 is raised to 6 and then lowered to 4.
  if (out.x < mn.x + fMarginX) out.x = mn.x + fMarginX;
  if (out.x > mx.x - fMarginX) out.x = mx.x - fMarginX;
  if (out.z < mn.z + fMarginNearZ) out.z = mn.z + fMarginNearZ;
  if (out.z > mx.z - fMarginFarZ) out.z = mx.z - fMarginFarZ;
  const GroundSlopeCalc& g = GroundSlopeCalc::Instance();
  // Adding the ground difference keeps the point's height above the ground. A point at y 3 over
  // ground 1, pushed to where the ground is 2, ends at y 4. The old ground is read at p, which the
  // clamps leave untouched.
  out.y += g.CalcGroundHeight(out.x, out.z) - g.CalcGroundHeight(p.x, p.z);
  return out;
}

void SceneScriptInterface::Describe() {
  // The static initializer runs the registration on the first call only.
  static const bool described = [] {
    ScriptLuaBinding::DescribeClasses();  // the transforms and scene objects handed out
    lua::Class<SceneScriptInterface>("ScriptInterface.SceneScriptInterface")
        .Static("ChangeSceneLightPower", [](float p, float t) { ChangeSceneLightPower(p, t); })
        .Static("ModelGetChild", [](std::string s) { return ModelGetChild(s); })
        .Static("ModelPlayAnm", [](std::string s, std::string a) { ModelPlayAnm(s, a); })
        .Static("ModelShowChild", [](std::string s) { ModelShowChild(s); })
        .Static("ModelHideChild", [](std::string s) { ModelHideChild(s); })
        .Static("ModelSetTexture", [](std::string s, std::string tex) { ModelSetTexture(s, tex); })
        .Static("PlayEffect", [](engine::Transform* parent, std::string res) { return PlayEffect(parent, res); })
        .Static("GroundY", [](float x, float z) { return GroundY(x, z); })
        .Static("GroundPos", [](float x, float y, float z) { return GroundPos({x, y, z}); })
        .Static("CamShake", [](float x, float z, float t) { CamShake(x, z, t); })
        .Static("PlayEffectPos", [](float x, float y, float z, std::string res) { return PlayEffectPos(x, y, z, res); })
        .Static("DoSceneBoundaryPush", [](float x, float y, float z, float mx, float nz, float fz) {
          return DoSceneBoundaryPush({x, y, z}, mx, nz, fz);
        });
    return true;
  }();
  (void)described;
  // Publishing stands outside that initializer, so each call publishes to the script state present
  // at that time, and a first call without one can be followed by another.
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<SceneScriptInterface>());
}

}  // namespace ScriptInterface
