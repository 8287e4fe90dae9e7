#include "combat/ai/AIUtil.h"

// The skill-reach queries; the reach and danger rules fill them in.
bool AIUtil::CanHitBySkill(PlayerMain* /*pl*/, PlayerMain* /*plTarget*/, const SkillItem* /*skit*/) { return false; }

engine::Vector2 AIUtil::GetSkillBounds(const SkillItem* /*skit*/) { return {}; }
