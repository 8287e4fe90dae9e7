#pragma once
// The win form of the escort robbery: the victory sounds, then 1.5 s later the leave button
// and the list of what the robbery gained (the robbery battle's last recorded gains, shown
// as display items without counts). Main thread only.
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBattleTransportWin : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 1.5f;

  // The tower's next floor, without the battle script's call.
  void OnBtnNext();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTransportWin>& b) { AddFields(b); }

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowGains();
};
