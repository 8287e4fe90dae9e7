/*
 * Projects a point over the character to the screen at each OnGUI call and draws two textures
 * around it. OnGUI relies on the handles _TakeDefaults has found and on the textures
 * RegisterFields loads by name. HP and position are read afresh each time.
 */
#include "battle/UIHPBar.h"

#include <algorithm>

#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Toolkit.h"

void UIHPBar::RegisterFields(engine::ComponentTypeBuilder<UIHPBar>& b) {
  b.FieldWith("m_TexBG", [](UIHPBar& u, const nlohmann::json& j) {
     u.m_TexBG = j.is_string() ? widgets::Toolkit::LoadTexture(j.get<std::string>()) : nullptr;
   }).FieldWith("m_TexBar", [](UIHPBar& u, const nlohmann::json& j) {
    u.m_TexBar = j.is_string() ? widgets::Toolkit::LoadTexture(j.get<std::string>()) : nullptr;
  });
}

void UIHPBar::_TakeDefaults() {
  // A handle already set is kept, so a later call fills just what an earlier one missed.
  if (!m_Player.Get()) m_Player = gameObject()->GetComponent<PlayerMain>();
  if (!m_Cam.Get())
    if (engine::GameObject* go = engine().Find("Main Camera")) m_Cam = go->GetComponent<engine::Camera>();
}

void UIHPBar::OnGUI() {
  PlayerMain* pl = m_Player.Get();
  engine::Camera* cam = m_Cam.Get();
  if (!pl || !pl->mPlayerAttr || !cam || !m_TexBG || !m_TexBar) return;
  const engine::Vector3 s = cam->WorldToScreenPoint(pl->GetPos() + engine::Vector3{0, HEAD_HEIGHT, 0});
  if (!(s.z > 0)) return;
  // GUI positions run from the top of the screen down.
  const float cx = s.x, cy = float(engine().app().screenHeight) - s.y;
  const float max = pl->mPlayerAttr->GetMaxHp();
  // A maximum of 0 gives an empty bar instead of a division by zero. HP 30 of 120 gives 0.25, so a
  // bar texture 200 wide is drawn 50 wide from its left quarter.
  const float frac = max > 0 ? std::clamp(pl->mPlayerAttr->GetHP() / max, 0.0f, 1.0f) : 0.0f;
  // The left edge comes from the texture's full width, not from w, so a shrinking bar keeps its
  // left end in place.
  auto rect = [&](const widgets::Texture& t, float w) {
    return engine::Rect{cx - float(t.width) * 0.5f, cy - float(t.height) * 0.5f, w, float(t.height)};
  };
  engine::GUI::DrawTexture(rect(*m_TexBG, float(m_TexBG->width)), m_TexBG->name);
  engine::GUI::DrawTextureWithTexCoords(rect(*m_TexBar, float(m_TexBar->width) * frac), m_TexBar->name, {0, 0, frac, 1});
}
