#pragma once
// Hanging a part of one model on a bone of another: the bone is found by name in the model's
// tree, the model root first, then each child's subtree in child order. Main thread only.
#include <string_view>

namespace engine {

class Transform;

// The first object of that name in `root`'s tree (root included); null when none or no root.
Transform* FindBone(Transform* root, std::string_view name);
// Makes `part` a child of `bone` at local position 0, no rotation and scale 1.
void BindToBone(Transform* part, Transform* bone);

}  // namespace engine
