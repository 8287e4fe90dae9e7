#pragma once
// The result form of a ruling-battle (domination) duel: the own place and points in the
// ruling ranking, the gains, the ranking's top three and the player who drew first blood; its
// leave button asks for the town's lobby scene directly. Main thread only.
#include <cstdint>

#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleResultDomanation : public UIBattleWin {
 public:
  static constexpr int32_t VARIABLE_DOMINATION_FIRST_BLOOD = 805012;
  static constexpr int32_t kLobbySceneId = 991000;

  static inline engine::Handle<UIBattleResultDomanation> _instance;
  engine::Handle<widgets::Label> txtRank;
  engine::Handle<widgets::Label> txtPoint;
  engine::Handle<engine::GameObject> GoRank1, GoRank2, GoRank3;
  engine::Handle<engine::GameObject> GoFirstBlood;
  engine::Handle<widgets::Label> txtPoint1, txtPoint2, txtPoint3;
  engine::Handle<widgets::Label> txtName1, txtName2, txtName3;
  engine::Handle<widgets::Label> txtNameFB;
  engine::Handle<UIGrid> ur;
  engine::Handle<UIList> uilst;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnBattleExit() override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultDomanation>& b);

 protected:
  void OnEnable() override { _instance = this; }
  void OnDisable() override { _instance = nullptr; }
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};
