/*
 * Registers the component classes of the friends form, the gift form and the gift journals with
 * the registry it is given, list item classes included.
 */
#include "features/social/FriendComponents.h"

#include "features/social/UIFlowerEgg.h"
#include "features/social/UIFriend.h"
#include "features/social/UIMyFEJournal.h"

// Each name is a literal and not derived from the type, so renaming a class leaves its registered
// name as it was; change both together where they should match.
void RegisterFriendComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIFriend>("UIFriend");
  reg.RegisterWithFields<UIFriendAdd>("UIFriendAdd");
  reg.RegisterWithFields<UIFriendListItem>("UIFriendListItem");
  reg.RegisterWithFields<UIFlowerEgg>("UIFlowerEgg");
  reg.RegisterWithFields<UIFlowerEggItem>("UIFlowerEggItem");
  reg.RegisterWithFields<UIFlowerEggJournal>("UIFlowerEggJournal");
  reg.RegisterWithFields<UIFlowerEggJournalItem>("UIFlowerEggJournalItem");
  reg.RegisterWithFields<UIMyFEJournal>("UIMyFEJournal");
  reg.RegisterWithFields<UIMyFEJournalItem>("UIMyFEJournalItem");
  reg.RegisterWithFields<UIMyFEDiary>("UIMyFEDiary");
  reg.RegisterWithFields<UIMyFEDiaryItem>("UIMyFEDiaryItem");
}
