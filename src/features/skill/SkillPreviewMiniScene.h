#pragma once
// The skill preview: a mini scene in which a copy of the main role (its weapon, clothes and
// costume, feeble attack, heavy defence) plays one skill's act at a standing training dummy,
// on the mini battle. When the copy stands again and no projectile of the mini battle is left,
// the scene releases the mini battle and destroys itself. Made fresh from its template for
// each preview; its characters live under it and die with it. Main thread only.
#include <cstdint>
#include <memory>

#include "Def/Role.pb.h"
#include "fx/ui/UI3DMiniScene.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

class Player;

class SkillPreviewMiniScene : public UI3DMiniScene {
 public:
  static constexpr const char* kTemplate = "UIMiniSceneSkillPreview";
  static constexpr int32_t kDummyClass = 2031;
  static constexpr int32_t kStateStand = 10;

  engine::Handle<engine::GameObject> trPlayer;  // the stand points, by their objects
  engine::Handle<engine::GameObject> trEnemy;
  int32_t nSkIdx = 0;
  std::shared_ptr<Player> plMain;
  std::shared_ptr<Player> plEnemy;

  ~SkillPreviewMiniScene() override;
  void ShowSkill(int32_t idx);
  // The role records of the copy and of the dummy, from the main role (none without one).
  static Def::Role MakeCopyRole(engine::Vector3 pos);
  static Def::Role MakeDummyRole(engine::Vector3 pos);

  static void RegisterFields(engine::ComponentTypeBuilder<SkillPreviewMiniScene>& b) {
    b.Field("mCam", &UI3DMiniScene::mCam)
        .Field("trPlayer", &SkillPreviewMiniScene::trPlayer)
        .Field("trEnemy", &SkillPreviewMiniScene::trEnemy);
  }

 protected:
  void Update() override;

 private:
  void _CreatePlayer1();
  void _CreatePlayer2();
  void _SetParams(Player& pl);
  engine::Routine crShowSkill();
  bool _CasterStandsAndNoShootLeft() const;
};
