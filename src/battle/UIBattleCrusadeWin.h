#pragma once
// The staged win forms of the crusade (UIBattleCrusadeWin: the pass time, the best combo and
// the HP the role carries on, counted up) and of the rush challenge (UIBattleActiveSuccess:
// the same with the role's HP shown at once and a running score with its best-score mark).
// Their template animations call the OnAnm... operations by name; the HP line ends with the
// leave button. The crusade form leaves for the crusade in town. Main thread only.
#include <cstdint>
#include <string>

#include "battle/UIBattleWin.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/TextureWidget.h"

class UIBattleCrusadeWin : public UIBattleWin {
 public:
  engine::Handle<widgets::TextureWidget> picRole;
  engine::Handle<UIEffectObjSpawn> effRemarkSmash, effRemarkSmash2;
  engine::Handle<engine::GameObject> plDetail, plTime;
  engine::Handle<widgets::Label> txtTotalTime;
  engine::Handle<UIEffectObjSpawn> effPassTime;
  engine::Handle<engine::GameObject> plCombo;
  engine::Handle<widgets::Label> txtCombo;
  engine::Handle<UIEffectObjSpawn> effCombo;
  engine::Handle<engine::GameObject> plHP;
  engine::Handle<widgets::Label> txtHP;
  engine::Handle<UIEffectObjSpawn> effHP;
  float fNumberRunDuration = 0.5f;
  float fNumberRunMinSpeed = 1000;

  // The HP share in whole percent, halves to even; 0 without a maximum.
  static int32_t HPPercent(double hp, double hpmax);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnBattleExit() override;
  void OnAnmResultSmash();
  void OnAnmShowPassTime();
  virtual void OnAnmPerformanceDone();
  void OnAnmShowCombo();
  virtual void OnAnmShowHP();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleCrusadeWin>& b) { AddCrusadeFields(b); }
  template <class T>
  static void AddCrusadeFields(engine::ComponentTypeBuilder<T>& b) {
    AddFields(b);
    b.Field("picRole", &T::picRole)
        .Field("effRemarkSmash", &T::effRemarkSmash)
        .Field("effRemarkSmash2", &T::effRemarkSmash2)
        .Field("plDetail", &T::plDetail)
        .Field("plTime", &T::plTime)
        .Field("txtTotalTime", &T::txtTotalTime)
        .Field("effPassTime", &T::effPassTime)
        .Field("plCombo", &T::plCombo)
        .Field("txtCombo", &T::txtCombo)
        .Field("effCombo", &T::effCombo)
        .Field("plHP", &T::plHP)
        .Field("txtHP", &T::txtHP)
        .Field("effHP", &T::effHP)
        .Field("fNumberRunDuration", &T::fNumberRunDuration)
        .Field("fNumberRunMinSpeed", &T::fNumberRunMinSpeed);
  }

 protected:
  void _OnStart() override;
  // The role picture, the "Start" state and the victory sounds of both forms.
  void _StartShow();
  // Counts the label up from "+0" to the total, one step a frame, each value as `fmt`.
  engine::Routine _crCount(engine::Handle<widgets::Label> label, int32_t total, std::string fmt);

 private:
  engine::Routine _crHP();
};

class UIBattleActiveSuccess : public UIBattleCrusadeWin {
 public:
  static constexpr int32_t kScoreStep = 5000;

  engine::Handle<widgets::Label> txtScore;
  engine::Handle<engine::GameObject> plScore, plBestScore;
  int32_t _GetScore = 0;
  int32_t _CurIndex = 0;

  void OnBattleExit() override;
  void OnAnmPerformanceDone() override;
  void OnAnmShowHP() override;
  // One frame's step of the running score toward the fight's score.
  void _UpdateScore();

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleActiveSuccess>& b);

 protected:
  void _OnStart() override;
  void Update() override { _UpdateScore(); }

 private:
  engine::Routine _crShowBackNextFrame();
};
