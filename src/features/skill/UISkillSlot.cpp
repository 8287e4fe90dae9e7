/*
 * Shows a skill or the empty state in one slot and lays an icon flight over each insert and
 * removal. The content is switched at once and the flight only decorates it, so a slot without a
 * position provider still shows the right thing. Insertion moves the slot's own icon; removal
 * moves a second sprite, because the slot's icon is already hidden by then. Both flights rely on
 * the rest position that Awake records.
 */
#include "features/skill/UISkillSlot.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/ItemProMgr.h"
#include "item/UIItemSlot.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Tween.h"
#include "ui/UIUtils.h"

namespace {
// Shared by the flights and the wait in crPlayEffOnSlot, so the effect and sound start as the icon
// arrives.
constexpr float kSkillSlotFlySeconds = 0.2f;
}

void UISkillSlot::Awake() {
  // Has to be read before SkillInsert moves the icon, or flights would end at the wrong place.
  if (widgets::Sprite* icon = picIcon.Get()) vIconOriPos = icon->transform()->localPosition();
}

void UISkillSlot::ShowSkill(const SkillPtr& sk) {
  mSkItem = sk;
  // A null skill clears only mSkItem here; emptying the widgets is the work of ShowNullSkill.
  if (!sk) return;
  if (widgets::Sprite* icon = picIcon.Get()) {
    icon->gameObject()->SetActive(true);
    if (sk->pro) UIUtils::SetAtlasAndSprite(icon, sk->pro->icon());
  }
  if (widgets::Label* l = txtName.Get()) l->SetText(sk->pro ? sk->pro->name() : std::string());
  if (widgets::Label* l = txtLv.Get()) l->SetText(TextFormat::Format("Lv{0}", sk->src.lvl()));
  _RefreshOpenLvl();
}

void UISkillSlot::ShowNullSkill() {
  mSkItem = nullptr;
  if (widgets::Sprite* icon = picIcon.Get()) icon->gameObject()->SetActive(false);
  if (widgets::Label* l = txtName.Get()) l->SetText("");
  if (widgets::Label* l = txtLv.Get()) l->SetText("");
  _RefreshOpenLvl();
}

void UISkillSlot::_RefreshOpenLvl() {
  widgets::Label* l = txtOpenLvl.Get();
  if (!l) return;
  const int32_t open = ItemFieldLimitConf::Instance().Find(nSlotField);
  MainRole* me = PlayerManager::CurMainRole();
  // Without a main role the level counts as 0, so an empty slot with a positive limit shows its
  // text.
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0;
  // A limit of 0 means nothing to announce. With a limit of 30 an empty slot shows the text at
  // level 12 and hides it from level 30 on.
  const bool shown = !mSkItem && open != 0 && lvl < open;
  l->gameObject()->SetActive(shown);
  if (shown) l->SetText(TextFormat::Format(GameLang::GetText(996), open));
}

bool UISkillSlot::_ProviderPos(int64_t id, engine::Vector3& out) const {
  auto* p = dynamic_cast<ItemSlotPositionProvider*>(mPosProvider.Get());
  if (!p) return false;
  // True means only that a provider answered, not that the id was found among its cells.
  out = p->GetItemIconPosGlobal(id);
  return true;
}

void UISkillSlot::SkillInsert(const SkillPtr& skit) {
  ShowSkill(skit);
  widgets::Sprite* icon = picIcon.Get();
  engine::Vector3 from;
  if (!skit || !icon || !_ProviderPos(skit->src.id(), from)) return;
  // The start is a world position, while the tween below runs to the local rest position.
  icon->transform()->SetPosition(from);
  widgets::PositionTween::Begin(icon->gameObject(), kSkillSlotFlySeconds, vIconOriPos);
  icon->SetAlpha(0.01f);
  widgets::AlphaTween::Begin(icon->gameObject(), kSkillSlotFlySeconds, 1);
  StartCoroutine(crPlayEffOnSlot());
}

engine::Routine UISkillSlot::crPlayEffOnSlot() {
  co_await engine::WaitForSeconds(kSkillSlotFlySeconds);
  if (UIEffectObjSpawn* eff = effEquiping.Get()) eff->PlayEffect();
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound("ui/PickUpRing", 1, 1, PubAudioPlayer::ePubAudioType::ui1);
}

void UISkillSlot::SkillRemove() {
  if (!mSkItem) return;
  // Taken before ShowNullSkill drops mSkItem, since the provider needs it to find the cell to fly
  // to.
  const int64_t id = mSkItem->src.id();
  widgets::Sprite* icon = picIcon.Get();
  widgets::Sprite* gone = picIconRemove.Get();
  if (icon && gone) gone->SetSpriteName(icon->spriteName());
  ShowNullSkill();
  engine::Vector3 to;
  if (!gone || !_ProviderPos(id, to)) return;
  gone->gameObject()->SetActive(true);
  // An earlier flight left this sprite at a list cell and almost transparent, so position and
  // alpha are both set again before the tweens.
  gone->transform()->SetLocalPosition(vIconOriPos);
  engine::Transform* parent = gone->transform()->parent();
  // The provider answers in world space and the tween works in the parent's local space, hence the
  // conversion.
  widgets::PositionTween::Begin(gone->gameObject(), kSkillSlotFlySeconds, parent ? parent->InverseTransformPoint(to) : to);
  gone->SetAlpha(1);
  widgets::AlphaTween::Begin(gone->gameObject(), kSkillSlotFlySeconds, 0.01f);
}

bool UISkillSlot::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  // Sent as engine::Component*, the type the receiving panel asks for when it unpacks the
  // argument.
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, "OnSelectSkillSlot", static_cast<engine::Component*>(this));
  return true;
}

void UISkillSlot::RegisterFields(engine::ComponentTypeBuilder<UISkillSlot>& b) {
  b.Field("goEvent", &UISkillSlot::goEvent)
      .Field("nSlotField", &UISkillSlot::nSlotField)
      .Field("picIcon", &UISkillSlot::picIcon)
      .Field("txtName", &UISkillSlot::txtName)
      .Field("txtLv", &UISkillSlot::txtLv)
      .Field("txtOpenLvl", &UISkillSlot::txtOpenLvl)
      .Field("goArrow", &UISkillSlot::goArrow)
      .Field("picIconRemove", &UISkillSlot::picIconRemove)
      .Field("effEquiping", &UISkillSlot::effEquiping);
}
