#pragma once
// The win forms of the tower (UIBattleTowerSucc, also the secret rooms') and the lord tower
// (UIBattleLoardTowerSucc): the victory sounds, the gained items, the leave button after
// 1.5 s and an 8 s count-down that then asks for the next floor; the next button asks at
// once. After the last floor nothing is asked. Main thread only.
#include <cstdint>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "battle/TowerMgr.h"
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

// The plain shape's gained-item list: one entry per gained item, its cell showing the item
// and its name-and-count label "+stack". Nothing without the list or its grid.
void UIBattleSuccFillGains(UIList* list, UIGrid* grid, const ItemContainer& gains);
// The victory sounds every win form starts with.
void UIBattleSuccVictorySounds();

class UIBattleTowerSucc : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 1.5f;
  static constexpr float kNextSeconds = 8;

  engine::Handle<widgets::Label> countdownLabel;

  // The next floor's scene change behind the wait overlay with text 204, when the status's
  // next floor is in the list; the battle script's "OnNextBattleDirect" before (or after,
  // bChangeFirst) the request, or not at all. False after the last floor.
  static bool ReqNextFloor(const TowerMgr::TowerStatus& st, const std::vector<Config::SceneBase::Item>& floors,
                           bool bScriptCall, bool bChangeFirst);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  virtual void OnBtnNext();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTowerSucc>& b) { AddTowerFields(b); }
  template <class T>
  static void AddTowerFields(engine::ComponentTypeBuilder<T>& b) {
    AddFields(b);
    b.Field("countdownLabel", &T::countdownLabel);
  }

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
  engine::Routine _crCountDown();
};

class UIBattleLoardTowerSucc : public UIBattleTowerSucc {
 public:
  void OnBtnNext() override;
  // Leaves for the lord tower in town.
  void returnCurUi();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleLoardTowerSucc>& b) { AddTowerFields(b); }
};
