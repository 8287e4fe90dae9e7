#pragma once
// The full-screen form of one card atlas: its current stage's boss in a 3D preview, the
// stage's enemies and card drops, the tickets, the stage re-roll (free ones first, then for
// gold), the fight and shop controls, and the group and card list panels. Template
// "UIDungeonAtlasDetail", opened by the hub with the atlas row under "AtlasItem"; rows are kept
// as copies. Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/AtlasBase.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "actor/MainRoleNotifier.h"
#include "features/stages/UIDungeonAtlasCombineList.h"
#include "features/stages/UIDungeonCardList.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIDungeonAtlasDetail : public UIForm,
                             public widgets::MessageReceiver,
                             public MainRoleNotifier::Listener,
                             public ItemPackage::Listener,
                             public ItemOPNotifier::Listener {
 public:
  static constexpr int32_t EVENT_ATLAS_LEVEL_REFRESH = 204003;
  static constexpr int32_t ITEM_GOLD = 501001, ITEM_ATLAS_TICKET = 203028, ITEM_EQUIP_ATLAS = 46;
  static constexpr int32_t COUNTER_ATLAS_SCENE = 10011000, COUNTER_ATLAS_GROUP_NUM = 9300,
                           COUNTER_ATLAS_REFRESH = 17201;

  engine::Handle<widgets::Label> txtPVEName, mlblChangeNPCInfo, mlblTicketNum;
  engine::Handle<UIItemButton> btnChangNPCCost;
  engine::Handle<UIPveNPCAndRewards> pcReward;
  engine::Handle<UIDungeonAtlasCombineList> mUICombineList;
  engine::Handle<UIDungeonCardList> mUICardList;
  engine::Handle<UIPlayer3D> mPlayer3D;
  engine::Handle<engine::GameObject> trPlayerParent;
  std::optional<Config::AtlasBase::Item> mCurAtlasBaseItem;
  std::optional<Config::SceneBase::Item> mPveConf;
  float fLastRoleRotate = 180;
  bool mBSmoothHide = true;

  void OnClose();
  void OnClickFightBtn();
  void OnClickBtnChangeNPC();
  void OnClickExchangeBtn();
  void OnClickTuJianBtn();
  void OnClickTuJianCloseBtn();
  void OnShowAtlasItemDetail(UIItemButton* btn);
  void OnRoleDrag(float voffset_x, float voffset_y);
  std::vector<ItemIdxNumPair> GetPveAwards() const;
  // The preview's scale for a model height: 2 / height, 1 for a model without a height.
  static float PreviewScale(float fHeight);

  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& /*it*/, int32_t /*oper*/) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasDetail>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _RefreshAll();
  void _RefreshGroups();
  void _RefreshCards();
  void _ShowPVESceneInfo();
  void _ShowNPCRole(int32_t NPCIdx);
  void _ShowTicketInfo();
  void _ShowChangeNPCInfo();
  bool _CardListOpen() const;
  engine::Routine _crRebuild();

  FormKit::ShownSubscriptions mShown;
};
