/*
 * Shows hit and heal numbers that drift and fade over the battle, and draws plain integers from
 * digit sprites. UIDamageNumRoot chooses a BattleNumDisplay for a hit, and the display takes a
 * GUINumberSpringEffector from its free list, or the oldest one on screen when none is free. The
 * number then steps itself each frame along the display's curves and reports back through
 * onEffectDone, which returns it to the free list. EnsurePool must have run before a number can be
 * shown, so both Start and AddGUINumberSpring call it. GUINumber works apart from this and redraws
 * when its value or alignment changes.
 */
#include "battle/UIDamageNum.h"

#include <cmath>

#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Sprite.h"
#include "data/AtlasCache.h"
#include "platform/widgets/Atlas.h"
#include "ui/UICloneUtils.h"
#include "ui/UISmallWidgets.h"

// Tangents that are left out stay 0, so [0.25, 1] reads as time 0.25, value 1, in 0, out 0. An
// empty list is accepted and gives a curve without keys; a malformed key throws and no curve is
// returned.
engine::AnimationCurve BattleHUDCurveFromJson(const nlohmann::json& j) {
  if (!j.is_array()) throw engine::TemplateError("a curve is a list of keys");
  std::vector<engine::Keyframe> keys;
  for (const auto& k : j) {
    if (!k.is_array() || k.size() < 2 || k.size() > 4) throw engine::TemplateError("a key is [time, value, in, out]");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) throw engine::TemplateError("a key holds numbers");
      v[i] = k[i].get<float>();
      // Checked after the conversion to float, since a number that is finite in the JSON, such as
      // 1e39, does not fit a float.
      if (!std::isfinite(v[i])) throw engine::TemplateError("a key holds finite numbers");
    }
    keys.push_back({v[0], v[1], v[2], v[3]});
  }
  return engine::AnimationCurve(std::move(keys));
}

// With a missing camera on either side the point comes back unprojected. Otherwise the viewport
// fraction is laid over the UI view: for a view from (-2, -1) to (2, 1), viewport (0.5, 0.25)
// gives x = -2 + 4 * 0.5 = 0 and y = -1 + 2 * 0.25 = -0.5.
engine::Vector3 BattleHUDProjectToUI(engine::Vector3 world, const widgets::Camera* ui) {
  if (!ui) return world;
  engine::Engine& eng = ui->engine();
  engine::GameObject* camGo = eng.Find("Main Camera");
  engine::Camera* cam = camGo ? camGo->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return world;
  const engine::Vector3 v = cam->WorldToViewportPoint(world);
  const widgets::Corners c = ui->ViewWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  return {c[0].x + (c[3].x - c[0].x) * v.x, c[0].y + (c[1].y - c[0].y) * v.y, 0};
}

// ---- GUINumberSpringEffector ----

void GUINumberSpringEffector::RegisterFields(engine::ComponentTypeBuilder<GUINumberSpringEffector>& b) {
  b.Field("m_num", &GUINumberSpringEffector::m_num)
      .Field("m_picBG", &GUINumberSpringEffector::m_picBG)
      .Field("m_fLifeTime", &GUINumberSpringEffector::m_fLifeTime);
}

// These rest positions are what DoInit puts back when a pooled number starts another life.
void GUINumberSpringEffector::Awake() {
  if (UINumberTexture* n = m_num.Get()) vNumOriPos = n->transform()->localPosition();
  if (widgets::Sprite* s = m_picBG.Get()) vBGPicOriPos = s->transform()->localPosition();
}

// Starts a new life on a number that may have been used before. The scatter is drawn once here and
// kept in m_spawnOffset, so the number does not jitter from frame to frame. m_numberWorldPos is
// not touched; the caller has to set it.
void GUINumberSpringEffector::DoInit(EffectDoneListener* listener, engine::Vector3 offset, engine::Vector2 range,
                                     int iDirection) {
  m_listener = listener;
  m_iDirection = iDirection;
  engine::Random& r = engine().random();
  const float r1 = r.Range(-range.x, range.x);
  const float r2 = r.Range(-range.y, range.y);
  m_spawnOffset = {offset.x + r1, offset.y + r2, 0};
  m_eclipseTime = 0;
  if (UINumberTexture* n = m_num.Get()) n->transform()->SetLocalPosition(vNumOriPos);
  if (widgets::Sprite* s = m_picBG.Get()) s->transform()->SetLocalPosition(vBGPicOriPos);
}

void GUINumberSpringEffector::Update() {
  if (!gameObject()->activeSelf()) return;
  Step(engine().time().deltaTime);
}

void GUINumberSpringEffector::Step(float dt) {
  BattleNumDisplay* d = m_DisplayConf.Get();
  if (!d) return;
  // The clock moves before the curves are read, so the first step samples them at dt and not at 0.
  m_eclipseTime += dt;
  const float t = m_eclipseTime;
  const float vx = d->m_springEffectorOffsetX.Evaluate(t);
  const float vy = d->m_springEffectorOffsetY.Evaluate(t);
  const float scale = d->m_springEffectorScale.Evaluate(t);
  const float bright = d->m_springEffectorBright.Evaluate(t);
  const float alpha = d->m_springEffectorAlpha.Evaluate(t);
  // Speeds are per 0.033 s, so the path is nearly the same at any frame rate.
  m_numberWorldPos.x += vx * float(m_iDirection) * (dt / 0.033f);
  // With vy 0.5 and dt 0.066 the factor is 2 and y rises by 1. The direction mirrors the x drift
  // but leaves y alone.
  m_numberWorldPos.y += vy * (dt / 0.033f);
  engine::Transform* tr = transform();
  // Projected again on each step, so the number stays over its scene point while the camera moves.
  tr->SetPosition(BattleHUDProjectToUI(m_numberWorldPos + m_spawnOffset, d->m_UICamera()));
  // Replaces the scale EnsurePool gave the object; the display's number size comes in again
  // through m_globalNumberSizeAdjust.
  const float s = scale * m_globalNumberSizeAdjust;
  tr->SetLocalScale({s, s, s});
  // Red and blue come from the base colour, while green carries the bright curve and alpha the
  // alpha curve.
  const engine::Color col{d->m_BaseColor.r, bright, d->m_BaseColor.b, alpha};
  if (UINumberTexture* n = m_num.Get()) n->SetColor(col);
  if (widgets::Sprite* p = m_picBG.Get()) p->SetColor(col);
  // Snaps to whole local units, 12.7 to 12 and -3.2 to -4. The next step starts again from
  // m_numberWorldPos, so the rounding does not add up over time.
  const engine::Vector3 lp = tr->localPosition();
  tr->SetLocalPosition({std::floor(lp.x), std::floor(lp.y), 0});
  // Kept last because the listener deactivates this object and puts it up for reuse. The end is
  // set by the number's own m_fLifeTime, not by the length of the curves.
  if (m_eclipseTime > m_fLifeTime && m_listener) m_listener->onEffectDone(this);
}

// ---- BattleNumDisplay ----

void BattleNumDisplay::RegisterFields(engine::ComponentTypeBuilder<BattleNumDisplay>& b) {
  // Turns a member pointer into a setter, so the curve fields share one JSON reader.
  auto curve = [](engine::AnimationCurve BattleNumDisplay::*m) {
    return [m](BattleNumDisplay& d, const nlohmann::json& j) { d.*m = BattleHUDCurveFromJson(j); };
  };
  b.Field("m_SpringNumberSize", &BattleNumDisplay::m_SpringNumberSize)
      .Field("m_SpringNumberWorldSpawnOffset", &BattleNumDisplay::m_SpringNumberWorldSpawnOffset)
      .Field("m_SpringRamdonSpawnRange", &BattleNumDisplay::m_SpringRamdonSpawnRange)
      .FieldWith("m_springEffectorOffsetX", curve(&BattleNumDisplay::m_springEffectorOffsetX))
      .FieldWith("m_springEffectorOffsetY", curve(&BattleNumDisplay::m_springEffectorOffsetY))
      .FieldWith("m_springEffectorScale", curve(&BattleNumDisplay::m_springEffectorScale))
      .FieldWith("m_springEffectorBright", curve(&BattleNumDisplay::m_springEffectorBright))
      .FieldWith("m_springEffectorAlpha", curve(&BattleNumDisplay::m_springEffectorAlpha))
      .Field("m_BaseColor", &BattleNumDisplay::m_BaseColor)
      .Field("m_resNumber", &BattleNumDisplay::m_resNumber)
      .Field("m_nMaxCount", &BattleNumDisplay::m_nMaxCount)
      .Field("m_NumberRoot", &BattleNumDisplay::m_NumberRoot);
}

// Null until EnsurePool has looked the camera up; BattleHUDProjectToUI then returns scene points
// unchanged.
widgets::Camera* BattleNumDisplay::m_UICamera() const { return mUICamera.Get(); }

// The template is hidden because it serves just as the source for the clones.
void BattleNumDisplay::Awake() {
  engine::GameObject* res = m_resNumber.Get();
  if (!res) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Can not find the number resource");
    return;
  }
  res->SetActive(false);
}

void BattleNumDisplay::EnsurePool() {
  if (mPoolMade) return;
  // Set before the work, so there is a single attempt: after an early return below, later calls do
  // not try again and the pool stays as large as it got.
  mPoolMade = true;
  float dur = 0;
  // The duration is the latest final key of these four curves: final keys at 3, 3, 0.25 and 3
  // seconds give 3. Curves without keys are skipped, as back() needs at least one.
  for (const engine::AnimationCurve* c :
       {&m_springEffectorOffsetX, &m_springEffectorOffsetY, &m_springEffectorScale, &m_springEffectorAlpha})
    if (c->length() > 0) dur = std::max(dur, c->keys().back().time);
  mDuration = dur;
  mUICamera = widgets::Camera::FindCameraForLayer(engine(), gameObject()->layer());
  engine::GameObject* res = m_resNumber.Get();
  engine::GameObject* root = m_NumberRoot.Get();
  if (!res) return;
  engine::Transform* parent = root ? root->transform() : transform();
  for (int i = 0; i < m_nMaxCount; ++i) {
    engine::GameObject* go = UICloneUtils::Clone(res, parent);
    if (!go) return;
    // The template has to carry this component. Without it the first clone is destroyed and the
    // pool stays empty, so AddGUINumberSpring shows nothing.
    auto* eff = go->GetComponent<GUINumberSpringEffector>();
    if (!eff) {
      engine().DestroyImmediate(go);
      return;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({m_SpringNumberSize, m_SpringNumberSize, m_SpringNumberSize});
    // Step reads its curves and camera through this link and does nothing while it is null.
    eff->m_DisplayConf = this;
    eff->m_globalNumberSizeAdjust = m_SpringNumberSize;
    go->SetActive(false);
    m_lstRecycled.emplace_back(eff);
  }
}

// With 15 pooled numbers all on screen, a sixteenth takes over the oldest. The damage is rounded
// to a whole number, halves to the even side under the default rounding mode, so 2.5 shows 2 and
// 3.5 shows 4.
void BattleNumDisplay::AddGUINumberSpring(float fDam, engine::Vector3 vPos, int iDirection) {
  EnsurePool();
  GUINumberSpringEffector* eff = nullptr;
  // Pops until it finds a live number, dropping handles whose object is gone. The chosen one
  // leaves its list here, so it is not listed twice when it is appended below.
  auto take = [&](std::list<engine::Handle<GUINumberSpringEffector>>& l) {
    while (!l.empty() && !eff) {
      eff = l.front().Get();
      l.pop_front();
    }
  };
  take(m_lstRecycled);
  if (!eff) take(m_lstSpringNumbers);  // the oldest on screen is cut short
  if (!eff) return;
  eff->gameObject()->SetActive(true);
  eff->DoInit(this, {m_SpringNumberWorldSpawnOffset.x, m_SpringNumberWorldSpawnOffset.y, 0}, m_SpringRamdonSpawnRange,
              iDirection);
  // Past the range (an infinite hit) the number shows the range's end.
  if (UINumberTexture* n = eff->m_num.Get())
    n->SetText(std::to_string(engine::Mathf::ToInt64Saturated(std::nearbyint(double(fDam)))));
  // DoInit leaves the old position in place, so a reused number would start where its last life
  // ended without this.
  eff->m_numberWorldPos = vPos;
  // Appending at the back keeps the list in order of age, which the reuse from the front relies
  // on.
  m_lstSpringNumbers.emplace_back(eff);
}

// Deactivating the number also keeps Update from stepping it again, so one life adds it to the
// free list once. Dead handles are swept out of the on-screen list in the same pass.
void BattleNumDisplay::onEffectDone(GUINumberSpringEffector* effector) {
  if (!effector) return;
  effector->gameObject()->SetActive(false);
  m_lstSpringNumbers.remove_if([&](const auto& h) { return h.Get() == effector || !h.Get(); });
  m_lstRecycled.emplace_back(effector);
}

// ---- UIDamageNumRoot ----

void UIDamageNumRoot::RegisterFields(engine::ComponentTypeBuilder<UIDamageNumRoot>& b) {
  b.Field("DamageNumDisplay_NormalHit", &UIDamageNumRoot::DamageNumDisplay_NormalHit)
      .Field("DamageNumDisplay_Critical", &UIDamageNumRoot::DamageNumDisplay_Critical)
      .Field("DamageNumDisplay_Penetrate", &UIDamageNumRoot::DamageNumDisplay_Penetrate)
      .Field("DamageNumDisplay_Self", &UIDamageNumRoot::DamageNumDisplay_Self)
      .Field("DamageNumDisplay_Spec", &UIDamageNumRoot::DamageNumDisplay_Spec)
      .Field("DamageNumDisplay_Heal", &UIDamageNumRoot::DamageNumDisplay_Heal);
}

// The order of the tests is the priority: own hits first, then dcr or des, critical, the special
// reactions, and normal for the rest. A critical counter therefore goes to the critical display
// and keeps its facing direction.
BattleNumDisplay* UIDamageNumRoot::ChooseDisplay(const PlayerHitResult& hit, int eFace, bool bIsSelf, int& dir) const {
  using DT = eBattlePlayerDamageType;
  using MT = eBattlePlayerDamageModifyType;
  dir = eFace == ePlayerFaceDir::left ? -1 : 1;
  if (bIsSelf) return DamageNumDisplay_Self.Get();
  if (hit.eDamageType == DT::dcr || hit.eDamageType == DT::des) return DamageNumDisplay_Penetrate.Get();
  if (hit.eDamageType == DT::critical) return DamageNumDisplay_Critical.Get();
  if (hit.eDamageModifyType == MT::counter || hit.sUstateTip == "Smash" || hit.eDamageModifyType == MT::hitfly) {
    // Special numbers drift the same way whichever side the face is on.
    dir = 1;
    return DamageNumDisplay_Spec.Get();
  }
  return DamageNumDisplay_NormalHit.Get();
}

// kind indexes nShown and must be 0 to 5. A request counts once a display exists, even if its pool
// had no number to give.
void UIDamageNumRoot::_Show(BattleNumDisplay* d, int kind, float v, engine::Vector3 pos, int dir) {
  if (!d) return;
  d->AddGUINumberSpring(v, pos, dir);
  ++nShown[kind];
}

void UIDamageNumRoot::GUIShowDamageNum(const PlayerHitResult& hit, int eFace, bool bIsSelf) {
  int dir = 1;
  BattleNumDisplay* d = ChooseDisplay(hit, eFace, bIsSelf, dir);
  // The kind is found by comparing the chosen display with the slots. If two slots hold the same
  // display, the first match in this chain gets the count; a null display is dropped by _Show, so
  // its kind does not matter.
  const int kind = d == DamageNumDisplay_Self.Get()        ? 3
                   : d == DamageNumDisplay_Penetrate.Get() ? 2
                   : d == DamageNumDisplay_Critical.Get()  ? 1
                   : d == DamageNumDisplay_Spec.Get()      ? 4
                                                           : 0;
  _Show(d, kind, hit.fDamage, hit.vHitPos, dir);
}

void UIDamageNumRoot::GUIShowDamageNumSimple(float fDam, engine::Vector3 pos, int eFace, bool bIsAlly) {
  _Show(bIsAlly ? DamageNumDisplay_Self.Get() : DamageNumDisplay_NormalHit.Get(), bIsAlly ? 3 : 0, fDam, pos,
        eFace == ePlayerFaceDir::left ? -1 : 1);
}

void UIDamageNumRoot::GUIShowHeal(float fHeal, engine::Vector3 pos) { _Show(DamageNumDisplay_Heal.Get(), 5, fHeal, pos, 1); }

// ---- GUINumber ----

void GUINumber::RegisterFields(engine::ComponentTypeBuilder<GUINumber>& b) {
  b.Field("m_value", &GUINumber::m_value)
      .FieldWith("m_alignMode",
                 [](GUINumber& n, const nlohmann::json& j) {
                   // Anything but an integer becomes -1, so the one range check rejects it before
                   // the cast to Alignment.
                   const int a = j.is_number_integer() ? j.get<int>() : -1;
                   if (a < 0 || a > 2) throw engine::TemplateError("an alignment is 0, 1 or 2");
                   n.m_alignMode = Alignment(a);
                 })
      .Field("m_atlas", &GUINumber::m_atlas)
      .Field("m_fIntervalAdjust", &GUINumber::m_fIntervalAdjust);
}

void GUINumber::Start() {
  if (!m_atlas.Get()) m_atlas = AtlasCache::Instance().GetAtlas("Number Atlas");
  if (!m_atlas.Get()) LogMgr::Log(LogMgr::LOG_DEBUG, "atlas can not be loaded.");
}

// Fills the list up to index i: with two sprites present, _Place(4) makes numbers 2, 3 and 4. A
// sprite takes the atlas when it is made and is not given a later one here.
widgets::Sprite* GUINumber::_Place(size_t i) {
  while (m_sprites.size() <= i) {
    engine::GameObject* go = engine().CreateGameObject(std::to_string(m_sprites.size()), transform());
    go->SetLayer(gameObject()->layer());
    auto* sp = go->AddComponent<widgets::Sprite>();
    sp->SetAtlas(m_atlas.Get());
    sp->SetDepth(m_depth + int(m_sprites.size()));
    m_sprites.emplace_back(sp);
  }
  return m_sprites[i].Get();
}

// Existing sprites among the first numpics are hidden too, and Redraw skips an unchanged value, so
// this belongs before the first draw.
void GUINumber::PreCreatePic(int numpics) {
  for (int i = 0; i < numpics; ++i)
    if (widgets::Sprite* sp = _Place(size_t(i))) sp->gameObject()->SetActive(false);
}

// Shifts the digits left by half their total width: three digits 20 wide, centred at 10, 30 and
// 50, move to -20, 0 and 20. The shift is relative, so it has to follow a fresh layout; a second
// call would move them again.
void GUINumber::Align(Alignment alignment) {
  if (alignment != Alignment::center) return;
  float sum = 0;
  for (auto& h : m_sprites)
    if (widgets::Sprite* sp = h.Get(); sp && sp->gameObject()->activeSelf()) sum += float(sp->width());
  for (auto& h : m_sprites)
    if (widgets::Sprite* sp = h.Get()) {
      engine::Vector3 p = sp->transform()->localPosition();
      p.x -= sum / 2;
      sp->transform()->SetLocalPosition(p);
    }
}

// Puts the sprites on one depth until the next redraw, which sets m_depth plus the digit's index
// again.
void GUINumber::_SetOrder(int iDepth) {
  for (auto& h : m_sprites)
    if (widgets::Sprite* sp = h.Get()) sp->SetDepth(iDepth);
}

// Reaches just the sprites made so far, so digits added by a longer value later are not coloured
// by this call.
void GUINumber::SetColor(engine::Color color) {
  for (auto& h : m_sprites)
    if (widgets::Sprite* sp = h.Get()) sp->SetColor(color);
}

// m_iLastValue starts at -1, so an initial 0 still counts as a change and is drawn. A negative
// value returns here and leaves the sprites as they were.
void GUINumber::Redraw() {
  if (!Validate() || (m_value == m_iLastValue && m_alignMode == m_lastAlignment)) return;
  m_iLastValue = m_value;
  m_lastAlignment = m_alignMode;
  const std::string text = std::to_string(m_value);
  for (size_t i = 0; i < text.size(); ++i)
    if (widgets::Sprite* sp = _Place(i)) sp->gameObject()->SetActive(true);
  // Going from 120 to 45 leaves a third sprite over; it is hidden and kept for later.
  for (size_t i = text.size(); i < m_sprites.size(); ++i)
    if (widgets::Sprite* sp = m_sprites[i].Get()) sp->gameObject()->SetActive(false);
  float offset = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    widgets::Sprite* sp = m_sprites[i].Get();
    if (!sp) continue;
    sp->SetSpriteName(std::string(1, text[i]));
    sp->SetDepth(m_depth + int(i));
    // Comes after the sprite name and before the width is read, so that the layout uses the size
    // of the new digit.
    sp->MakePixelPerfect();
    engine::Transform* tr = sp->transform();
    const float w = float(sp->width());  // a digit's size is its widget's, not its transform's
    engine::Vector3 p = tr->localPosition();
    // Places the digit by its centre. Widths 20 and 12 with an interval of 0.9 give centres 10 and
    // 18 + 6 = 24.
    p.x = offset + w / 2;
    tr->SetLocalPosition(p);
    offset += w * m_fIntervalAdjust;
  }
  Align(m_alignMode);
}
