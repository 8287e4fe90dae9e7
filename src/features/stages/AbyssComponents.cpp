/*
 * Pairs six component classes with strings equal to their class names; a template refers to the
 * string, so renaming a class must not change it unnoticed.
 */
#include "features/stages/AbyssComponents.h"

#include "features/stages/UICrusade.h"
#include "features/stages/UISelectBattleAbyss.h"

void RegisterAbyssComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UISelectBattleAbyss>("UISelectBattleAbyss");
  reg.RegisterWithFields<UISelectBattleAbyssBtn>("UISelectBattleAbyssBtn");
  reg.RegisterWithFields<UISelectBattleAbyssDifBtn>("UISelectBattleAbyssDifBtn");
  reg.RegisterWithFields<UICrusade>("UICrusade");
  reg.RegisterWithFields<UICrusadePVEBtn>("UICrusadePVEBtn");
  reg.RegisterWithFields<UICrusadeAwardBtn>("UICrusadeAwardBtn");
}
