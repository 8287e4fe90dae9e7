#pragma once
// The bounty's win form: the victory sounds, the gained items, the leave button 1.5 s after
// the start, and a continue that hides this form and hands over to the bounty's result cards
// ("UIBountyPVEResultCards"), which then lead out of the battle. Main thread only.
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

class UIBountyPVECardFlip;

class UIBattleBountyPVESucc : public UIBattleWin {
 public:
  static constexpr float kBackSeconds = 1.5f;

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  // The result cards take over; none when their template cannot be loaded.
  void OnContinue();
  engine::Handle<UIBountyPVECardFlip> mCards;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleBountyPVESucc>& b) { AddFields(b); }

 protected:
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
};

