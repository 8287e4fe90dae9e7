#pragma once
// One row of the sweep report: the round's number, its gold and experience, and its other
// gains shown cell by cell. The row keeps its own copy of the round's gains, so a later round
// never changes an earlier row. Owned by its object; main thread.
#include <cstdint>

#include "item/ItemContainer.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"

class UIBattleAutoReportNode : public UIListItem {
 public:
  static constexpr int32_t kGold = 501001, kExp = 502000;
  static constexpr int kCellsPerRow = 5;

  engine::Handle<widgets::Label> txtTitle, txtGold, txtExp;
  engine::Handle<UIList> uilstRew;
  engine::Handle<engine::GameObject> plRew, plNoRew;
  engine::Handle<widgets::Sprite> picRewBG;
  ItemContainer lstItemGainCache;
  int nPicRewOldH = 100;
  // Set by BeginShow: the number, gold and experience shown, and the cells filled so far.
  int32_t nNumber = 0;
  int32_t nGold = 0, nExp = 0;
  int nCellsShown = 0;

  void BeginShow(int32_t number, const ItemContainer& gains);
  bool IsShowing() const { return mShow.IsRunning(); }
  engine::Routine crShow();

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleAutoReportNode>& b) {
    b.Field("txtTitle", &UIBattleAutoReportNode::txtTitle)
        .Field("txtGold", &UIBattleAutoReportNode::txtGold)
        .Field("txtExp", &UIBattleAutoReportNode::txtExp)
        .Field("uilstRew", &UIBattleAutoReportNode::uilstRew)
        .Field("plRew", &UIBattleAutoReportNode::plRew)
        .Field("plNoRew", &UIBattleAutoReportNode::plNoRew)
        .Field("picRewBG", &UIBattleAutoReportNode::picRewBG);
  }

 protected:
  void Awake() override;

 private:
  engine::RoutineHandle mShow;
};
