/*
 * Adds the nine component types of the escort forms to the given registry, each under a string
 * equal to its class name. List row types have their own entries beside their forms.
 */
#include "features/quest/EscortComponents.h"

#include "features/quest/UIInSpire.h"
#include "features/quest/UIRobbery.h"
#include "features/quest/UITransportAim.h"
#include "features/quest/UITransportDiary.h"
#include "features/quest/UITransportSection.h"
#include "features/quest/UITransportSelect.h"

// The strings are lookup names, so renaming a class must not change its string unless whatever
// refers to that name changes too.
void RegisterEscortComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UITransportSelect>("UITransportSelect");
  reg.RegisterWithFields<UITransportSelectItem>("UITransportSelectItem");
  reg.RegisterWithFields<UITransportSection>("UITransportSection");
  reg.RegisterWithFields<UITransportSectionItem>("UITransportSectionItem");
  reg.RegisterWithFields<UITransportAim>("UITransportAim");
  reg.RegisterWithFields<UIRobbery>("UIRobbery");
  reg.RegisterWithFields<UITransportDiary>("UITransportDiary");
  reg.RegisterWithFields<UITransportDiaryItem>("UITransportDiaryItem");
  reg.RegisterWithFields<UIInSpire>("UIInSpire");
}
