#pragma once
// One cell of the artifact form: an entry of the artifact list (the artifact's row, or its
// worn item with level and star) and, with the same class, a rune slot cell in one of its
// three looks (set, can be added from the bag, missing). Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "item/Item.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UIArtifactItemButton : public UIItemButton {
 public:
  static constexpr int32_t kTextLevel = 548, kTextNoAltar = 549, kTextAltar = 550, kTextCombine = 551;
  static constexpr int32_t kRuneSubclass = 32;

  enum eRuneType : int { RuneType_NONE = 0, RuneType_HAVE = 1, RuneType_ADD = 2, RuneType_SEARCH = 3 };

  ItemBaseRow mItemBase;
  engine::Handle<widgets::Label> txtLevel;
  engine::Handle<widgets::Sprite> picNotHave;
  engine::Handle<widgets::Sprite> picSel;
  std::string strLevel;

  ItemPtr mRune;
  eRuneType mRuneType = RuneType_NONE;
  engine::Handle<widgets::Label> txtType;
  engine::Handle<widgets::Label> txtNum;
  engine::Handle<engine::GameObject> goCanAdd;
  engine::Handle<engine::GameObject> goCantAdd;
  int32_t nRuneIndex = 0;
  int32_t nReqNum = 0;
  int32_t needCount = -1;
  std::string strNoAltar, strAltar, strCombine;

  // An artifact without an active item: its row as a display item, the not-owned mark.
  void ShowArtifactContent(const ItemBaseRow& row);
  // An active artifact: its level and star; none or an item without a row clears the cell.
  void ShowItemContent(const ItemPtr& item) override;
  void ShowNullItem() override;
  void ShowSelected(bool on);

  // Rune slot looks.
  void ShowExisting(const ItemPtr& rune);
  void ShowNothave(const ItemBaseRow& runeRow);
  // A requirement cell: the row against a count, green when the bag pays it.
  void ShowGetRunesContent(const ItemBaseRow& row, int32_t count);

  // The event goes once for the artifact row and once more for a rune.
  void OnClick() override;
  // Guide steps: the artifact row's event only.
  void OnClickGuide();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactItemButton>& b);

 protected:
  void Awake() override;

 private:
  void _SendEvent();
};
