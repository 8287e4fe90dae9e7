#pragma once
// The escort's level sections: one entry per section of nTransportLevelStep levels from the
// level at which escorting opens up to the role's; choosing another section sends it and
// reloads the escort lobby. A panel of the escort lobby's hub (template "UITransportSection"
// of the escort bundle). Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UITransportSectionItem : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kTextLevels = 1339;
  engine::Handle<widgets::Sprite> picChose;
  engine::Handle<widgets::Label> txtTip;
  int32_t nCurLevel = 0;

  void SetSection(int32_t level);
  void OnSection();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportSectionItem>& b);
};

class UITransportSection : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_LOBBY_TRANSPORT = 97;
  static constexpr int32_t kDefaultTransportScene = 991004;

  engine::Handle<widgets::ScrollView> svSections;
  engine::Handle<UIList> uilstSections;
  engine::Handle<UIGrid> grSections;
  engine::Handle<widgets::Button> btnIcon;
  engine::Handle<widgets::Animator> antPanel;
  bool bOpen = true;
  engine::Color clDrak{0.38431373f, 0.57254905f, 0.7882353f, 1};
  engine::Color clBright{0, 0.78039217f, 0.9490196f, 1};

  // The role's section: its chosen one (counter 1020), else the step multiple at or below its level.
  static int32_t GetSectionLevel();
  // The escort lobby: the category 97 scene of the lowest index with sn 0, else 991004.
  static int32_t TransportSceneIdx();
  void ShowSections();
  void OnBtnOpen();
  void OnClose();
  std::vector<UITransportSectionItem*> ShownItems() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportSection>& b);

 protected:
  void OnEnable() override;
};
