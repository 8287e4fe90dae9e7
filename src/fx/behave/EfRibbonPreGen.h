#pragma once
// A ribbon trail pre-generated from two recorded edges (arPosA, arPosB, sampled along the
// path in the object's space): as its time runs from 0 to DurationSec the head moves along
// the samples and the trail behind it, as long as the length curve allows, becomes a strip
// of its own dynamic mesh, newest sample at u = 0; its alpha follows the alpha curve
// through the material's "_TintColor". Past the duration the mesh is empty. Its driver
// (RestartRibbon, UpdateRibbon) comes with the content. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Mesh.h"

class EfRibbonPreGen : public engine::Component {
 public:
  std::vector<engine::Vector3> arPosA, arPosB;
  float DurationSec = 1;
  float GenerationSegPerFrame = 1;
  float AnimFPS = 30;
  float MaxLengthSec = 1;
  engine::AnimationCurve cvLengthByTime{0, 1, 1, 0};
  engine::AnimationCurve cvAlphaByTime{std::vector<engine::Keyframe>{{0, 1, 0, 0}}};

  engine::Handle<engine::MeshFilter> meshf;
  bool bValidRibbon = false;
  float fTimeFromStart = 0;
  std::vector<engine::Vector3> arVtxPos;
  std::vector<engine::Vector2> arUV;
  std::vector<engine::Color> arVtxColor;
  std::vector<int> arIdx;
  engine::Color mOriTintColor;

  void RestartRibbon();
  void UpdateRibbon(float fDeltaTime);
  void RefreshMesh();
  bool IsEnded() const { return fTimeFromStart > DurationSec; }

  static void RegisterFields(engine::ComponentTypeBuilder<EfRibbonPreGen>& b);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<engine::Mesh> mMesh;
  int Samples() const { return static_cast<int>(std::min(arPosA.size(), arPosB.size())); }
};
