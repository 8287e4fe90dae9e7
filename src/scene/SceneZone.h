#pragma once
// A box-shaped area of a scene model: the entrance, trigger zones (ways into fights and
// towns) and blockers. Its box is centred on the object with half sizes equal to the world
// scale. It may show an effect, and tells the current scene when the main role walks in,
// except in the first 0.5 s after it starts or is enabled again (so standing in it on
// arrival does not count) and for a character that appears inside it (built again where it
// stands); the report goes out 0.01 s after the entry. Template types
// "SceneZone", "SceneZoneTrigger", "NPCBornZone". Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SphereCollider.h"

enum class eSceneZoneEventType : int32_t { general = 0, battle_entrance = 1, lobby_entrance = 2 };

class SceneZone : public engine::Component, public engine::TriggerReceiver, public engine::ContactReceiver {
 public:
  static constexpr float kEnterGuardSec = 0.5f;
  static constexpr float kEnterDelaySec = 0.01f;

  // Whether an object is the main role's character; assigned by the process wiring.
  static inline std::function<bool(engine::GameObject*)> IsMainRoleObject;
  // The main role's level, none without a main role; assigned by the process wiring.
  static inline std::function<std::optional<int32_t>()> MainRoleLevel;

  // The zone's box (kept in BoundCache too).
  engine::Bounds GetBounds();
  // Shows or hides the zone's effect and trigger for the current main role.
  void RebuildEntity();
  void OnTriggerEnter(engine::BoxCollider* other) override;
  // A character's controller is no box: its entry comes from the contact pass.
  void OnContactTriggerEnter(const engine::Collision& other) override;

  int32_t m_Id = 0;
  eSceneZoneEventType m_eEventType = eSceneZoneEventType::general;
  int32_t m_EventId = 0;
  int32_t m_EventParam = 0;
  std::string m_Resource;
  engine::Bounds BoundCache{{0, 0, 0}, {1, 1, 1}};
  engine::Handle<engine::GameObject> goDisplay;
  float m_EllapsSinceStartup = 0;
  // Main-role entries this process's zones reported; never reset (the run's summary reads it).
  static inline uint64_t nEntered = 0;

  template <class T>
  static void RegisterFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("m_Id", &SceneZone::m_Id)
        .Field("m_EventId", &SceneZone::m_EventId)
        .Field("m_EventParam", &SceneZone::m_EventParam)
        .Field("m_Resource", &SceneZone::m_Resource)
        .FieldWith("m_eEventType", [](T& z, const nlohmann::json& j) {
          if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 2)
            throw engine::TemplateError("m_eEventType: expected 0, 1 or 2");
          z.m_eEventType = static_cast<eSceneZoneEventType>(j.get<int32_t>());
        });
  }

 protected:
  void Start() override { m_EllapsSinceStartup = 0; }
  void OnEnable() override {
    m_EllapsSinceStartup = 0;
    WakeUpdate();
  }
  void Update() override;
  virtual void _OnPlayerSelfEnterZone();

 private:
  void _OnColliderEnter(engine::GameObject* other, const engine::Component* collider);
};

// A trigger zone with nothing of its own.
class SceneZoneTrigger : public SceneZone {};

// A zone carrying NPC birth settings that only the editor reads.
class NPCBornZone : public SceneZone {
 public:
  std::string m_NPCDictItem;
  int32_t m_Num = 3;

  static void RegisterFields(engine::ComponentTypeBuilder<NPCBornZone>& b) {
    SceneZone::RegisterFields(b);
    b.Field("m_NPCDictItem", &NPCBornZone::m_NPCDictItem).Field("m_Num", &NPCBornZone::m_Num);
  }
};
