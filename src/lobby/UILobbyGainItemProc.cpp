/*
 * Sorts a batch of gained items into three lists and then shows at most one popup plus the icon
 * strip. Both public entry points reduce their hub to the same inputs, a form on top, a non-modal
 * form and the gift forms that may be closed, and hand them to one shared routine. That routine
 * reads the forms' tags once, before the loop, so one decision about popups and icons holds for
 * the whole batch. The lists are static, so they are emptied before and after each run.
 */
#include "lobby/UILobbyGainItemProc.h"

#include <algorithm>

#include "item/ItemProMgr.h"
#include "item/UIGainAwards.h"
#include "lobby/UILobby.h"
#include "ui/HUDInfo.h"
#include "ui/UIForm.h"
#include "ui/UIFormManager.h"

namespace {
constexpr int32_t kItemClassAbility = 6;
constexpr int32_t kItemClassInvisible = 9;
constexpr int32_t kEnergy = 502002;
// Operations (Def.EventType) the routing knows.
constexpr int32_t kOperUpgrade = 200201;
constexpr int32_t kOperArm = 200301;
constexpr int32_t kOperPickMail = 200602;
constexpr int32_t kOperUse = 200103;
constexpr int32_t kOperFuse = 200212;
constexpr int32_t kOperSell = 200106;
constexpr int32_t kOperQuestReward = 201512;
}  // namespace

// Called at both ends of _OnGainItems: the first call keeps old entries out of the new batch, the
// second leaves nothing behind.
void UILobbyGainItemProc::_Clear() {
  lstItemGainForm.clear();
  lstItemGainIcon.clear();
  lstItemGainTitle.clear();
}

// A gift form that was never opened comes through as null, which cannot match, because the search
// runs only with a non-null active form.
void UILobbyGainItemProc::OnGainItems(UILobby* uilbb, const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  if (!uilbb) return;
  _OnGainItems(uilbb->GetActiveForm(), uilbb->GetActiveNonModalForm(), {uilbb->mUIFlower.Get(), uilbb->mUIEgg.Get()},
               lstDelta, oper);
}

// With no active form nothing gets closed and only the non-modal form's tags count; an unassigned
// hook means no tags at all.
void UILobbyGainItemProc::OnGainItemsTransport(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  _OnGainItems(nullptr, fnTransportActiveNonModalForm ? fnTransportActiveNonModalForm() : nullptr, {}, lstDelta, oper);
}

void UILobbyGainItemProc::_OnGainItems(UIForm* frActive, UIForm* frNonModal, const std::vector<UIForm*>& arGiftForms,
                                       const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  _Clear();
  bool bNoAwards = false;
  bool bNoIcons = false;
  if (frActive) {
    bNoAwards = frActive->CheckTag("DontShowGainAwards");
    const bool gift = std::find(arGiftForms.begin(), arGiftForms.end(), frActive) != arGiftForms.end();
    if (gift)
      if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(frActive);
    bNoIcons = frActive->CheckTag("DontShowGainIcon");
  }
  // The tags add up: either form alone is enough to suppress popups or icons.
  if (frNonModal) {
    bNoAwards = bNoAwards || frNonModal->CheckTag("DontShowGainAwards");
    bNoIcons = bNoIcons || frNonModal->CheckTag("DontShowGainIcon");
  }
  for (const ItemIdxNumPair& p : lstDelta) {
    const ItemProMgr::Row row = ItemProMgr::Instance().Find(p.idx);
    if (!row) continue;
    if (row->type() == kItemClassAbility || row->type() == kItemClassInvisible) continue;
    // The operation is the same for the whole batch, so an upgrade or arm operation shows none of
    // its items.
    if (oper == kOperUpgrade || oper == kOperArm) continue;
    const int32_t sub = row->subclass();
    // Artifacts, number tickets and wing packages are announced elsewhere.
    if (sub == 31 || sub == 51 || sub == 285) continue;
    // Titles are sorted out before the tag checks, so a gained title is announced even when both
    // tags are set.
    if (sub >= 4200 && sub <= 4299) {
      lstItemGainTitle.push_back(p);
      continue;
    }
    // This tag drops every remaining item, including those bound for the popup, not just the
    // icons.
    if (bNoIcons) continue;
    // Items from these operations, or under DontShowGainAwards, go to icons instead of the popup.
    // Energy taken from a mail therefore becomes an icon and never reaches the energy rule below.
    if (oper == kOperPickMail || oper == kOperUse || oper == kOperFuse || oper == kOperSell || bNoAwards) {
      lstItemGainIcon.push_back(p);
      continue;
    }
    // Energy shows only as a quest's reward.
    if ((p.idx != kEnergy && p.num != 0) || (p.idx == kEnergy && oper == kOperQuestReward)) lstItemGainForm.push_back(p);
  }
  // A title takes precedence: only the first one is shown, and popup items of the same batch are
  // then not shown. Icons are passed on in either case.
  if (!lstItemGainTitle.empty()) UIGainAwards::ShowTitle(lstItemGainTitle.front().idx);
  else if (!lstItemGainForm.empty()) UIGainAwards::ShowItems(lstItemGainForm, oper);
  HUDInfo::Instance().ShowItemGainIcon(lstItemGainIcon);
  _Clear();
}
