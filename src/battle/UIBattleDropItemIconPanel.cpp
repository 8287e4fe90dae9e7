/*
 * Carries the icon of a collected item from its place in the scene to the bag icon and counts it
 * there. SpawnItem clones a template and queues its node; Step then advances the queued nodes. A
 * node reports its end only by setting bIsEnded, and Step turns that into removal, the new count
 * and the shake. Nodes read times, curves, speed and destination from their owner at each update,
 * so changes to the panel also affect icons already under way.
 */
#include "battle/UIBattleDropItemIconPanel.h"

#include <cmath>

#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/UIDamageNum.h"
#include "core/LogMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UICloneUtils.h"
#include "ui/UIUtils.h"

// ---- nodes ----

void UIBattleDropItemIconNode::DoStart(UIBattleDropItemIconPanel* owner, int32_t, int32_t, engine::Vector3 startpos) {
  // Derived nodes call this first: their DoUpdate does nothing without an owner, and bIsEnded must
  // be false or Step would remove the node early.
  mOwner = owner;
  vStartPos = startpos;
  bIsEnded = false;
}

void UIBattleDropItemIconNodeItem::RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconNodeItem>& b) {
  b.Field("picIcon", &UIBattleDropItemIconNodeItem::picIcon);
}

void UIBattleDropItemIconNodeItem::DoStart(UIBattleDropItemIconPanel* owner, int32_t idx, int32_t num,
                                           engine::Vector3 startpos) {
  UIBattleDropItemIconNode::DoStart(owner, idx, num, startpos);
  // A missing entry or sprite leaves whatever sprite the template has.
  if (widgets::Sprite* pic = picIcon.Get())
    if (const ItemProMgr::Row row = ItemProMgr::Instance().Find(idx); row && !row->icon().empty())
      UIUtils::SetAtlasAndSprite(pic, row->icon());
  mPhase = ePhase::stay;
  fTimeInPhase = 0;
}

// Goes from stay to flyout to none. While staying, the icon follows a scene point mapped into the
// UI; while flying, it moves in the panel's local space at a constant speed.
void UIBattleDropItemIconNodeItem::DoUpdate(float time) {
  UIBattleDropItemIconPanel* owner = mOwner.Get();
  if (!owner) return;
  fTimeInPhase += time;
  if (mPhase == ePhase::flyout) {
    const engine::Vector3 dest = owner->vIconFlyDestLocalPos();
    const engine::Vector3 here = transform()->localPosition();
    engine::Vector3 d = dest - here;
    // Distance is measured in the plane of the HUD, so a difference in depth does not lengthen the
    // flight.
    d.z = 0;
    const float step = owner->fFlyToPackageSpeed * time;
    const float len = d.Magnitude();
    // At speed 1200 a frame of 0.05 s gives a step of 60: an icon 50 away lands exactly on the
    // target, one 150 away covers 60/150 = 0.4 of the gap. Landing when len equals step also keeps
    // a zero distance out of the division below.
    if (len <= step) {
      mPhase = ePhase::none;
      bIsEnded = true;
      transform()->SetLocalPosition(dest);
    } else {
      transform()->SetLocalPosition(here + d * (step / len));
    }
  } else if (mPhase == ePhase::stay) {
    const float span = owner->fItemStayTimeSpan;
    if (fTimeInPhase < span) {
      const float t = span > 0 ? fTimeInPhase / span : 1.0f;
      engine::Vector3 at;
      // The curve's height is added in world units before mapping. If mapping fails, the icon
      // keeps its place while its opacity still follows the curve.
      if (owner->MapWorldPoint({vStartPos.x, vStartPos.y + owner->cvItemStayY.Evaluate(t), vStartPos.z}, at))
        transform()->SetPosition(at);
      if (widgets::Sprite* pic = picIcon.Get()) pic->SetAlpha(owner->cvItemStayAlpha.Evaluate(t));
    } else {
      // Only the phase changes here; the first flying step comes with the next update, and time
      // beyond the span is dropped.
      mPhase = ePhase::flyout;
      fTimeInPhase = 0;
      vPackageFlyStart = transform()->localPosition();
    }
  }
}

void UIBattleDropItemIconNodeGold::RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconNodeGold>& b) {
  b.Field("txtGold", &UIBattleDropItemIconNodeGold::txtGold);
}

void UIBattleDropItemIconNodeGold::DoStart(UIBattleDropItemIconPanel* owner, int32_t idx, int32_t num,
                                           engine::Vector3 startpos) {
  UIBattleDropItemIconNode::DoStart(owner, idx, num, startpos);
  fEllaps = 0;
  if (widgets::Label* l = txtGold.Get()) l->SetText("+" + std::to_string(num));
}

void UIBattleDropItemIconNodeGold::DoUpdate(float time) {
  UIBattleDropItemIconPanel* owner = mOwner.Get();
  if (!owner) return;
  fEllaps += time;
  // Tested before the division below, so a duration of 0 ends the node at once instead of dividing
  // by zero. With a duration of 2, 0.5 s gives t = 0.25.
  if (fEllaps >= owner->fGoldStayDuration) {
    bIsEnded = true;
    return;
  }
  const float t = fEllaps / owner->fGoldStayDuration;
  engine::Vector3 at;
  if (owner->MapWorldPoint({vStartPos.x, vStartPos.y + owner->cvGoldStayY.Evaluate(t), vStartPos.z}, at))
    transform()->SetPosition(at);
  if (widgets::Label* l = txtGold.Get()) l->SetAlpha(owner->cvGoldStayAlpha.Evaluate(t));
}

// ---- panel ----

void UIBattleDropItemIconPanel::RegisterFields(engine::ComponentTypeBuilder<UIBattleDropItemIconPanel>& b) {
  using P = UIBattleDropItemIconPanel;
  // The member pointer is captured by value, because the returned setter is used after this
  // lambda's own call has ended.
  auto curve = [](engine::AnimationCurve P::*m) {
    return [m](P& p, const nlohmann::json& j) { p.*m = BattleHUDCurveFromJson(j); };
  };
  b.Field("pfItem", &P::pfItem)
      .Field("pfGold", &P::pfGold)
      .Field("fGoldStayDuration", &P::fGoldStayDuration)
      .FieldWith("cvGoldStayAlpha", curve(&P::cvGoldStayAlpha))
      .FieldWith("cvGoldStayY", curve(&P::cvGoldStayY))
      .Field("fItemStayTimeSpan", &P::fItemStayTimeSpan)
      .FieldWith("cvItemStayAlpha", curve(&P::cvItemStayAlpha))
      .FieldWith("cvItemStayY", curve(&P::cvItemStayY))
      .Field("fFlyToPackageSpeed", &P::fFlyToPackageSpeed)
      .Field("trPackage", &P::trPackage)
      .Field("txtItemCount", &P::txtItemCount)
      .Field("antShaker", &P::antShaker);
}

void UIBattleDropItemIconPanel::Start() {
  // The templates serve only as sources for clones and must not be seen themselves.
  if (engine::GameObject* go = pfItem.Get()) go->SetActive(false);
  if (engine::GameObject* go = pfGold.Get()) go->SetActive(false);
  nItemCount = 0;
  if (widgets::Label* l = txtItemCount.Get()) l->SetText("0");
  // Worked out once, in the panel's local space. A bag icon that moves within the panel later
  // would not be followed.
  if (engine::GameObject* bag = trPackage.Get())
    mIconFlyDestLocalPos = transform()->InverseTransformPoint(bag->transform()->position());
}

bool UIBattleDropItemIconPanel::MapWorldPoint(engine::Vector3 world, engine::Vector3& out) {
  // Looked up on first use and again whenever the handle no longer resolves, for example after the
  // camera was destroyed.
  if (!mCam.Get()) mCam = widgets::Camera::FindCameraForLayer(engine(), gameObject()->layer());
  return ScenePointToUI(world, mCam.Get(), 0, out);
}

void UIBattleDropItemIconPanel::SpawnItem(int32_t idx, int32_t num, engine::Vector3 pos) {
  engine::GameObject* tmpl = pfItem.Get();
  // Both templates must be present, even though only the item one is cloned here.
  if (!tmpl || !pfGold.Get()) return;
  if (!mPlayer.Get()) mPlayer = PlayerManager::CurMainRoleComponent();
  // Gold is turned away before anything is cloned, and without a main role there are no icons
  // either.
  if (idx == GOLD_ITEM_IDX || !mPlayer.Get()) return;
  engine::GameObject* go = UICloneUtils::Clone(tmpl, transform());
  if (!go) return;
  UIBattleDropItemIconNode* node = go->GetComponent<UIBattleDropItemIconNode>();
  // A clone without a node would never enter the queue, so Step could not remove it; it has to go
  // right here.
  if (!node) {
    engine().DestroyImmediate(go);
    return;
  }
  // The template was switched off in Start, so the clone is switched on explicitly.
  go->SetActive(true);
  go->transform()->SetParent(transform());
  go->transform()->SetLocalScale({1, 1, 1});
  node->DoStart(this, idx, num, pos);
  qNodes.emplace_back(node);
}

void UIBattleDropItemIconPanel::Update() { Step(engine().time().deltaTime); }

void UIBattleDropItemIconPanel::Step(float dt) {
  // Drops nodes destroyed elsewhere, so the queue does not collect dead handles.
  std::erase_if(qNodes, [](const engine::Handle<UIBattleDropItemIconNode>& h) { return !h.Get(); });
  // A node may destroy the panel's parts while it runs; each is looked up again.
  for (size_t i = 0; i < qNodes.size(); ++i)
    if (UIBattleDropItemIconNode* n = qNodes[i].Get()) n->DoUpdate(dt);
  // Erasing invalidates the iterator, hence the break after one removal. If three icons land in
  // the same frame, the count rises by one in each of three successive steps, earliest spawned
  // first. A landed item node waiting its turn is in phase none and no longer moves.
  for (auto it = qNodes.begin(); it != qNodes.end(); ++it) {
    UIBattleDropItemIconNode* n = it->Get();
    if (!n || !n->bIsEnded) continue;
    // Read before the object is destroyed, since the node goes with it.
    const bool gold = n->IsGold();
    engine().Destroy(n->gameObject());
    qNodes.erase(it);
    if (!gold) {
      ++nItemCount;
      if (widgets::Label* l = txtItemCount.Get()) l->SetText(std::to_string(nItemCount));
      if (widgets::Animator* shake = antShaker.Get()) shake->Play("Play", 0, 0);
      LogMgr::Log(LogMgr::LOG_UI, "hud: bag count " + std::to_string(nItemCount));
    }
    break;
  }
}
