#pragma once
// The guild war's full-screen fort map (template "UIFort"): one UIGuildWarBtn per fort (scene
// rows of category 96) with its leading guild while the war runs, or its winner between wars;
// a count-down whose title tells the phase (before, during, settling); a description panel and
// a chat button. Each fort button toggles the shared fort detail panel. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "features/quest/RankListMgr.h"
#include "features/standings/UIGuildWarDetail.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetRepositioner.h"

class UIGuildWarBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t VARIABLE_PVP_GUILD_WINER = 805030;  // + sn

  engine::Handle<UIChildrenSwitcher> csTypes;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<UIImageFrame> picGuildLevel, imgGuildBG;
  engine::Handle<widgets::Label> txtGuildName, txtAccounting;
  engine::Handle<UIGuildWarDetail> mGuildWarDetail;
  UIGuildWarDetail::SceneRowPtr mSceneBase;
  // What the button shows: its look and the frames of its level and background pictures.
  int nLook = 0, nLevelFrame = 0, nBgFrame = 0;

  void ShowWarBtn(UIGuildWarDetail::SceneRowPtr sb);
  void ShowGuildInfo(const RankListMgr::RankListPtr& rkList);
  void ShowGuildInfoByVariable(int32_t sn);
  void ShowNullBtn();
  void ShowNullGuild();
  void OnFortInfo();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildWarBtn>& b);

 private:
  void _LevelFrame(int n);
  void _BgFrame(int n);
};

class UIGuildWar : public UIForm, public widgets::MessageReceiver, public RankListMgr::Listener {
 public:
  static constexpr int32_t kTextBefore = 1311, kTextDuring = 1312, kTextSettling = 1313;

  engine::Handle<engine::GameObject> plDesc;
  engine::Handle<UIGrid> scGuildWar;
  engine::Handle<widgets::ScrollView> svGuildWar;
  engine::Handle<UIList> uilstGuildWar;
  engine::Handle<UICountDown> cdPreTime;
  engine::Handle<widgets::Label> txtBattleTitle;
  float fInterval = 0;

  void OnClose();
  void OnDescPanel();
  void OnChat();
  void OnCountDownZero(UICountDown* cd);
  void OnRankUpdate(int32_t type) override;
  void OnSelfRankUpdate() override {}
  void ShowGuildWar(bool bIncludeGuild);
  void ShowGuildWarGuild(bool bAccouting);
  void _RefreshGuild();
  void _SendGetRanksREQ();
  void _ShowStartOnTip();
  std::vector<UIGuildWarBtn*> ShownButtons() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildWar>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;
  void Update() override;

 private:
  engine::Routine _crShow();

  FormKit::ShownSubscriptions mShown;
};
