#pragma once
// What a part of a character may ask of the character it belongs to, without knowing the
// character component: where the body stands and faces, its state and a move through it, a
// shake of its model, whether it is out of HP or held by a fight, how fast it walks, and what
// the logic character and the unit states add to its attributes. PlayerMain is the body; it
// hands itself as this view to the parts it builds, and a part keeps the view no longer than
// the character keeps the part. Main thread only.
#include "item/ItemDef.h"
#include "platform/engine/Math.h"

class PlayerSkillList;
struct PlayerUstateAttr;
namespace engine {
class Component;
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

 protected:
  PlayerBody() = default;
  ~PlayerBody() = default;
};
