/*
 * Fades a copied model from a start colour and size to an end colour and size, then destroys the
 * copied object. Play must run first: it records the parameters, the original scale and the
 * materials, and sets the playing flag without which Update returns at once. Update then derives
 * colour and scale from the elapsed time, and SetColor passes the colour to whatever materials
 * Play collected.
 */
#include "actor/attachments/PlayerGhost.h"

#include <algorithm>

#include "actor/PlayerBody.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace {

// Act frames run at 50 a second, the characters' animation rate.
constexpr float kGhostActFps = 50.0f;

engine::Color GhostLerp(engine::Color a, engine::Color b, float t) {
  return engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void PlayerGhost::Play(const PlayerGhostStartParam& param, engine::GameObject* source, PlayerBody* follow) {
  mStartParam = param;
  plFollow = follow;
  vOriScale = transform()->localScale();
  std::vector<engine::Renderer*> renderers = gameObject()->GetComponentsInChildren<engine::Renderer>(false);
  if (renderers.empty()) {
    engine().Destroy(gameObject());
    return;
  }
  m_aMaterial.clear();
  if (param.eStyle == PlayerGhostStartParam::S_ALPHA_COLOR_TEX) {
    m_aMaterial.resize(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
      engine::Renderer* r = renderers[i];
      // A disabled renderer leaves its slot empty, so slot i still belongs to renderer i; SetColor
      // skips such slots.
      if (!r->enabled()) continue;
      auto m = engine::Material::FromShader(kShaderColorTex);
      if (auto cur = r->sharedMaterial()) {
        m->SetTexture("_MainTex", cur->GetTexture("_MainTex"));
        m->SetTextureOffset("_MainTex", cur->GetTextureOffset("_MainTex"));
        m->SetTextureScale("_MainTex", cur->GetTextureScale("_MainTex"));
      }
      r->SetSharedMaterials({m});
      m_aMaterial[i] = std::move(m);
    }
  } else if (param.eStyle == PlayerGhostStartParam::S_ALPHA_COLOR) {
    // One material serves all the renderers here, so a single colour change tints the whole copy.
    auto m = engine::Material::FromShader(kShaderColor);
    m->SetColor("_color", param.cStart);
    for (engine::Renderer* r : renderers) r->SetSharedMaterials({m});
    m_aMaterial.push_back(std::move(m));
  }
  m_iNumMaterial = static_cast<int>(m_aMaterial.size());
  fTimeEllaps = 0;
  m_bIsPlaying = true;
  transform()->SetLocalScale(vOriScale * param.fScaleStart);
  if (!param.sAnm.empty()) {
    engine::Animation* from = source ? source->GetComponent<engine::Animation>() : nullptr;
    engine::Animation* to = GetComponent<engine::Animation>();
    if (from && to) {
      // The source's clip replaces one of the same name on the copy. Its frame becomes seconds:
      // frame 25 holds the pose at 25 / 50 = 0.5 s.
      to->RemoveClip(param.sAnm);
      if (auto clip = from->GetClip(param.sAnm)) {
        to->AddClip(clip, param.sAnm);
        to->HoldPose(param.sAnm, param.fAnmFrame / kGhostActFps);
      }
    }
  }
  SetColor(param.cStart);
}

void PlayerGhost::Update() {
  if (!m_bIsPlaying) return;
  fTimeEllaps += engine().time().deltaTime;
  // A life of zero or less gives 2, past the end, so the first Update destroys the copy.
  const float t = mStartParam.fLifeTime > 0 ? fTimeEllaps / mStartParam.fLifeTime : 2.0f;
  if (t > 1) {
    m_bIsPlaying = false;
    engine().Destroy(gameObject());
    return;
  }
  const float k = std::clamp(t, 0.0f, 1.0f);
  SetColor(GhostLerp(mStartParam.cStart, mStartParam.cEnd, k));
  // Scaling starts from the stored original, not the current scale, so frames do not compound:
  // from 1 to 2 at k = 0.25 gives 1.25 times the original.
  transform()->SetLocalScale(vOriScale * (mStartParam.fScaleStart + (mStartParam.fScaleEnd - mStartParam.fScaleStart) * k));
  if (mStartParam.bFollowMove)
    if (const PlayerBody* pl = plFollow.Get())
      transform()->SetPosition(pl->TransformPoint(mStartParam.vOffset));
}

void PlayerGhost::SetColor(engine::Color c) {
  for (auto& m : m_aMaterial)
    if (m) m->SetColor("_color", c);
}
