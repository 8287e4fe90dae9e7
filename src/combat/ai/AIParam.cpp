/*
 * Converts a configured unit state into the start record that applies it.
 */
#include "combat/ai/AIParam.h"

UstateStartParam AIParam::UstateParam::GetUsStartParam() const {
  UstateStartParam p;
  p.nUstateID = id;
  p.fDuration = dur;
  p.fStrength = str;
  p.nOverlap = stack;
  p.Caster = nullptr;
  p.nSkillIdx = 0;
  return p;
}
