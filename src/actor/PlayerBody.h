#pragma once
// What a part of a character may ask of the character it belongs to, or of another character
// it works on, without knowing the character component: where the body stands and faces, its
// state and a move through it, a shake of its model, whether it is out of HP or held by a
// fight, how fast it walks, and what the logic character and the unit states add to its
// attributes. PlayerMain is the body; it hands itself as this view to the parts it builds, and
// a part keeps the view no longer than the character keeps the part. Another character's body
// is kept as a BodyHandle. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "item/ItemDef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class PlayerMain;
class PlayerGrab;
class PlayerSkillList;
class SkillItem;
class PlayerStateMgr;
class PlayerTargetMgr;
struct PlayerUstateAttr;
namespace Def {
class Role;
}
namespace engine {
class GameObject;
}

class PlayerBody {
 public:
  PlayerBody(const PlayerBody&) = delete;
  PlayerBody& operator=(const PlayerBody&) = delete;

  // The component on the character's scene object: its transform, engine and lifetime.
  virtual engine::Component& BodyComponent() = 0;
  virtual engine::Vector3 GetPos() const = 0;
  virtual int GetFace() const = 0;
  // A point relative to the body, (depth, up, forward), in the world.
  virtual engine::Vector3 TransformPoint(engine::Vector3 rel) const = 0;
  // The state machine's current state type (ePlayerState); 0 without one.
  virtual int CurStateType() const = 0;
  // Moves the body by a step of its clip's root through the state machine; nothing without one.
  virtual void DeltaMove(engine::Vector3 delta) = 0;
  // Shakes the model unless a shake already runs.
  virtual void ShakeBody(float fDuration, float fAmp, float fInterval) = 0;
  virtual bool IsHPZero() const = 0;
  // Whether the current fight holds the logic (a cut-scene or a pause); false outside a fight.
  virtual bool FightHoldsLogic() const = 0;
  // The walking speed of the body's attributes; 0 before it has attributes.
  virtual float MoveSpeed() const = 0;

  // Whether a logic character owns the body, and that character's base attribute block.
  virtual bool HasRole() const = 0;
  virtual ItemBattleAttr RoleBattleAttr() const = 0;
  // The logic character's skills, or none.
  virtual const PlayerSkillList* RoleSkills() const = 0;
  // The unit states' fold of attributes, or none while the body has no unit states.
  virtual const PlayerUstateAttr* UstateAttr() const = 0;
  // The logic character's role row, or none.
  virtual const Def::Role* GetRoleInfo() const = 0;

  // The character component itself, handed on to the hooks of the layers above as it is.
  virtual PlayerMain* Character() = 0;
  virtual void SetPos(float x, float y, float z) = 0;
  // Turns the body unless it keeps its facing; SetFaceForce turns it always.
  virtual bool SetFace(int face) = 0;
  virtual bool SetFaceForce(int face) = 0;
  // Whether a fight is current.
  virtual bool InFight() const = 0;
  // The hit test: whether an attack of `attacker` (none: of no side) may hit the body now.
  virtual bool CanBeHitBy(const PlayerBody* attacker) const = 0;
  // The logic character's side; 0 without one.
  virtual int32_t Team() const = 0;
  // The skill the body started last, or none.
  virtual std::shared_ptr<SkillItem> LastSkill() const = 0;
  // Whether the character is marked to leave the logic: it is skipped as if gone.
  virtual bool LeavingLogic() const = 0;
  // The model's and the weapon's scene objects; none before they are built.
  virtual engine::GameObject* ModelObject() const = 0;
  virtual engine::GameObject* WeaponObject() const = 0;
  // Whether the body takes unit states; AddUstate puts one on it cast by `caster` (false
  // without unit states).
  virtual bool HasUstates() const = 0;
  virtual bool AddUstate(int32_t id, float dur, float str, int32_t overlap, PlayerBody* caster, int32_t skidx) = 0;

  // The body's parts that another character's parts work on; none before they are built.
  virtual PlayerStateMgr* StateMachine() = 0;
  virtual PlayerGrab* GrabPart() = 0;
  virtual PlayerTargetMgr* Targets() = 0;

 protected:
  PlayerBody() = default;
  ~PlayerBody() = default;
};

// A body kept past a call: it reads as none once the character's component is destroyed.
class BodyHandle {
 public:
  BodyHandle() = default;
  BodyHandle(std::nullptr_t) {}
  BodyHandle(PlayerBody* body) : mComp(body ? &body->BodyComponent() : nullptr) {}  // NOLINT: implicit on purpose
  PlayerBody* Get() const { return dynamic_cast<PlayerBody*>(mComp.Get()); }
  PlayerBody* operator->() const { return Get(); }
  explicit operator bool() const { return mComp.Get() != nullptr; }
  bool operator==(const BodyHandle& o) const { return Get() == o.Get(); }
  bool operator==(const PlayerBody* p) const { return Get() == p; }
  void Reset() { mComp.Reset(); }

 private:
  engine::Handle<engine::Component> mComp;
};
