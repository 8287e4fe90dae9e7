/*
 * Reports the main role's walk into a zone, and shows or hides the zone's effect. Both contact
 * callbacks end in _OnColliderEnter, which filters the entry and schedules the report;
 * _OnPlayerSelfEnterZone then hands the zone to the current scene. Update only runs the guard
 * timer that the filter reads. RebuildEntity stands apart: it reads the main role's level when
 * called, so a level change shows only after another call.
 */
#include "scene/SceneZone.h"

#include "core/LogMgr.h"
#include "data/EffectResourceMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/GameScene.h"
#include "scene/SceneConfMgr.h"

engine::Bounds SceneZone::GetBounds() {
  engine::Bounds b;
  b.center = transform()->position();
  // Extents are half sizes: a scale of 3 gives a box 6 wide.
  b.extents = transform()->lossyScale();
  BoundCache = b;
  return b;
}

void SceneZone::Update() {
  m_EllapsSinceStartup += engine().time().deltaTime;
  // Only the guard reads the clock: past it, nothing changes until the zone is enabled again.
  if (m_EllapsSinceStartup >= kEnterGuardSec) SleepUpdate();
}

void SceneZone::OnTriggerEnter(engine::BoxCollider* other) {
  if (other) _OnColliderEnter(other->gameObject(), other);
}

void SceneZone::OnContactTriggerEnter(const engine::Collision& other) {
  _OnColliderEnter(other.gameObject, other.collider);
}

void SceneZone::_OnColliderEnter(engine::GameObject* other, const engine::Component* collider) {
  if (m_EllapsSinceStartup < kEnterGuardSec || !other) return;
  // A collider met for the first time appeared inside (a character built again where it
  // stands, for a worn wing or costume): it did not walk in.
  if (collider && !collider->started()) return;
  if (!IsMainRoleObject || !IsMainRoleObject(other)) return;
  Invoke("_OnPlayerSelfEnterZone", kEnterDelaySec, [this] { _OnPlayerSelfEnterZone(); });
}

void SceneZone::_OnPlayerSelfEnterZone() {
  // The scene is looked up when the delayed report runs, not at the entry; without one, the entry
  // is not counted.
  if (GameScene* scene = GameScene::CurScene ? GameScene::CurScene() : nullptr) {
    ++nEntered;
    scene->OnMainRoleTriggerZone(this);
  }
}

void SceneZone::RebuildEntity() {
  if (m_Resource.empty()) return;
  auto* col = GetComponent<engine::BoxCollider>();
  if (!col) col = gameObject()->AddComponent<engine::BoxCollider>();
  col->isTrigger = true;

  bool visible = true;
  // Only a lobby entrance with an event id depends on the level: a rolelv_limit of 20 hides it at
  // level 19 and shows it at 20. A missing scene row hides it.
  if (m_eEventType == eSceneZoneEventType::lobby_entrance && m_EventId != 0) {
    const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(m_EventId);
    if (!row) {
      visible = false;
    } else {
      const std::optional<int32_t> lvl = MainRoleLevel ? MainRoleLevel() : std::nullopt;
      // Without a main role the effect and the collider's enabled state stay as they were.
      if (!lvl) return;
      visible = *lvl >= row->rolelv_limit();
    }
  }
  if (!visible) {
    if (engine::GameObject* d = goDisplay.Get()) d->SetActive(false);
    col->SetEnabled(false);
    return;
  }
  if (!goDisplay) {
    auto prefab = EffectResourceMgr::Instance().GetEffectPrefab(m_Resource);
    engine::GameObject* inst = prefab ? engine().Instantiate(prefab, transform()) : nullptr;
    if (!inst) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "Unable to load scene zone resource: " + m_Resource);
      // goDisplay stays empty, so the next call tries to load again.
      return;
    }
    inst->transform()->SetLocalPosition({0, 0, 0});
    goDisplay = inst;
  }
  goDisplay->SetActive(true);
  col->SetEnabled(true);
}
