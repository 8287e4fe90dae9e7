#pragma once
// The secret room's result form: after a stage whose serial is not a multiple of 3 it offers
// three blessings (attack, defence, HP unit states) and leads into the next stage; after the
// third stage of a group it shows the final gains. Either way it keeps the role's remaining HP
// in the room group's HP counter for the next stage. Main thread only.
#include <cstdint>

#include "battle/UIBattleWin.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIToggleGroup.h"

class UISelectBuff : public UIBattleWin {
 public:
  engine::Handle<engine::GameObject> goBuff;
  engine::Handle<engine::GameObject> goResult;
  engine::Handle<UIList> uilstAwards;
  engine::Handle<UIGrid> grAwards;
  engine::Handle<UIToggleGroup> tggAll;
  engine::Handle<widgets::Toggle> tgAttack, tgDefense, tgHp;
  engine::Handle<widgets::Label> txtSceneDesc;
  engine::Handle<widgets::Label> txtAttack, txtDefense, txtHp;
  int32_t nHPUstateId = 8001;
  int32_t nATKUstateId = 8002;
  int32_t nDEFUstateId = 8003;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // Saves the picked blessing for this stage and asks for the next stage.
  void OnNextStep();
  void OnBack();
  // The choice is read from the group when going on.
  void OnToggleSelect(widgets::Toggle* /*tgcur*/) {}
  // A blessing's strength in percent, truncated; 0 for an unknown unit state.
  static int32_t _GetValueConst(int32_t id);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBuff>& b) {
    AddFields(b);
    b.Field("goBuff", &UISelectBuff::goBuff)
        .Field("goResult", &UISelectBuff::goResult)
        .Field("uilstAwards", &UISelectBuff::uilstAwards)
        .Field("grAwards", &UISelectBuff::grAwards)
        .Field("tggAll", &UISelectBuff::tggAll)
        .Field("tgAttack", &UISelectBuff::tgAttack)
        .Field("tgDefense", &UISelectBuff::tgDefense)
        .Field("tgHp", &UISelectBuff::tgHp)
        .Field("txtSceneDesc", &UISelectBuff::txtSceneDesc)
        .Field("txtAttack", &UISelectBuff::txtAttack)
        .Field("txtDefense", &UISelectBuff::txtDefense)
        .Field("txtHp", &UISelectBuff::txtHp)
        .Field("nHPUstateId", &UISelectBuff::nHPUstateId)
        .Field("nATKUstateId", &UISelectBuff::nATKUstateId)
        .Field("nDEFUstateId", &UISelectBuff::nDEFUstateId);
  }

 protected:
  void _OnStart() override;
};
