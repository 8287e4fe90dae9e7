#pragma once
// The atlas detail form's group list: every card group of the atlas with its cards (held or
// not, dropped by the current stage or not), its bonus, an activate control for a group whose
// cards are all held, and the summed bonuses of the activated groups. Groups are kept as
// (atlas, group) numbers and looked up again, never as table rows. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/AtlasBase.pb.h"
#include "item/DungeonConf.h"
#include "item/ItemDef.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIDungeonAtlasDetail;

// One card of a group.
class UIDungeonAtlasItemButton : public UIItemButton {
 public:
  void ShowStatus(bool bHave, bool bActivated);
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasItemButton>& b) { AddFields(b); }
};

// One summed bonus.
class UIDungeonAtlasGroupAttrLine : public UIListItem {
 public:
  engine::Handle<widgets::Label> mlblName, mlblValue;
  std::string sFormat = "+{0:0.##}%( +{1} )";

  void ShowAttr(const DungeonConf::Attr& attr);
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasGroupAttrLine>& b);
};

// One group.
class UIDungeonAtlasGroupItem : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ATLAS_GROUP_ACTIVITY = 204002;
  static constexpr int32_t kTxtDrops = 368;

  engine::Handle<UIList> uilstNPCGrid;
  engine::Handle<UIGrid> uiGridNPC;
  engine::Handle<engine::GameObject> mGoBtnActive, mGoActivedFlag;
  engine::Handle<widgets::Label> mlblAddAttr, mlblName;
  // The group shown, by number: 0 for none.
  int32_t nAtlasIdx = 0, nGroupIdx = 0;
  std::vector<int32_t> lstCardIdx;
  bool mBCanActiveNow = false;
  bool mBAlreadyActived = false;

  void ShowItemCount(const DungeonConf::GroupRow* group, std::vector<DungeonConf::Attr>& lstSum);
  void ShowItemSpawn(const std::vector<ItemIdxNumPair>& drops);
  void OnClickActiveBtn();
  std::vector<UIDungeonAtlasItemButton*> Cards() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasGroupItem>& b);

 private:
  void _ShowNPC(const DungeonConf::GroupRow& group);
};

class UIDungeonAtlasCombineList : public engine::Component {
 public:
  struct AtlasGroupSortNode {
    const DungeonConf::GroupRow* atconf = nullptr;
    bool bUnlocked = false;
    bool bCanActivate = false;
    int32_t nCompareEx = 0;
  };

  engine::Handle<UIDungeonAtlasDetail> mParent;
  engine::Handle<UIGrid> uiGridAttr;
  engine::Handle<UIList> uilstAttr;
  engine::Handle<UIGrid> uiGridGroup;
  engine::Handle<UIList> uilstGroup;
  engine::Handle<widgets::Label> txtActivedInfo;
  std::vector<DungeonConf::Attr> lstTotalAddAttr;

  void ShowCombineList(const Config::AtlasBase::Item* atlas);
  // Not activated first, then activatable, then more cards dropped, then the lower group.
  static bool SortBefore(const AtlasGroupSortNode& a, const AtlasGroupSortNode& b);
  std::vector<UIDungeonAtlasGroupItem*> ShownGroups() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasCombineList>& b);
};
