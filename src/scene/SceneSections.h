#pragma once
// The sections of a side-scrolling stage along x, placed by level designers under a scene
// model's "logic" object. Edges are x offsets from the component's position; the stage runs
// m_fSizeZ deep from its z and always from -10 to 10 in height. Template type
// "SceneSections" (fields "m_sections": [[left, right], ...], "m_fSizeZ"). Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Physics.h"

class SceneSections : public engine::Component {
 public:
  struct Section {
    float m_left = 0;
    float m_right = 0;
  };
  static constexpr float SIZEY = 6.0f;

  int SectionCount() const { return static_cast<int>(m_sections.size()); }
  // None for an index out of range (negative too).
  Section* GetSection(int iIdx);
  // Nothing for a missing section.
  void SetSectionPos(int iIdx, float left, float right);
  // The whole stage; a box of size 1 at the origin without sections.
  engine::Bounds GetBounds() const;
  // One section; a box of size 1 at the origin for a missing one.
  engine::Bounds GetBoundsForSection(int idx) const;

  std::vector<Section> m_sections;
  float m_fSizeZ = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<SceneSections>& b);

 private:
  engine::Bounds _Box(float left, float right) const;
};
