/*
 * Draws a skill cell, with variants for the chain editor and the list panel. A cell shows either
 * an owned skill or a table row the role does not own; mSkItem and mItemPro record which, and the
 * drawing helpers read them, so they are set first. The variants call the base version and then
 * adjust their own widgets. Clicks and upgrades go as messages to goEvent, while the list cell's
 * play button calls its owner form. Widgets are tested before use, so a layout may leave some out.
 */
#include "features/skill/UISkillBtn.h"

#include <string>

#include "Cfg/AbilityUpgrade.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/UISkill.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"

namespace {

// The part of a brief before its first ";", empty without one.
std::string SkillBtnSpecialPart(const std::string& brief) {
  // "a;b;c" gives "a", and a brief that starts with ";" gives an empty string.
  const size_t cut = brief.find(';');
  return cut == std::string::npos ? std::string() : brief.substr(0, cut);
}

// True when a skill of that idx is armed in either chain.
bool SkillBtnIdxInChains(int32_t idx) {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mSkills) return false;
  for (const auto& sk : me->mSkills->GetCombinable1Skills(true))
    if (sk->src.idx() == idx) return true;
  for (const auto& sk : me->mSkills->GetCombinable2Skills(true))
    if (sk->src.idx() == idx) return true;
  return false;
}

}  // namespace

void UISkillBtn::Awake() {
  // Keeps the width of one star. It must be read before _ShowStar first sets the width, or it
  // would already be a multiple.
  if (widgets::Sprite* s = picStars.Get()) nStarOriW = s->width();
}

// The owned skill comes before the row, and 0 means that the cell has neither.
int32_t UISkillBtn::ShownIdx() const {
  if (mSkItem) return mSkItem->src.idx();
  return mItemPro ? mItemPro->idx() : 0;
}

void UISkillBtn::ShowSkill(const SkillPtr& sk) {
  mSkItem = sk;
  // A null skill clears mSkItem only; the row and the drawn widgets stay as they were, so ShownIdx
  // then answers from the old row.
  if (!sk) return;
  mItemPro = sk->pro;
  if (widgets::Sprite* icon = picIcon.Get()) {
    if (mItemPro) UIUtils::SetAtlasAndSprite(icon, mItemPro->icon());
    // An owned skill below level 1 is not activated yet and gets a gray icon.
    icon->SetColor(sk->src.lvl() < 1 ? UIDef::COLOR_FUNCTION_GRAY : UIDef::COLOR_FUNCTION_NORMAL);
  }
  if (widgets::Label* name = txtName.Get()) {
    name->SetText(mItemPro ? mItemPro->name() : std::string());
    name->SetColor(engine::Color{1, 1, 1, 1});
  }
  _ShowSubClass();
  _ShowLevelRank();
  _ShowStar(sk->src.star());
  _RefreshEquipStatus(sk->src.field());
}

void UISkillBtn::ShowUngotSkill(const Row& ipro) {
  // Cleared before the helpers run, since _ShowLevelRank hides the level when there is no skill
  // item.
  mSkItem = nullptr;
  mItemPro = ipro;
  if (widgets::Sprite* icon = picIcon.Get(); icon && ipro) UIUtils::SetAtlasAndSprite(icon, ipro->icon());
  if (widgets::Label* name = txtName.Get()) {
    name->SetText(ipro ? ipro->name() : std::string());
    name->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
  }
  _ShowSubClass();
  _ShowLevelRank();
  _ShowStar(0);
}

void UISkillBtn::_ShowSubClass() {
  widgets::Sprite* mark = picSubClass.Get();
  if (!mark) return;
  // Without a row this is 0, which matches no sprite and so hides the mark.
  const int32_t sub = mItemPro ? mItemPro->subclass() : 0;
  const char* sprite = sub == 131 ? "Starter1" : sub == 132 ? "Combo1" : sub == 133 ? "Final1" : nullptr;
  mark->gameObject()->SetActive(sprite != nullptr);
  if (sprite) mark->SetSpriteName(sprite);
}

void UISkillBtn::_ShowLevelRank() {
  // Without a level label, goLv is left untouched as well.
  if (!txtLv) return;
  FormKit::Show(goLv, mSkItem != nullptr);
  if (mSkItem) txtLv->SetText(std::to_string(mSkItem->src.lvl()));
}

void UISkillBtn::_ShowStar(int32_t n) {
  widgets::Sprite* stars = picStars.Get();
  if (!stars) return;
  stars->gameObject()->SetActive(n >= 1);
  // The sprite is widened to hold n stars: with a star width of 20, three stars give 60. Zero
  // stars hide it instead, and the width keeps its last value.
  if (n >= 1) stars->SetWidth(n * nStarOriW);
}

void UISkillBtn::_RefreshEquipStatus(int32_t field) {
  if (picEquipped) ShowEquipStatus(SkillItem::FieldToChainIndex(field));
}

void UISkillBtn::ShowEquipStatus(int32_t nChain) {
  widgets::Sprite* mark = picEquipped.Get();
  if (!mark) return;
  // Chains 3 and 4 share one sprite. Any other index, 0 included, hides the mark.
  const char* sprite = nChain == 1 ? "combo1" : nChain == 2 ? "combo2" : (nChain == 3 || nChain == 4) ? "equipped2" : nullptr;
  mark->gameObject()->SetActive(sprite != nullptr);
  if (sprite) mark->SetSpriteName(sprite);
}

void UISkillBtn::SelSelection(bool b) {
  bSel = b;
  for (const auto& h : goSelected) FormKit::Show(h, b);
}

engine::Vector3 UISkillBtn::GetUIStarGPos(int nStarIndex) const {
  widgets::Sprite* stars = picStars.Get();
  if (!stars) return {};
  const float h = static_cast<float>(stars->height());
  // Gives the centre of a star in world space, counted from 0. Stars are taken as square, so the
  // height is also the step: with height 20, index 2 lies at 10 + 40 = 50 along the local x axis.
  return stars->transform()->TransformPoint({h * 0.5f + static_cast<float>(nStarIndex) * h, 0, 0});
}

void UISkillBtn::OnUpgrade() {
  // Needs an owned skill; a cell that shows only a row sends nothing.
  if (engine::GameObject* go = goEvent.Get(); go && mSkItem) widgets::SendMessage(go, "OnUpgradeSkill", mSkItem->src.idx());
}

bool UISkillBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == widgets::kOnClick) {
    // The cell sends itself as a Component pointer, so a receiver has to cast it back. The click
    // counts as handled even when goEvent is empty.
    if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, "OnSelectSkillBtn", static_cast<engine::Component*>(this));
    return true;
  }
  if (name == "OnUpgrade") {
    OnUpgrade();
    return true;
  }
  return false;
}

// A template so that the derived cells can register these shared fields with their own builder
// type.
template <class B>
void UISkillBtn::AddFields(engine::ComponentTypeBuilder<B>& b) {
  b.Field("goEvent", &UISkillBtn::goEvent)
      .Field("picIcon", &UISkillBtn::picIcon)
      .Field("txtName", &UISkillBtn::txtName)
      .Field("txtLv", &UISkillBtn::txtLv)
      .Field("goLv", &UISkillBtn::goLv)
      .Field("picEquipped", &UISkillBtn::picEquipped)
      .Field("goSelected", &UISkillBtn::goSelected)
      .Field("picStars", &UISkillBtn::picStars)
      .Field("picSubClass", &UISkillBtn::picSubClass);
}

void UISkillBtn::RegisterFields(engine::ComponentTypeBuilder<UISkillBtn>& b) { AddFields(b); }

// ---------------------------------------------------------------- the editor's cell

void UISkillBtnForEdit::ShowSkill(const SkillPtr& sk) {
  UISkillBtn::ShowSkill(sk);
  // The cell may have shown an unowned row before, so the lock and the level text are cleared.
  // This also happens for a null skill, where the base returns early.
  FormKit::Show(goLock, false);
  if (widgets::Label* l = txtOpenLvl.Get()) l->SetText("");
}

void UISkillBtnForEdit::ShowUngotSkill(const Row& ipro) {
  UISkillBtn::ShowUngotSkill(ipro);
  FormKit::Show(goLock, true);
  if (widgets::Label* l = txtOpenLvl.Get()) {
    const auto* upg = ipro ? SkillConfMgr::Instance().GetAbilityUpgrade(ipro->idx()) : nullptr;
    // With an upgrade entry the text names the role level it asks for; without one, or without a
    // row, a fixed text is shown.
    l->SetText(upg ? TextFormat::Format(GameLang::GetText(964), upg->role_lvl()) : GameLang::GetText(965));
  }
}

void UISkillBtnForEdit::ShowEquipStatus(int32_t nChain) {
  // Only the visibility changes here, so chains 1 and 4 look the same in this cell.
  if (widgets::Sprite* mark = picEquipped.Get()) mark->gameObject()->SetActive(nChain > 0);
}

void UISkillBtnForEdit::ShowAsGrayed(bool bGray) { FormKit::Show(goGray, bGray); }

void UISkillBtnForEdit::RegisterFields(engine::ComponentTypeBuilder<UISkillBtnForEdit>& b) {
  AddFields(b);
  b.Field("goLock", &UISkillBtnForEdit::goLock)
      .Field("txtOpenLvl", &UISkillBtnForEdit::txtOpenLvl)
      .Field("goGray", &UISkillBtnForEdit::goGray);
}

// ---------------------------------------------------------------- the list panel's cell

void UISkillBtnInList::ShowSkill(const SkillPtr& sk) {
  UISkillBtn::ShowSkill(sk);
  if (!sk) return;
  // Everything optional is hidden first, so nothing stays from the cell's last content; the lines
  // below show again what applies to this skill.
  for (auto* h : {&plOpenLvl, &goCanActivate, &goNotify, &btnPlaySkill, &plStars}) FormKit::Show(*h, false);
  FormKit::Show(equipedIcon, SkillBtnIdxInChains(sk->src.idx()));
  if (widgets::Label* sp = txtSpecialAttr.Get()) {
    sp->gameObject()->SetActive(sk->src.star() >= 1);
    if (sk->src.star() >= 1) {
      std::string special, desc;
      sk->GetSpecialAndDescText(special, desc);
      sp->SetText(special);
    }
  }
  FormKit::Show(plStars, true);
  FormKit::Show(btnPlaySkill, true);
  // A possible star upgrade takes precedence over the special text, so this has to come after the
  // text was shown above.
  if (PlayerItemUtils::SkillCanUpStar(sk.get())) {
    FormKit::Show(goNotify, true);
    FormKit::Show(txtSpecialAttr, false);
  }
  // A possible level-up is marked for armed skills only, those with a non-zero field; a star
  // upgrade is marked for unarmed ones too.
  if (sk->src.field() != 0 && PlayerItemUtils::SkillCanLvlUp(sk.get())) FormKit::Show(goNotify, true);
  _RefreshEquipStatus(sk->src.field());
  FormKit::Show(plMtrl, true);
}

void UISkillBtnInList::ShowUngotSkill(const Row& ipro) {
  UISkillBtn::ShowUngotSkill(ipro);
  for (auto* h : {&btnPlaySkill, &plStars, &equipedIcon}) FormKit::Show(*h, false);
  if (widgets::Label* sp = txtSpecialAttr.Get()) {
    sp->gameObject()->SetActive(true);
    sp->SetText(ipro ? SkillBtnSpecialPart(ipro->brief()) : std::string());
  }
  // Exactly one of goCanActivate and plOpenLvl is shown: either the skill can be activated now, or
  // the cell tells what it needs. A missing row counts as not learnable.
  const bool canLearn = ipro && PlayerItemUtils::SkillCanActivate(ipro->idx());
  FormKit::Show(goCanActivate, canLearn);
  FormKit::Show(goNotify, canLearn);
  FormKit::Show(plOpenLvl, !canLearn);
  if (widgets::Label* l = txtOpenLvl.Get()) {
    const auto* upg = ipro ? SkillConfMgr::Instance().GetAbilityUpgrade(ipro->idx()) : nullptr;
    l->SetText(upg ? TextFormat::Format(GameLang::GetText(966), upg->role_lvl()) : GameLang::GetText(967));
  }
  // The base does not touch this mark for an unowned row, so a reused cell would keep the one of
  // its last skill.
  if (widgets::Sprite* mark = picEquipped.Get()) mark->gameObject()->SetActive(false);
  _ShowSubClass();
}

void UISkillBtnInList::OnBtnPlaySkill() {
  // ShownIdx serves owned skills and rows alike, and the form ignores a 0.
  if (UISkill* form = mOwnerForm.Get()) form->OnBtnPreviewSkill(ShownIdx());
}

bool UISkillBtnInList::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnPlaySkill") {
    OnBtnPlaySkill();
    return true;
  }
  // Other names go on to the base, which keeps the click and the upgrade working in this cell.
  return UISkillBtn::ReceiveMessage(name, arg);
}

void UISkillBtnInList::RegisterFields(engine::ComponentTypeBuilder<UISkillBtnInList>& b) {
  AddFields(b);
  b.Field("plMtrl", &UISkillBtnInList::plMtrl)
      .Field("txtMtrl", &UISkillBtnInList::txtMtrl)
      .Field("progMtrl", &UISkillBtnInList::progMtrl)
      .Field("plStars", &UISkillBtnInList::plStars)
      .Field("plOpenLvl", &UISkillBtnInList::plOpenLvl)
      .Field("txtOpenLvl", &UISkillBtnInList::txtOpenLvl)
      .Field("goCanActivate", &UISkillBtnInList::goCanActivate)
      .Field("goNotify", &UISkillBtnInList::goNotify)
      .Field("btnPlaySkill", &UISkillBtnInList::btnPlaySkill)
      .Field("txtSpecialAttr", &UISkillBtnInList::txtSpecialAttr)
      .Field("equipedIcon", &UISkillBtnInList::equipedIcon);
}

void UISkillStarSelBtn::RegisterFields(engine::ComponentTypeBuilder<UISkillStarSelBtn>& b) {
  b.Field("tg", &UISkillStarSelBtn::tg).Field("picStar", &UISkillStarSelBtn::picStar);
}
