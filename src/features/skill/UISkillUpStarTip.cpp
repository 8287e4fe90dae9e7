/*
 * Fills the result form from the risen skill alone: the skill before the rise is rebuilt as a
 * temporary one with the same index and level and one star less. Multipliers and star texts come
 * from the table rows of the two stars, the damage gained from the attributes of the two skills.
 * When no earlier skill can be built, the form hides itself.
 */
#include "features/skill/UISkillUpStarTip.h"

#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/SkillViewParts.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

void UISkillUpStarTip::ShowSkill(const std::shared_ptr<SkillItem>& skit) {
  mSkillItem = skit;
  skillview::PlayUISound("ui/skillup");
  std::shared_ptr<SkillItem> old =
      skit ? skillview::TempSkill(skit->src.idx(), 1, skit->src.lvl(), skit->src.star() - 1) : nullptr;
  if (!old) {
    OnClose();
    return;
  }
  LogMgr::Log(LogMgr::LOG_UI, "skill: star up shown for " + std::to_string(skit->src.idx()) + " to star " +
                                  std::to_string(skit->src.star()));
  SkillBtnSeam::ShowSkill(btnItemOld.Get(), old);
  SkillBtnSeam::ShowSkill(btnItemNew.Get(), skit);
  const SkillConfMgr& conf = SkillConfMgr::Instance();
  const auto* oldRow = conf.GetStarAttr(skit->src.idx(), skit->src.star() - 1);
  const auto* newRow = conf.GetStarAttr(skit->src.idx(), skit->src.star());
  FormKit::SetText(txtDamOld, oldRow ? TextFormat::FormatData(GameLang::GetText(1016), oldRow->dammul() * 100.0f)
                                : GameLang::GetText(1017));
  // Either row can be missing: the old side then shows text 1017 and this label goes empty. A
  // multiplier of 1.25 reads 125.0%.
  FormKit::SetText(txtDamNew, newRow ? TextFormat::FormatData("{0:f1}%", newRow->dammul() * 100.0f) : std::string());
  const float dNew = skit->skattr ? skit->skattr->dam() : 0.0f;
  const float dOld = old->skattr ? old->skattr->dam() : 0.0f;
  // The gain is in percentage points: 1.5 now against 1.25 before passes 25.
  FormKit::SetText(txtDamNewDelta, TextFormat::FormatData(GameLang::GetText(1018), (dNew - dOld) * 100.0f));
  if (plAttr2 && txtSpecOld && txtSpecNew) {
    const bool bOldFromRow = oldRow && !oldRow->upstardesctotal().empty();
    txtSpecOld->SetText(bOldFromRow ? oldRow->upstardesctotal() : GameLang::GetText(1019));
    const std::string sNew = newRow ? newRow->upstardesctotal() : std::string();
    txtSpecNew->SetText(sNew);
    plAttr2->SetActive(bOldFromRow || !sNew.empty());
  }
}

void UISkillUpStarTip::OnClose() {
  if (UILobby* lobby = Lobby::UI()) lobby->HideForm(this);
}

bool UISkillUpStarTip::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
