#pragma once
// The fight stand-in of a skill preview in the town: a Battle that is never the current mode,
// builds no battle scene, spawns no NPCs and holds only the characters the preview registers.
// While it exists and the current mode is no fight, Battle::Cur answers with it, so the acts,
// projectiles, force fields and hit effects of the preview find a battle. Its frame step runs
// only those (no battle clock, no scene step, no sync). One instance at a time, created and
// released by the preview's owner. The registered characters are kept weakly: the preview owns
// them. Main thread only.
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "scene/GameScene.h"

// The scene of the mini battle: no scene row, no loading, no content; its bounds are a box of
// 100 in each axis around the origin.
class MiniBattleScene : public GameScene {
 public:
  MiniBattleScene();
  void Update() override {}
  engine::Bounds GetMovableBounds() override;
  engine::Bounds GetTotalBounds() override;

 protected:
  void _BuildConcreteContent() override {}
  void _InitSceneLogicPart() override {}
  void _HandleResorecePreload() override {}
  void _InitMainCamera() override {}
};

class MiniBattle : public Battle {
 public:
  MiniBattle();
  ~MiniBattle() override;

  static MiniBattle* CreateInstance();
  static MiniBattle* GetInstance() { return _Instance.get(); }
  // Clears the projectiles and drops the instance.
  static void ReleaseInstance();

  void Clear();
  void AddRefTempPlayer(const std::shared_ptr<Player>& pl);
  void OnUpdate() override;
  void ForEachCharacter(const std::function<void(Player*)>& f) const override;
  std::string DebugOut() override { return "MiniBattle"; }

  std::vector<std::weak_ptr<Player>> lstTempPlayer;

 private:
  static inline std::unique_ptr<MiniBattle> _Instance;
};
