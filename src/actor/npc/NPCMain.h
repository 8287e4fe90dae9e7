#pragma once
// The character components of non-player characters: NPCMain (resistances from its row,
// AI from its scene row, extra hit boxes, its born announcement to the scene events and its
// death effect), LobbyNPCMain (town figures: turned toward the camera, without facing) and
// NPCMainHidden (the invisible caster: never started). Added by NPC and NPCHidden builds;
// stepped by their owner like PlayerMain. Main thread only.
#include <functional>
#include <string>

#include "actor/PlayerMain.h"
#include "platform/engine/ComponentRegistry.h"
#include "scene/CAABBCollider.h"

// An extra hit box below a model: half extents around its object.
class PlayerAdditionalHitBox : public engine::Component {
 public:
  float fExtentX = 0.5f, fExtentY = 0.5f, fExtentZ = 0.5f;
  engine::Handle<CPassiver> mHitBox;
  static void RegisterFields(engine::ComponentTypeBuilder<PlayerAdditionalHitBox>& b) {
    b.Field("fExtentX", &PlayerAdditionalHitBox::fExtentX)
        .Field("fExtentY", &PlayerAdditionalHitBox::fExtentY)
        .Field("fExtentZ", &PlayerAdditionalHitBox::fExtentZ);
  }
};

class NPCMain : public PlayerMain {
 public:
  void OnPlayerBuildComplete() override;
  void NotifyBornOK() override;
  void OnHPZero() override;
  bool OnPlayerStatePreChange(int state, int act, int& stateOverride, int& actOverride) override;
  bool IsBoss() const;
  // Zero HP and dead at once (unless already flying, lying or dead), without AI or unit states.
  void ForceDieOnBattleEnd();

  // Reaching the layers above; assigned by the process wiring. Unassigned: none, nothing.
  // The death-effect name of the first running unit state that names one; empty: none.
  static inline std::function<std::string(PlayerMain*)> fnUstateDieEffect;
  // The death-effect name configured for a role index; empty: none.
  static inline std::function<std::string(int32_t nRoleIdx)> fnRoleDieEffect;
  // Whether a PVE fight whose last spawner exists is current.
  static inline std::function<bool()> fnPVELastSpawnerExist;
  // Shows the death effect of that name on the character (its PlayerDieEffect).
  static inline std::function<void(PlayerMain*, const std::string& sName)> fnShowDieEffect;
  // Removes every unit state of the character.
  static inline std::function<void(PlayerMain*)> fnRemoveAllUstates;

  // The name _DisplayDieEffect shows; kept for what reads it back.
  std::string sLastDieEffect;

 protected:
  void Start() override;
  void _InitAdditionalHitBox();
  void _DisplayDieEffect();
};

class LobbyNPCMain : public NPCMain {
 public:
  void OnPlayerBuildComplete() override;
  void TurnToAngle(float angle);

 protected:
  void Start() override;
};

class NPCMainHidden : public PlayerMain {
 public:
  void OnPlayerBuildComplete() override {}

 protected:
  void Start() override {}
};
