/*
 * Enters the three pet feeding components in the given registry, each under a string equal to its
 * class name.
 */
#include "features/pet/PetComponents.h"

#include "features/pet/ItemFeedPet.h"
#include "features/pet/UIPetFeed.h"
#include "features/pet/UIPetFoodBuy.h"

void RegisterPetComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIPetFeed>("UIPetFeed");
  reg.RegisterWithFields<ItemFeedPet>("ItemFeedPet");
  reg.RegisterWithFields<UIPetFoodBuy>("UIPetFoodBuy");
}
