#pragma once
// Makes a character's after-images: a still, tinted copy of its model left in the scene and
// faded out by its PlayerGhost. Sits on the character's child "EfManager"; the character
// sets its body. Off while the client setting nEnablePlayerGhost is 0 or less; every
// missing piece (model, scene, renderers) quietly makes none. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "actor/PlayerBody.h"
#include "actor/PlayerGhostStartParam.h"
#include "platform/engine/Component.h"

class PlayerGhost;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PlayerGhostMgr : public engine::Component {
 public:
  void SetPlayer(PlayerBody* pl);

  // One second from opaque white to transparent white, at constant size.
  void Play(int style);
  void Play(int style, int hide);
  PlayerGhost* PlayCustom(const PlayerGhostStartParam& param);
  // Strips effects, extra materials and animators; destroys a copy without renderers (false).
  bool ClearEffect(engine::GameObject* copy);
  void CheckHide(engine::GameObject* copy, int hide);
  // Depth first below `root` (each child before its own children); the root is not compared.
  static engine::Transform* FindTransform(engine::Transform* root, const std::string& name);
  static std::vector<engine::GameObject*> FindTransforms(engine::Transform* root, const std::string& tag);

  BodyHandle mPlayer;

  // The scene's root for characters, where the copies are left; none: no after-images.
  // Assigned by the process wiring.
  static inline std::function<engine::Transform*()> fnSceneRoot;
};
