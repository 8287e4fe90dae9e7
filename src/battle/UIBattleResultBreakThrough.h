#pragma once
// The result form of the break-through boss fight, for both outcomes: the success panel with
// the time used or the failure panel, the fighters' damage shares, and the award mails' items
// as the fight collects them, listed again at every reward mail. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Def/Mail.pb.h"
#include "battle/TeamFightListener.h"
#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/TextureWidget.h"

class UIBattleResultBreakThrough : public UIBattleWin, public TeamFightMailListener {
 public:
  static constexpr int kFightSeconds = 600;

  engine::Handle<widgets::TextureWidget> picRole;
  engine::Handle<widgets::Animator> antMain;
  engine::Handle<engine::GameObject> goCommonAwards;
  engine::Handle<engine::GameObject> goDamagePanel;
  engine::Handle<UIList> uilstPlayerDam;
  engine::Handle<UIGrid> grPlayerDam;
  engine::Handle<engine::GameObject> goFlipCards;
  engine::Handle<widgets::Label> costTime;
  engine::Handle<engine::GameObject> PlCostTime;
  engine::Handle<engine::GameObject> plSuc;
  engine::Handle<engine::GameObject> plFail;

  // "mm:ss" of the time used when `secondsLeft` remain of the fight's 600 s; the remaining
  // time counts in whole seconds.
  static std::string CostTimeText(float secondsLeft);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  void OnPressAward(UIItemButton* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultBreakThrough>& b);

 protected:
  void _OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine _crShowPanels();
  // One cell per award of the fight, in order.
  void _ShowAwards();
  bool _Listening = false;
};
