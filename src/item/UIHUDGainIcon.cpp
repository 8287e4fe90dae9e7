/*
 * Shows gained items in a HUD row, one batch after another. ShowGainList cuts a list into queue
 * entries and starts the coroutine only when none is showing. The coroutine lays out hidden cells,
 * reveals them in turn, waits, drops the front batch and goes on until the queue is empty. The
 * queue and bIsShowing are all that the two share, so both must change in the order used here.
 * Each cell looks up its own item row, and its animation asks for the sound by message.
 */
#include "item/UIHUDGainIcon.h"

#include <algorithm>
#include <string>

#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIUtils.h"

// ---- UIHUDGainIconNode -------------------------------------------------------

void UIHUDGainIconNode::RegisterFields(engine::ComponentTypeBuilder<UIHUDGainIconNode>& b) {
  b.Field("picIcon", &UIHUDGainIconNode::picIcon)
      .Field("txtName", &UIHUDGainIconNode::txtName)
      .Field("txtNum", &UIHUDGainIconNode::txtNum);
}

void UIHUDGainIconNode::ShowItem(int32_t idx, int32_t num) {
  const ItemProMgr::Row row = ItemProMgr::Instance().Find(idx);
  if (row) {
    UIUtils::SetAtlasAndSprite(picIcon.Get(), row->icon());
    if (widgets::Label* l = txtName.Get()) l->SetText(row->name());
  } else {
    if (widgets::Sprite* s = picIcon.Get()) s->SetSpriteName("");
    if (widgets::Label* l = txtName.Get()) l->SetText("");
  }
  // 999999 is still written in full; 1000000 is the first count given in short form.
  if (widgets::Label* l = txtNum.Get())
    l->SetText(num > 999999 ? ItemPackage::GetNumDisplayShort(num) : std::to_string(num));
}

void UIHUDGainIconNode::OnAnmSound() {
  if (PubAudioPlayer* pub = PubAudioPlayer::GetCurrent())
    pub->PlaySound("ui/artifactrune_arm", 0.5f, 2, PubAudioPlayer::ePubAudioType::ui1);
}

bool UIHUDGainIconNode::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnAnmSound") return false;
  OnAnmSound();
  return true;
}

// ---- UIHUDGainIcon -----------------------------------------------------------

void UIHUDGainIcon::RegisterFields(engine::ComponentTypeBuilder<UIHUDGainIcon>& b) {
  b.Field("uilstIcons", &UIHUDGainIcon::uilstIcons).Field("ant", &UIHUDGainIcon::ant).Field("fSpaceX", &UIHUDGainIcon::fSpaceX);
}

// Starting hidden and idle lets the first ShowGainList start the coroutine.
void UIHUDGainIcon::Awake() {
  _SetRowActive(false);
  bIsShowing = false;
}

void UIHUDGainIcon::_SetRowActive(bool on) {
  if (UIList* row = uilstIcons.Get()) row->gameObject()->SetActive(on);
}

void UIHUDGainIcon::ShowGainList(const std::vector<ItemIdxNumPair>& lst) {
  if (lst.empty()) return;
  // Twelve items make batches of 5, 5 and 2; the min keeps the last one inside the list.
  for (size_t i = 0; i < lst.size(); i += kBatchSize) {
    ItemBatch b;
    b.lstItem.assign(lst.begin() + static_cast<std::ptrdiff_t>(i),
                     lst.begin() + static_cast<std::ptrdiff_t>(std::min(lst.size(), i + kBatchSize)));
    // One icon gives 1.3 s and five give 2.5 s, so the 3 s cap would first matter at seven icons,
    // above kBatchSize.
    b.fTotalTime = std::min(0.3f * static_cast<float>(b.lstItem.size()) + 1, 3.0f);
    qBatches.push_back(std::move(b));
  }
  // The running coroutine tests the queue again after each batch, so it reaches the new ones by
  // itself.
  if (bIsShowing) return;
  // bIsShowing falls before the closing wait ends, so an old coroutine may still be about to hide
  // the row; stopping it keeps the new batch visible.
  StopAllCoroutines();
  StartCoroutine(crShowOneBatch());
}

engine::Routine UIHUDGainIcon::crShowOneBatch() {
  bIsShowing = true;
  if (qBatches.empty()) {
    bIsShowing = false;
    co_return;
  }
  while (!qBatches.empty()) {
    const ItemBatch batch = qBatches.front();
    _SetRowActive(true);
    if (widgets::Animator* a = ant.Get()) a->Play("Start", 0, 0);
    std::string told;
    for (const ItemIdxNumPair& p : batch.lstItem) told += " " + std::to_string(p.idx) + "x" + std::to_string(p.num);
    // Headless, the log is the screen.
    LogMgr::Log(LogMgr::LOG_UI, "hud: gain icons" + told);
    const int n = static_cast<int>(batch.lstItem.size());
    if (UIList* row = uilstIcons.Get()) {
      row->Duplicate(n);
      // Cells are centred on x = 0: three cells at a spacing of 200 stand at -200, 0 and 200.
      for (int i = 0; i < row->ActiveCount(); ++i)
        if (UIListItem* cell = row->At(i)) {
          cell->gameObject()->SetActive(false);
          cell->transform()->SetLocalPosition(
              {fSpaceX * static_cast<float>(i) - fSpaceX * static_cast<float>(n - 1) * 0.5f, 0, 0});
        }
    }
    for (int i = 0; i < n; ++i) {
      // The row is fetched again on each pass because it may have gone during a wait.
      UIList* row = uilstIcons.Get();
      auto* node = row ? dynamic_cast<UIHUDGainIconNode*>(row->At(i)) : nullptr;
      if (!node) continue;
      node->gameObject()->SetActive(true);
      node->ShowItem(batch.lstItem[static_cast<size_t>(i)].idx, batch.lstItem[static_cast<size_t>(i)].num);
      if (auto* a = node->gameObject()->GetComponent<widgets::Animator>()) a->Play("Play", 0, 0);
      co_await engine::WaitForSeconds(0.07f);
    }
    co_await engine::WaitForSeconds(batch.fTotalTime);
    if (!qBatches.empty()) qBatches.pop_front();
  }
  bIsShowing = false;
  if (widgets::Animator* a = ant.Get()) a->Play("End", 0, 0);
  co_await engine::WaitForSeconds(0.1f);
  _SetRowActive(false);
}
