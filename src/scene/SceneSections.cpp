/*
 * Turns stage sections, stored as x offsets, into world boxes. The edges come from template data
 * through RegisterFields and can be moved later with SetSectionPos. Boxes are computed from the
 * current edges and position on each call, so nothing needs refreshing after a change.
 */
#include "scene/SceneSections.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace {
engine::Bounds UnitBox() { return engine::Bounds({0, 0, 0}, {1, 1, 1}); }
}  // namespace

SceneSections::Section* SceneSections::GetSection(int iIdx) {
  if (iIdx < 0 || iIdx >= SectionCount()) return nullptr;
  return &m_sections[static_cast<size_t>(iIdx)];
}

void SceneSections::SetSectionPos(int iIdx, float left, float right) {
  if (Section* s = GetSection(iIdx)) {
    s->m_left = left;
    s->m_right = right;
  }
}

engine::Bounds SceneSections::_Box(float left, float right) const {
  const engine::Vector3 p = transform()->position();
  engine::Bounds b;
  // With the component at x = 5, a section from -2 to 8 spans 3 to 13. The height ignores p.y.
  b.SetMinMax({p.x + left, -10, p.z}, {p.x + right, 10, p.z + m_fSizeZ});
  return b;
}

engine::Bounds SceneSections::GetBounds() const {
  if (m_sections.empty()) return UnitBox();
  // Starting from the first section, not from 0, keeps offset 0 out of a stage that lies wholly to
  // one side. The sections need no order.
  float left = m_sections[0].m_left, right = m_sections[0].m_right;
  for (const Section& s : m_sections) {
    left = std::min(left, s.m_left);
    right = std::max(right, s.m_right);
  }
  return _Box(left, right);
}

engine::Bounds SceneSections::GetBoundsForSection(int idx) const {
  if (idx < 0 || idx >= SectionCount()) return UnitBox();
  const Section& s = m_sections[static_cast<size_t>(idx)];
  return _Box(s.m_left, s.m_right);
}

void SceneSections::RegisterFields(engine::ComponentTypeBuilder<SceneSections>& b) {
  // "m_sections": [{"m_left": l, "m_right": r}, ...]
  b.Field("m_fSizeZ", &SceneSections::m_fSizeZ).FieldWith("m_sections", [](SceneSections& c, const nlohmann::json& j) {
    if (!j.is_array()) throw engine::TemplateError("m_sections: expected an array");
    // Filled aside and moved in at the end, so a throw on a bad entry leaves the earlier sections
    // in place. An absent edge stays 0.
    std::vector<Section> out;
    for (const auto& e : j) {
      if (!e.is_object()) throw engine::TemplateError("m_sections: expected objects");
      Section s;
      if (e.contains("m_left")) s.m_left = engine::fields::Float(e["m_left"]);
      if (e.contains("m_right")) s.m_right = engine::fields::Float(e["m_right"]);
      out.push_back(s);
    }
    c.m_sections = std::move(out);
  });
}
