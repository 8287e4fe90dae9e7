#pragma once
// A chapter page of the stage form and its parts: the page (stage buttons placed along its
// drawn path, the hidden stage's button), a stage button (open, locked or hidden, stars and
// recommended combat power) and a star box of a chapter quest. Pages are loaded per chapter
// from the UI bundles. Owned by their objects; main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Def/Level.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"

class RoleQuest;
class UISelectBattle;

// A chapter with copies of its stages, so a page outlives a redelivery of the scene tables.
struct ChapterConfCached {
  Config::SceneChapter::Item row;
  std::vector<Config::SceneBase::Item> stages;
  std::optional<Config::SceneBase::Item> hide;
  static ChapterConfCached Make(const Config::SceneChapter::Item& row);
};

class UISelectBattleBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  std::optional<Config::SceneBase::Item> mPveConf;
  engine::Handle<widgets::Label> txtPveName, txtBE;
  engine::Handle<widgets::Sprite> picIcon, picBoss, picLock, picStar;
  engine::Handle<engine::GameObject> goCurQuest, goEvent, trPath;
  std::string sEvent;
  bool bLimitedByHistory = false;
  int nIndexInPage = 0;
  std::optional<Def::Level> mHist;

  virtual void ShowPveContent(const Config::SceneBase::Item* stage);
  virtual void ShowHidePveContent(const Config::SceneBase::Item* stage);
  virtual void OnClick();
  void SetPveLimited(bool bByPrev, bool bByRoleLevel, bool bByProgress);
  void SetPveUnlimited();
  void ShowAsLastEnabled(bool last);
  bool IsButtonEnabled() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleBtn>& b) {
    b.Field("txtPveName", &UISelectBattleBtn::txtPveName)
        .Field("txtBE", &UISelectBattleBtn::txtBE)
        .Field("picIcon", &UISelectBattleBtn::picIcon)
        .Field("picBoss", &UISelectBattleBtn::picBoss)
        .Field("picLock", &UISelectBattleBtn::picLock)
        .Field("picStar", &UISelectBattleBtn::picStar)
        .Field("goCurQuest", &UISelectBattleBtn::goCurQuest)
        .Field("goEvent", &UISelectBattleBtn::goEvent)
        .Field("sEvent", &UISelectBattleBtn::sEvent);
  }

 private:
  void _ShowRemark();
  void _Tint(engine::Color c);
};

class UISelectBattlePage : public UIListItem {
 public:
  engine::Handle<UISelectBattle> mOwner;
  std::optional<ChapterConfCached> mChapter;
  engine::Handle<UIList> uilstBtns;
  engine::Handle<engine::GameObject> trPosParent, trPathParent;
  engine::Handle<UISelectBattleBtn> curBtn, pveHideBtn;

  void ShowChapter(const ChapterConfCached& chapter);
  void RefreshStatus();
  void ShowHideBtn(const std::vector<Config::SceneBase::Item>& lstPVE, const ChapterConfCached& chpt);
  UISelectBattleBtn* GetBtnByPveIdx(int32_t idx) const;
  // The shown stage buttons in order (the hidden stage's not among them).
  std::vector<UISelectBattleBtn*> Buttons() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattlePage>& b) {
    b.Field("uilstBtns", &UISelectBattlePage::uilstBtns)
        .Field("trPosParent", &UISelectBattlePage::trPosParent)
        .Field("trPathParent", &UISelectBattlePage::trPathParent)
        .Field("pveHideBtn", &UISelectBattlePage::pveHideBtn);
  }
};

class UIStarBox : public engine::Component {
 public:
  engine::Handle<engine::GameObject> picNotif;
  engine::Handle<widgets::Label> txtState, txtStarNum;
  engine::Handle<widgets::Sprite> picBox;
  std::string sClosed, sOpen;

  void ShowBoxInfo(const RoleQuest* roleQuest, widgets::Button* btn, int32_t stars, int32_t index, int32_t curStars);
  void ShowNormalInfo();

  static void RegisterFields(engine::ComponentTypeBuilder<UIStarBox>& b) {
    b.Field("picNotif", &UIStarBox::picNotif)
        .Field("txtState", &UIStarBox::txtState)
        .Field("txtStarNum", &UIStarBox::txtStarNum)
        .Field("picBox", &UIStarBox::picBox);
  }
};
