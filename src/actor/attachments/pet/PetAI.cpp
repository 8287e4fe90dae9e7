/*
 * Gathers step time and runs the decision hook once more than a second has built up; time without
 * an owner is not counted.
 */
#include "actor/attachments/pet/PetAI.h"

#include "actor/attachments/pet/PetMain.h"

PetAI::PetAI(PetMain* owner) : mOwner(owner) {}

void PetAI::DoUpdate(float time) {
  PetMain* pet = mOwner.Get();
  if (!pet || !pet->Owner()) return;
  fLastUpdate += time;
  if (fLastUpdate > 1) {
    _UpdateAI();
    fLastUpdate = 0;
  }
}
