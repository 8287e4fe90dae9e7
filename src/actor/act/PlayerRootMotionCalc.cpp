/*
 * Turns the root displacement of animations into character moves, in two independent ways.
 * PlayerRootMotionCalc samples curves found by clip name, while PlayerRootMotionConv reads a child
 * node that is moved from outside. Both remember the last position, hand the difference to
 * DeltaMove, and take the displacement out of the displayed node so that it is not shown twice.
 * The first step of a new animation only sets the reference position, so a restart causes no jump.
 */
#include "actor/act/PlayerRootMotionCalc.h"

#include <cmath>

#include "actor/PlayerBody.h"
#include "actor/PlayerDef.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "platform/engine/Transform.h"

namespace {

// A key needs at least time and value; missing tangents stay 0, so [0.5, 2] becomes (0.5, 2, 0,
// 0). A non-number among the first four entries or a non-finite time drops that key alone.
engine::AnimationCurve CurveFromJson(const nlohmann::json& j) {
  std::vector<engine::Keyframe> keys;
  if (!j.is_array()) return engine::AnimationCurve();
  for (const auto& k : j) {
    if (!k.is_array() || k.size() < 2) continue;
    bool ok = true;
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < k.size() && i < 4; ++i) {
      if (!k[i].is_number()) {
        ok = false;
        break;
      }
      v[i] = k[i].get<float>();
    }
    if (ok && std::isfinite(v[0])) keys.push_back({v[0], v[1], v[2], v[3]});
  }
  return engine::AnimationCurve(std::move(keys));
}

// A facing other than left or right gives 0, which cancels the x part of the move.
float FaceFactor(const PlayerBody* pl) {
  const int f = pl->GetFace();
  return f == ePlayerFaceDir::left ? -1.0f : f == ePlayerFaceDir::right ? 1.0f : 0.0f;
}

}  // namespace

PlayerRootMotionCurveClust PlayerRootMotionCurveClust::FromJson(const nlohmann::json& j) {
  PlayerRootMotionCurveClust c;
  if (!j.is_object()) return c;
  if (auto it = j.find("name"); it != j.end() && it->is_string()) c.name = it->get<std::string>();
  const std::pair<const char*, engine::AnimationCurve*> curves[] = {{"cvMX", &c.cvMX}, {"cvMY", &c.cvMY},
                                                                    {"cvMZ", &c.cvMZ}, {"cvSX", &c.cvSX},
                                                                    {"cvSY", &c.cvSY}, {"cvSZ", &c.cvSZ}};
  for (auto& [key, cv] : curves)
    if (auto it = j.find(key); it != j.end()) *cv = CurveFromJson(*it);
  if (auto it = j.find("fMaxTime"); it != j.end() && it->is_number()) c.fMaxTime = it->get<float>();
  if (auto it = j.find("bLoop"); it != j.end() && it->is_boolean()) c.bLoop = it->get<bool>();
  return c;
}

float PlayerRootMotionCurveClust::TimeOfFrame(float fFrame) const {
  float t = fFrame / PlayerDef::PLAYER_ANM_FPS;
  // Wrapping needs a positive length; a looping clip without one holds at its start.
  if (bLoop) {
    if (!(fMaxTime > 0) || !std::isfinite(t)) return 0;
    t = std::fmod(t, fMaxTime);
    // fmod keeps the sign of its input: with a length of 2, time 4.5 becomes 0.5, but -0.5 stays
    // -0.5 and needs the length added to give 1.5.
    if (t < 0) t += fMaxTime;
    // Adding the length to a tiny negative time can round up to the length itself, which belongs
    // to the start of the loop.
    if (t >= fMaxTime) t = 0;
  }
  return t;
}

void PlayerRootMotionCurveMapForAct::Load(const PlayerRootMotionConf* conf) {
  if (!conf) return;
  nGroupIdx = conf->nGroupIdx;
  // emplace leaves existing names alone, so a second Load adds only new clips, though it does
  // replace nGroupIdx.
  for (const auto& c : conf->arMotionCurves) mapCurve.emplace(c.name, c);
}

const PlayerRootMotionCurveClust* PlayerRootMotionCurveMapForAct::Find(const std::string& name) const {
  auto it = mapCurve.find(name);
  return it == mapCurve.end() ? nullptr : &it->second;
}

void PlayerRootMotionCalc::Init(PlayerBody* playermain, engine::Transform* trSkel_,
                                std::shared_ptr<PlayerRootMotionCurveMapForAct> motionconf) {
  mPlayer = playermain;
  trSkel = trSkel_;
  mConfForAct = std::move(motionconf);
  // The old pointer led into the previous map, which the assignment above may have freed.
  mCurCurveClust = nullptr;
  bApplyMotion = true;
}

// An empty name makes the next named clip count as new. Without this, replaying a clip that ended
// at z 3 from its start at z 0 would move the character back by 3.
void PlayerRootMotionCalc::OnAnmReset() {
  fAnmFrame = 0;
  sAnmName.clear();
}

void PlayerRootMotionCalc::UpdateFrame(const std::string& name, float frame) {
  if (!mPlayer || !mConfForAct || !trSkel) return;
  const bool bSameName = name == sAnmName;
  if (!bSameName) sAnmName = name;  // assign only on change: no allocation per step
  fAnmFrame = frame;
  if (bSameName) {
    // The name of a missing clip is stored as well, so its error is logged on the first step and
    // later steps end here quietly.
    if (!mCurCurveClust) return;
    const PlayerRootMotionCurveClust& c = *mCurCurveClust;
    const float t = c.TimeOfFrame(frame);
    const engine::Vector3 m(0, c.cvMY.Evaluate(t), c.cvMZ.Evaluate(t));
    engine::Vector3 delta = m - vOldMotionPos;
    // Advanced even when bApplyMotion is off, so switching it back on does not release the
    // displacement of the skipped steps as one jump.
    vOldMotionPos = m;
    const engine::Vector3 s(c.cvSX.Evaluate(t), c.cvSY.Evaluate(t), c.cvSZ.Evaluate(t));
    delta = mPlayer->BodyComponent().transform()->TransformDirection(delta);
    engine::Transform* parent = trSkel->parent();
    delta = delta * (parent ? parent->lossyScale().y : 1.0f);
    delta.x *= FaceFactor(mPlayer);
    if (bApplyMotion) mPlayer->DeltaMove(delta);
    // The body carries m, so the skeleton shows only the rest: s.z 2 with m.z 1.5 leaves 0.5.
    trSkel->SetLocalPosition(s - m);
    return;
  }
  mCurCurveClust = mConfForAct->Find(name);
  if (!mCurCurveClust) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Anm CC Not Found:" + std::to_string(mConfForAct->nGroupIdx) + "," + name);
    return;
  }
  const PlayerRootMotionCurveClust& c = *mCurCurveClust;
  const float t = c.TimeOfFrame(frame);
  vOldMotionPos = engine::Vector3(0, c.cvMY.Evaluate(t), c.cvMZ.Evaluate(t));
  trSkel->SetLocalPosition(engine::Vector3(c.cvSX.Evaluate(t), c.cvSY.Evaluate(t), c.cvSZ.Evaluate(t)) - vOldMotionPos);
}

void PlayerRootMotionConv::Init(PlayerBody* playermain) {
  m_Player = playermain;
  // A source node assigned beforehand is kept; without one OnUpdate and OnAfterFrame do nothing.
  if (!m_trMotionSrc) m_trMotionSrc = transform()->Find("motion");
  m_bNeedResetOldPos = true;
}

void PlayerRootMotionConv::OnStartAnimation() {
  m_bNeedResetOldPos = true;
  m_vOldLocalPos = engine::Vector3();
}

void PlayerRootMotionConv::OnUpdate() {
  if (!m_Player || !m_trMotionSrc) return;
  if (m_bNeedResetOldPos) {
    m_vDeltaLocalPos = engine::Vector3();
    m_vOldLocalPos = m_trMotionSrc->localPosition();
    m_trMotionSrc->SetLocalPosition(engine::Vector3());
    m_bNeedResetOldPos = false;
    return;
  }
  const engine::Vector3 cur = m_trMotionSrc->localPosition();
  m_vDeltaLocalPos = cur - m_vOldLocalPos;
  // The position as read is remembered, not the zero written next: readings of 0.2 and then 0.5
  // give a step of 0.3.
  m_vOldLocalPos = cur;
  m_trMotionSrc->SetLocalPosition(engine::Vector3());
  engine::Vector3 d = m_Player->BodyComponent().transform()->TransformDirection(m_vDeltaLocalPos);
  engine::Transform* parent = m_trMotionSrc->parent();
  d = d * (parent ? parent->lossyScale().y : 1.0f);
  if (m_bApplyMotion) m_Player->DeltaMove(engine::Vector3(d.x * FaceFactor(m_Player), d.y, d.z));
}

// Meant to follow OnUpdate, which has already zeroed the source; the model then shifts back only
// by what was written to the node since. The source is re-centred even without a model.
void PlayerRootMotionConv::OnAfterFrame() {
  if (!m_trMotionSrc) return;
  const engine::Vector3 p = m_trMotionSrc->localPosition();
  m_trMotionSrc->SetLocalPosition(engine::Vector3());
  if (m_trModel) m_trModel->SetLocalPosition(m_trModel->localPosition() - p);
}
