#pragma once
// The skill buttons of the skill lists: UISkillBtn draws one skill, owned or not, and reports
// a click to its event object; UISkillBtnForEdit is the chain editor's cell (lock, opening
// level, grey cover), UISkillBtnInList the list panel's (notification, preview button,
// special effect). UISkillStarSelBtn is a star choice cell with no behaviour of its own.
// Owned by their objects; main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "item/SkillItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"

class UISkill;
namespace widgets {
class Label;
class Sprite;
class ProgressBar;
class Toggle;
}  // namespace widgets

class UISkillBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;
  using Row = std::shared_ptr<const Config::ItemBase::Item>;

  engine::Handle<engine::GameObject> goEvent;
  SkillPtr mSkItem;
  Row mItemPro;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtLv;
  engine::Handle<engine::GameObject> goLv;
  engine::Handle<widgets::Sprite> picEquipped;
  std::vector<engine::Handle<engine::GameObject>> goSelected;
  engine::Handle<widgets::Sprite> picStars;
  engine::Handle<widgets::Sprite> picSubClass;
  bool bSel = false;
  int nStarOriW = 0;

  virtual void ShowSkill(const SkillPtr& sk);
  virtual void ShowUngotSkill(const Row& ipro);
  virtual void ShowEquipStatus(int32_t nChain);
  void SelSelection(bool b);
  engine::Vector3 GetUIStarGPos(int nStarIndex) const;
  void OnUpgrade();
  // The idx of what the button shows: the owned skill's, else the row's, else 0.
  int32_t ShownIdx() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillBtn>& b);
  template <class B>
  static void AddFields(engine::ComponentTypeBuilder<B>& b);

 protected:
  void Awake() override;
  void _ShowSubClass();
  void _ShowLevelRank();
  void _ShowStar(int32_t n);
  void _RefreshEquipStatus(int32_t field);
};

class UISkillBtnForEdit : public UISkillBtn {
 public:
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<widgets::Label> txtOpenLvl;
  engine::Handle<engine::GameObject> goGray;

  void ShowSkill(const SkillPtr& sk) override;
  void ShowUngotSkill(const Row& ipro) override;
  void ShowEquipStatus(int32_t nChain) override;
  void ShowAsGrayed(bool bGray);

  static void RegisterFields(engine::ComponentTypeBuilder<UISkillBtnForEdit>& b);
};

class UISkillBtnInList : public UISkillBtn {
 public:
  engine::Handle<engine::GameObject> plMtrl;
  engine::Handle<widgets::Label> txtMtrl;
  engine::Handle<widgets::ProgressBar> progMtrl;
  engine::Handle<engine::GameObject> plStars;
  engine::Handle<engine::GameObject> plOpenLvl;
  engine::Handle<widgets::Label> txtOpenLvl;
  engine::Handle<engine::GameObject> goCanActivate;
  engine::Handle<engine::GameObject> goNotify;
  engine::Handle<engine::GameObject> btnPlaySkill;
  engine::Handle<widgets::Label> txtSpecialAttr;
  engine::Handle<engine::GameObject> equipedIcon;
  engine::Handle<UISkill> mOwnerForm;

  void ShowSkill(const SkillPtr& sk) override;
  void ShowUngotSkill(const Row& ipro) override;
  void OnBtnPlaySkill();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillBtnInList>& b);
};

class UISkillStarSelBtn : public engine::Component {
 public:
  engine::Handle<widgets::Toggle> tg;
  engine::Handle<widgets::Sprite> picStar;

  static void RegisterFields(engine::ComponentTypeBuilder<UISkillStarSelBtn>& b);
};
