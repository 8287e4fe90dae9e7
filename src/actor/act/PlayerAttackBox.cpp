#include "actor/act/PlayerAttackBox.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {

PlayerBody* SearchCharacter(CAABBCollider* c, bool& bOnParent) {
  bOnParent = false;
  engine::GameObject* go = c->gameObject();
  if (PlayerBody* pl = go->GetComponent<PlayerBody>()) return pl;
  for (engine::Transform* t = go->transform()->parent(); t; t = t->parent())
    if (PlayerBody* pl = t->gameObject()->GetComponent<PlayerBody>()) {
      bOnParent = true;
      return pl;
    }
  return nullptr;
}

// The character a touched box belongs to: its own object's, else the first among its
// parents, and then the box is the touched part box. The search's answer is kept on the box.
PlayerBody* CharacterOf(CAABBCollider* c, CAABBCollider*& part) {
  CAABBCollider::OwnerMemo& memo = c->mOwnerMemo;
  // Both counts only grow: their sum moves whenever either does.
  const uint64_t now = engine::GameObject::HierarchyChanges() + engine::GameObject::ComponentChanges();
  if (memo.at != now) {
    bool bOnParent = false;
    PlayerBody* pl = SearchCharacter(c, bOnParent);
    memo.owner = pl ? &pl->BodyComponent() : nullptr;
    memo.bOnParent = bOnParent;
    memo.at = now;
  }
  // A destroyed component moved the count, so a kept one is still there.
  PlayerBody* pl = dynamic_cast<PlayerBody*>(memo.owner.Get());
  part = pl && memo.bOnParent ? c : nullptr;
  return pl;
}

int LayerOf(std::string_view name) {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->physics().NameToLayer(name) : -1;
}

// The two layers every touch asks for, found by name once per physics and naming.
struct TouchLayers {
  const engine::Physics* physics = nullptr;
  uint64_t at = 0;
  int player = -1, sceneObj = -1;
};
const TouchLayers& CurrentTouchLayers() {
  static TouchLayers memo;
  engine::Engine* eng = engine::Engine::Current();
  const engine::Physics* ph = eng ? &eng->physics() : nullptr;
  if (memo.physics != ph || memo.at != engine::Physics::LayerNameChanges()) {
    memo.physics = ph;
    memo.at = engine::Physics::LayerNameChanges();
    memo.player = ph ? ph->NameToLayer("Player") : -1;
    memo.sceneObj = ph ? ph->NameToLayer("SceneObj") : -1;
  }
  return memo;
}

}  // namespace

// ---- the box -------------------------------------------------------------------

PlayerBody* PlayerAttackBox::_Attacker() const { return mOwner ? mOwner->m_Player : nullptr; }

bool PlayerAttackBox::_Known(const PlayerBody* pl) const {
  auto same = [pl](const HitRec& r) { return r.pl.Get() == pl; };
  return std::any_of(m_lstHitRec.begin(), m_lstHitRec.end(), same) ||
         std::any_of(m_lstAlreadyHitRec.begin(), m_lstAlreadyHitRec.end(), same);
}

void PlayerAttackBox::SetConfig(const PlayerActAttackBoxConf* conf) {
  m_Conf = conf;
  if (mOwner) transform()->SetParent(mOwner->transform(), false);
  m_lstHitRec.clear();
  m_lstAlreadyHitRec.clear();
  m_fHitPlayerNumLimitCD = 0;
  m_nHitLimitCount = 0;
  if (!conf) return;
  const engine::Vector3 inf = conf->m_Box.m_v3Inf, sup = conf->m_Box.m_v3Sup;
  const engine::Vector3 size = sup - inf;
  transform()->SetLocalScale(size);
  transform()->SetLocalRotation(engine::Quaternion());
  transform()->SetLocalPosition((inf + sup) * 0.5f);
  // The holder turns with the character, whose forward is world x: the test box is world
  // aligned, so the configured depth and forward sizes change places.
  const engine::Vector3 half(size.z * 0.5f, size.y * 0.5f, size.x * 0.5f);
  m_Min = half * -1.0f;
  m_Max = half;
}

void PlayerAttackBox::OnCustomTriggerEnter(CAABBCollider* c) {
  if (!m_Conf || !c) return;
  PlayerBody* att = _Attacker();
  if (!att) return;
  engine::GameObject* go = c->gameObject();
  if (!go) return;
  const int layer = go->layer();
  const TouchLayers& layers = CurrentTouchLayers();
  if (layer >= 0 && layer == layers.player) {
    CAABBCollider* part = nullptr;
    PlayerBody* pl = CharacterOf(c, part);
    if (!pl || !pl->CanBeHitBy(att) || _Known(pl)) return;
    _AddPlayerToHitList(pl, part);
    _ProcHitPlayerQueue();
  } else if (layer >= 0 && layer == layers.sceneObj) {
    if (PlayerAttackBoxMgr::fnPlayerHitSceneObj)
      PlayerAttackBoxMgr::fnPlayerHitSceneObj(att->Character(), c, m_Conf->m_Box.m_nHitProID);
  }
}

void PlayerAttackBox::_AddPlayerToHitList(PlayerBody* pl, CAABBCollider* col) {
  PlayerBody* att = _Attacker();
  const float x0 = att ? att->GetPos().x : 0.0f;
  const float d = std::fabs(pl->GetPos().x - x0);
  auto at = std::find_if(m_lstHitRec.begin(), m_lstHitRec.end(), [&](const HitRec& r) {
    PlayerBody* q = r.pl.Get();
    return q && std::fabs(q->GetPos().x - x0) >= d;
  });
  m_lstHitRec.insert(at, HitRec{pl, col});
}

void PlayerAttackBox::_ProcHitPlayerQueue() {
  const float H = m_Conf ? m_Conf->m_fHitPerFrame : 1000.0f;
  const int M = m_Conf ? m_Conf->m_nMaxHitLimitTime : 999;
  engine::Handle<PlayerAttackBox> self(this);
  while (true) {
    if (m_nHitLimitCount <= M && m_fHitPlayerNumLimitCD > H) return;
    if (m_lstHitRec.empty()) return;
    HitRec rec = m_lstHitRec.front();
    m_lstHitRec.erase(m_lstHitRec.begin());
    m_lstAlreadyHitRec.push_back(rec);
    PlayerBody* pl = rec.pl.Get();
    PlayerBody* att = _Attacker();
    if (pl && att && pl->CanBeHitBy(att)) {
      _ProcHitPlayer(pl, rec.col);
      if (!self) return;  // the hit took the character and its box away
      m_fHitPlayerNumLimitCD += 1;
      ++m_nHitLimitCount;
    }
  }
}

void PlayerAttackBox::_ProcHitPlayer(PlayerBody* pl, CAABBCollider* col) {
  PlayerBody* att = _Attacker();
  if (!PlayerAttackBoxMgr::fnPlayerHitPlayer || !m_Conf || !att) return;
  PlayerAttackBoxMgr::fnPlayerHitPlayer(att->Character(), pl->Character(), m_Conf->m_Box.m_nHitProID,
                                        m_PlayerSkill.get(), col, m_Conf);
}

void PlayerAttackBox::DoUpdate(float /*fTime*/) {
  if (!m_Conf) return;
  engine::Handle<PlayerAttackBox> self(this);
  _ProcHitPlayerQueue();
  if (!self || !m_Conf) return;
  m_fHitPlayerNumLimitCD = std::max(m_fHitPlayerNumLimitCD - m_Conf->m_fHitPerFrame, 0.0f);
}

void PlayerAttackBox::PreDisable() {
  engine::Handle<PlayerAttackBox> self(this);
  // Hits may queue or take entries; walk a copy of what waits now.
  const std::vector<HitRec> waiting = m_lstHitRec;
  for (const HitRec& r : waiting) {
    PlayerBody* pl = r.pl.Get();
    PlayerBody* att = _Attacker();
    if (pl && att && pl->CanBeHitBy(att)) _ProcHitPlayer(pl, r.col);
    if (!self) return;
  }
  m_lstHitRec.clear();
}

void PlayerAttackBox::OnTriggerExit(engine::BoxCollider* other) {
  if (!other || other->gameObject()->layer() != LayerOf("Player")) return;
  PlayerBody* pl = other->gameObject()->GetComponent<PlayerBody>();
  if (!pl) return;
  std::erase_if(m_lstHitRec, [pl](const HitRec& r) { return r.pl.Get() == pl; });
}

// ---- the holder ----------------------------------------------------------------

void PlayerAttackBoxMgr::Awake() {
  if (PlayerAttackBox* box = gameObject()->GetComponentInChildren<PlayerAttackBox>(true)) {
    m_AttBox = box;
    box->DoInit(true);
    box->mOwner = this;
    // A swing's first hits in a fight are recorded without growing the lists.
    box->m_lstHitRec.reserve(PlayerAttackBox::kHitRoom);
    box->m_lstAlreadyHitRec.reserve(PlayerAttackBox::kHitRoom);
    engine::Engine* eng = engine::Engine::Current();
    box->m_CullingMask = eng ? eng->physics().GetMask({"Player", "SceneObj"}) : 0;
    box->transform()->SetLocalRotation(engine::Quaternion());
    box->transform()->SetLocalPosition(engine::Vector3());
    box->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  }
}

void PlayerAttackBoxMgr::OnDestroy() {
  if (PlayerAttackBox* box = m_AttBox.Get()) box->Release();
}

void PlayerAttackBoxMgr::OnFaceChange(int f) {
  transform()->SetLocalEulerAngles(f == 1 ? engine::Vector3(0, 180, 0) : engine::Vector3());
}

void PlayerAttackBoxMgr::SetCurAttackBox(const PlayerActAttackBoxConf* conf) {
  PlayerAttackBox* box = m_AttBox.Get();
  if (!m_Player || !box) return;
  engine::Handle<PlayerAttackBox> hbox(box);
  if (box->bEnable && (!conf || !box->m_Conf || conf->nUniqueID != box->m_Conf->nUniqueID)) {
    box->PreDisable();
    if (!hbox) return;
    box->SetEnabled(false);
  }
  if (conf && !box->bEnable) {
    box->SetConfig(conf);
    box->m_PlayerSkill.reset();
    box->m_PlayerSkill = m_Player->LastSkill();
    box->SetEnabled(true);
  }
}

void PlayerAttackBoxMgr::DoUpdate(float fTime) {
  PlayerAttackBox* box = m_AttBox.Get();
  if (box && box->bEnable) box->DoUpdate(fTime);
}
