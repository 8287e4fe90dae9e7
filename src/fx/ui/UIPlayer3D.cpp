/*
 * Shows one player or NPC as a model under a widget. The Show methods release the former model and
 * hand the player to _Show, which builds the display object, places it and starts its standing
 * state. The model is held by handle; a player made here is owned by a component on the model,
 * while one given to ShowPlayerDirect stays with its caller.
 */
#include "fx/ui/UIPlayer3D.h"

#include "actor/npc/NPC.h"
#include "actor/Player.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "core/GameUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "ui/UIObjRenderQueueAssign.h"

namespace {
// Keeps a player made for the view alive exactly as long as its display model.
class UIPlayer3DOwnedPlayer : public engine::Component {
 public:
  std::unique_ptr<Player> pl;
};
}  // namespace

UIPlayer3D::UIPlayer3D() = default;
UIPlayer3D::~UIPlayer3D() = default;

void UIPlayer3D::RegisterFields(engine::ComponentTypeBuilder<UIPlayer3D>& b) { b.Field("mRqAss", &UIPlayer3D::mRqAss); }

void UIPlayer3D::ShowPlayer(const Def::Role* role) {
  // A null role leaves the present model standing, whereas a null player or NPC entry empties the
  // view.
  if (!role) return;
  auto pl = std::make_unique<Player>(*role);
  Player* p = pl.get();
  ReleasePlayer();
  _Show(p, 0.9f, false, false, std::move(pl));
}

void UIPlayer3D::ShowPlayerDirect(Player* pl, bool bHidePet, bool bHideRide) {
  ReleasePlayer();
  if (pl) _Show(pl, 0.9f, bHidePet, bHideRide, nullptr);
}

void UIPlayer3D::ShowNPC(const Config::RoleNPC::Item* npcconf) {
  ReleasePlayer();
  if (!npcconf) return;
  // The NPC needs a role to be built from: only the class comes from its entry, while the id,
  // health and position are fixed values.
  Def::Role role;
  role.set_id(1);
  role.set_cls(npcconf->idx());
  role.mutable_attr()->set_hp(100);
  role.mutable_pos()->set_x(0);
  role.mutable_pos()->set_y(0);
  role.mutable_pos()->set_z(0);
  auto npc = std::make_unique<NPC>(role, *npcconf, nullptr);
  NPC* p = npc.get();
  _Show(p, 1.0f, false, false, std::move(npc));
}

bool UIPlayer3D::_Show(Player* pl, float fScale, bool bHidePet, bool bHideRide, std::unique_ptr<Player> own) {
  engine::GameObject* go = pl->BuildPlayerForGUIDisplay();
  // The raw pointer stays valid after the move, since the player now lives in the component. If no
  // object was built, own frees the player on return; if the object lacks PlayerMainForGUI,
  // destroying it frees the player.
  if (go && own) go->AddComponent<UIPlayer3DOwnedPlayer>()->pl = std::move(own);
  auto* comp = go ? go->GetComponent<PlayerMainForGUI>() : nullptr;
  if (!comp) {
    if (go) engine().Destroy(go);
    return false;
  }
  mPlayerId = pl->i64ID();
  mPlayerObj = comp;
  if (bHidePet)
    if (PetMain* pet = comp->mPet.Get()) pet->gameObject()->SetActive(false);
  if (bHideRide) comp->ReleaseRide();
  engine::Transform* tr = go->transform();
  tr->SetParent(transform(), false);
  tr->SetLocalPosition({0, 0, 0});
  tr->SetLocalScale({fScale, fScale, fScale});
  tr->SetLocalRotation(engine::Quaternion::Identity());
  GameUtils::SetLayerRecursive(go, gameObject()->layer());
  comp->OnPlayerBuildComplete();
  if (comp->mStateMgr) comp->mStateMgr->SetStateByType(ePlayerState::stand);
  if (comp->mPlayerMtrlCtrl) comp->mPlayerMtrlCtrl->Update(engine().time().deltaTime);
  if (UIObjRenderQueueAssign* rq = mRqAss.Get()) rq->ForceRefreshRenderQueue();
  return true;
}

// Also false when the model was destroyed elsewhere.
bool UIPlayer3D::IsShowing() const { return static_cast<bool>(mPlayerObj); }

void UIPlayer3D::SetRotation(float fAngle) {
  if (PlayerMainForGUI* comp = mPlayerObj.Get()) comp->transform()->SetEulerAngles({0, fAngle, 0});
}

void UIPlayer3D::ReleasePlayer() {
  // Destroying the object takes an owned player with it through UIPlayer3DOwnedPlayer.
  if (PlayerMainForGUI* comp = mPlayerObj.Get()) comp->gameObject()->engine().Destroy(comp->gameObject());
  mPlayerObj.Reset();
  mPlayerId = 0;
}
