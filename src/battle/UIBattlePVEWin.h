#pragma once
// The win form of the single-player levels (and of every category whose result row names
// it): a staged presentation driven by its template's animation, whose events call the
// OnAnm... operations by name: the pass time, the earned stars lit one by one, the gained
// gold and experience counted up from zero, the first-pass mark with its extra experience,
// then the gained items one by one, and last the leave button. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/UIBattleWin.h"
#include "platform/engine/Routine.h"

#include "battle/UIBattleResultParts.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/widgets/TextureWidget.h"

class UIBattlePVEWin : public UIBattleWin {
 public:
  static constexpr int32_t ITEM_GOLD = 501001;
  static constexpr int32_t ITEM_EXP = 502000;

  engine::Handle<widgets::TextureWidget> picRole;
  engine::Handle<UIEffectObjSpawn> effRemarkSmash, effRemarkSmash2;
  engine::Handle<engine::GameObject> plStars;
  std::vector<engine::Handle<UIBattleResultStar>> arStarEff;
  engine::Handle<engine::GameObject> plDetail, plTime;
  engine::Handle<widgets::Label> txtTotalTime;
  engine::Handle<UIEffectObjSpawn> effPassTime;
  engine::Handle<engine::GameObject> plAward, plAwardGold;
  engine::Handle<UIEffectObjSpawn> effGainGold;
  engine::Handle<widgets::Sprite> picAwardGold;
  engine::Handle<widgets::Label> txtAwardGold;
  engine::Handle<engine::GameObject> plAwardExp;
  engine::Handle<UIEffectObjSpawn> effGainExp;
  engine::Handle<widgets::Sprite> picAwardExp;
  engine::Handle<widgets::Label> txtAwardExp;
  engine::Handle<engine::GameObject> plAwardGlory;
  engine::Handle<widgets::Label> txtAwardGlory;
  engine::Handle<engine::GameObject> goFirstPass, goFirstPassExtraExp;
  float fNumberRunDuration = 0.5f;
  float fNumberRunMinSpeed = 200;

  // One frame's step of a count-up toward `total`: the larger of the share of the total at
  // full rate and the minimum rate, halves rounded to even.
  static int32_t CountStep(int32_t total, float fDuration, float fMinSpeed, float dt);
  // "{0:D2} : {1:D2}" of the elapsed seconds, rounded to whole seconds.
  static std::string PassTimeText(float fSeconds);
  // The fixed amount of an item in an item group; 0 without the group or the item.
  static int32_t _GetDetailAwardNum(int32_t group, int32_t item);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnAnmResultSmash();
  void OnAnmShowStars();
  void OnAnmShowPassTime();
  void OnAnmShowGainGold();
  void OnAnmShowGainExp();
  void OnAnmShowAwardItem();
  void _PlayBattleResultComeoutSound();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattlePVEWin>& b);

 protected:
  void _OnStart() override;

 private:
  int32_t _Gained(int32_t idx) const;
  engine::Routine _crStars();
  engine::Routine _crCount(engine::Handle<widgets::Label> label, int32_t from, int32_t to, int32_t total);
  engine::Routine _crGold();
  engine::Routine _crExp();
  engine::Routine _crFirstPassExp(int32_t base, int32_t gained);
  engine::Routine _crItems();
};
