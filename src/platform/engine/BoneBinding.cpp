/*
 * Searches a transform tree depth first by object name and re-parents one transform under another;
 * both accept null, so a failed FindBone can feed BindToBone, which then changes nothing.
 */
#include "platform/engine/BoneBinding.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

Transform* FindBone(Transform* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->gameObject()->name() == name) return root;
  for (Transform* ch : root->Children())
    if (Transform* f = FindBone(ch, name)) return f;
  return nullptr;
}

void BindToBone(Transform* part, Transform* bone) {
  if (!part || !bone) return;
  part->SetParent(bone, false);
  part->SetLocalPosition(Vector3());
  part->SetLocalRotation(Quaternion());
  part->SetLocalScale(Vector3(1, 1, 1));
}

}  // namespace engine
