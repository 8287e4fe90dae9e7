/*
 * Keeps a character's server record and builds the visible object from it. SetDirty asks for a
 * rebuild, which the next Update does: it destroys the old object, instantiates the template, adds
 * the main component, then model, weapon and wing, and last pet and mount. Once built, changes of
 * the equipment list reach EquipListener, which rebuilds just the part concerned. vInitPos carries
 * the position from one object to the next, so it must be set before a build. Release ends the
 * character: afterwards its lists, listener and object are gone.
 */
#include "actor/Player.h"

#include <algorithm>

#include "Def/Common.pb.h"
#include "actor/MainRoleNotifier.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBuildNotifier.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerModel.h"
#include "actor/PlayerResMgr.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/def/DefCoordinates.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/EquipItem.h"
#include "item/ItemKinds.h"
#include "item/SkillItem.h"
#include "platform/engine/Engine.h"

namespace {

bool IsSkillKind(const ItemPtr& it) { return std::dynamic_pointer_cast<SkillItem>(it) != nullptr; }

// A server position counts only when it is a place (Def::IsPlace): any other is refused,
// logged, as if the record had none.
bool HasPlace(const Def::Role& role) {
  if (!role.has_pos()) return false;
  if (Def::IsPlace(role.pos())) return true;
  LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "role " + std::to_string(role.id()) + " sent at no place; position refused");
  return false;
}

engine::Vector3 PosOf(const Def::Role& role) {
  return role.has_pos() && Def::IsPlace(role.pos()) ? Def::Convert(role.pos()) : engine::Vector3();
}

engine::Engine* Eng() { return engine::Engine::Current(); }

}  // namespace

// ---- construction ------------------------------------------------------------

Player::Player(const Def::Role& role) { _Init(role, false); }

Player::Player(const Def::Role& role, GameMode* mode) {
  _Init(role, true);
  mParentMode = mode;
}

void Player::_Init(const Def::Role& role, bool bScene) {
  mEquipList = std::make_unique<EquipmentList>();
  mSkills = std::make_unique<PlayerSkillList>();
  m_EquipListener = std::make_unique<EquipListener>(this);
  if (fnNewStatistics) mStatistics = fnNewStatistics(this);
  mRoleInfo = role;
  if (role.has_pos() && !HasPlace(role)) mRoleInfo.clear_pos();
  bHasRole = true;
  // Scene characters start dirty, so their first Update builds them; the others stay without a
  // scene object until something calls SetDirty.
  if (bScene) {
    SetDirty();
    vInitPos = PosOf(role);
  }
  mRoleBaseInfo = RoleInfoMgr::Instance().FindRoleBaseInfo(role.cls());
  for (const Def::Item& rec : role.item()) {
    if (rec.field() == 0) continue;
    ItemPtr it = Item::ParsePB(rec);
    if (!it) continue;
    // Pets and mounts are skill items, worn all the same.
    const bool petOrRide = std::dynamic_pointer_cast<PetItem>(it) || std::dynamic_pointer_cast<RideItem>(it);
    // A scene character's equipment list leaves out its plain skills. No listener is attached yet,
    // so these additions build nothing.
    if (bScene && IsSkillKind(it) && !petOrRide) continue;
    mEquipList->AddUpdateItem(it, false);
  }
}

Player::~Player() {
  // After Release both pointers are empty and this does nothing; otherwise the list must forget
  // the listener before the members are destroyed.
  if (mEquipList && m_EquipListener) mEquipList->RemoveListener(m_EquipListener.get());
}

PlayerMain* Player::PlayerComponent() const { return mPlayerComponent.Get(); }

void Player::SetDirty() {
  bDirty = true;
  // A rebuild starts at vInitPos, so the present place is saved; without this the character would
  // jump back to where it was first put.
  if (engine::GameObject* go = mPlayerGO.Get()) vInitPos = go->transform()->position();
}

// ---- build -------------------------------------------------------------------

void Player::_RefreshRoleBaseInfo() {
  // A class that is not found keeps the earlier row instead of clearing it.
  if (auto row = RoleInfoMgr::Instance().FindRoleBaseInfo(mRoleInfo.cls())) mRoleBaseInfo = std::move(row);
}

void Player::Build() {
  _RefreshRoleBaseInfo();
  // The old component's states go to the new one, which resets them instead of making its own.
  PlayerStateMgr::StateList keptStates;
  // The states are taken out while the old component still exists, because it goes away with the
  // object destroyed below.
  if (PlayerMain* comp = mPlayerComponent.Get()) {
    comp->ReleasePet();
    if (comp->mStateMgr) keptStates = comp->mStateMgr->TakeStates();
  }
  if (engine::GameObject* go = mPlayerGO.Get()) Eng()->DestroyImmediate(go);
  mPlayerGO.Reset();
  mPlayerComponent.Reset();

  _BuildPlayerBaseObj();
  if (!mPlayerGO) {
    // Without the character template there is nothing to build on.
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Player.Build: no character template for " + mRoleInfo.name());
    // Clearing the flag stops Update from trying and logging again every frame; a later SetDirty
    // starts a new attempt.
    bDirty = false;
    return;
  }
  _BuildPlayerMainComp();
  PlayerMain* comp = mPlayerComponent.Get();
  if (comp && comp->mStateMgr) comp->mStateMgr->AdoptStates(std::move(keptStates));
  if (comp) {
    _BuildPlayerModel(comp, fnIsBattleMode && fnIsBattleMode(mParentMode));
    _BuildPlayerWeapon(comp);
    _BuildWing(comp);
  }
  _FinishBuildPlayer();
  bDirty = false;
  // Listening starts once the parts exist, so items added before the first build cause no separate
  // weapon, wing, pet or mount build.
  if (mEquipList) mEquipList->AddListener(m_EquipListener.get());
  PlayerBuildNotifier::Instance().NotifyPlayerBuild(this, bChangeEquipBuild);
  bChangeEquipBuild = false;
  if (comp) {
    comp->RestrictWithGround();
    _BuildPet(comp, false);
    _BuildRide(comp, false);
  }
}

void Player::_BuildPlayerBaseObj() {
  PlayerResMgr* res = PlayerResMgr::Cur();
  engine::Engine* eng = Eng();
  if (!res || !res->pfPlayer || !eng) return;
  engine::GameObject* go = eng->Instantiate(res->pfPlayer);
  if (!go) return;
  go->SetName(mRoleInfo.name() + ":" + std::to_string(i64ID()));
  go->transform()->SetPosition(vInitPos);
  mPlayerGO = go;
}

void Player::_SetUpMainComp(bool bSelfInput, float fMoveSpeedOri) {
  engine::GameObject* go = mPlayerGO.Get();
  if (!go) return;
  PlayerMain* comp = go->AddComponent<PlayerMain>();
  // Player::Update and OnLateUpdate drive this component; engine steps on top of them would run it
  // twice a frame.
  comp->SetEngineStepped(false);
  mPlayerComponent = comp;
  comp->mOwner = this;
  if (bSelfInput) comp->mInput = std::make_unique<PlayerInput_Self>(comp);
  else comp->mInput = std::make_unique<PlayerInput>(comp);
  // Owner and input are set first, so they are in place during InitComponents; the speed and act
  // type follow because they are written into parts that may not exist before it.
  comp->InitComponents();
  if (comp->mPlayerAttr) comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri = fMoveSpeedOri;
  if (mRoleBaseInfo && comp->mStateMgr) comp->mStateMgr->nActType = GetActType();
}

void Player::_BuildPlayerMainComp() { _SetUpMainComp(false, 4.5f); }

void Player::_BuildPlayerModel(PlayerMain* comp, bool bIncludeFight) {
  if (!comp->mModel) return;
  std::string sGroup, sFile;
  bool bIsNPC = false;
  GetRoleModelFileName(sGroup, sFile, bIsNPC);
  comp->mModel->BuildPlayerModel(sGroup, sFile, bIsNPC, this);
  comp->mModel->BuildPlayerAnimation(bIncludeFight);
}

void Player::_BuildPlayerWeapon(PlayerMain* comp) {
  if (!comp) return;
  comp->ReleaseWeapon();
  comp->BuildWeapon(mEquipList ? mEquipList->GetEquipByField(Def::ITEM_EQUIP_WEAPON) : nullptr);
}

void Player::_BuildWing(PlayerMain* comp) {
  if (!comp) return;
  comp->ReleaseWing();
  // The wing comes from two counters, not from the equipment list; index 0 means no wing, so the
  // old one is released and nothing replaces it.
  const int32_t idx = GetCounterNum(Def::COUNTER_ITEM_WING, 0);
  const int32_t lvl = GetCounterNum(Def::COUNTER_ITEM_WING_LVL, 0);
  if (idx != 0) comp->BuildWing(Item::CreateTempItem(idx, 1, lvl, 0));
}

void Player::_BuildPet(PlayerMain* comp, bool bSingle) {
  // With pets switched off nothing is touched, not even a pet already there.
  if (!comp || !mParamEx.bShowPet) return;
  comp->ReleasePet();
  ItemPtr pet = GetPetItem();
  if (!pet) return;
  PetMain* built = comp->BuildPet(pet, comp, bSingle);
  // A scene pet is put under the same root as the character, not under the character itself; a
  // display pet stays where BuildPet put it.
  if (built && !bSingle)
    if (engine::Transform* parent = _PlayerParent()) built->transform()->SetParent(parent);
}

void Player::_BuildRide(PlayerMain* comp, bool bSingle) {
  if (!comp || !mParamEx.bShowRide) return;
  // Read before ReleaseRide, which may clear it, so the dismount is logged just for a character
  // that was mounted.
  const bool bWasRiding = static_cast<bool>(comp->mRide);
  comp->ReleaseRide();
  if (ItemPtr ride = GetRideItem()) {
    comp->BuildRide(ride, bSingle);
  } else {
    if (bWasRiding) LogMgr::Log(LogMgr::LOG_SYSTEM, "ride: dismounted");
    if (comp->mStateMgr) comp->mStateMgr->SetStateByType(ePlayerState::stand);
  }
}

engine::Transform* Player::_PlayerParent() const {
  if (mParamEx.trPlayerRoot) return mParamEx.trPlayerRoot;
  return fnScenePlayerRoot ? fnScenePlayerRoot() : nullptr;
}

void Player::_FinishBuildPlayer() {
  PlayerMain* comp = mPlayerComponent.Get();
  if (comp) {
    if (comp->mPlayerAttr) {
      // Hit points are filled after the refresh, so they go to the maximum of the new attributes.
      comp->mPlayerAttr->RefreshBattleAttr();
      comp->mPlayerAttr->SetHPToMax();
    }
    comp->OnPlayerBuildComplete();
  }
  engine::GameObject* go = mPlayerGO.Get();
  if (!go) return;
  if (engine::Transform* parent = _PlayerParent()) go->transform()->SetParent(parent);
  // Set again because taking a new parent may have changed the position.
  go->transform()->SetPosition(vInitPos);
}

// ---- steps -------------------------------------------------------------------

void Player::Update(float fDeltaTime) {
  if (bDirty) {
    Build();
    bDirty = false;
  }
  // Read after the rebuild, since Build replaces both objects.
  PlayerMain* comp = mPlayerComponent.Get();
  engine::GameObject* go = mPlayerGO.Get();
  if (comp && go && go->activeInHierarchy()) comp->OnUpdate(fDeltaTime);
}

void Player::OnLateUpdate() {
  PlayerMain* comp = mPlayerComponent.Get();
  if (!comp || !comp->HasLateStep()) return;  // most characters: their object is not read
  engine::GameObject* go = mPlayerGO.Get();
  if (go && go->activeInHierarchy()) comp->OnLateUpdate();
}

// ---- records -----------------------------------------------------------------

void Player::_UpdateRoleInfo(const Def::Role& role) {
  if (!bHasRole) {
    mRoleInfo = role;
    if (role.has_pos() && !HasPlace(role)) mRoleInfo.clear_pos();
    bHasRole = true;
    return;
  }
  // Merges instead of replacing: a level or combat power of 0 or an empty name counts as not sent.
  // With level 30 kept, a record with level 0 leaves 30. VIP has no such test, so a 0 is taken
  // over.
  if (role.has_attr()) *mRoleInfo.mutable_attr() = role.attr();
  if (role.lvl() != 0) mRoleInfo.set_lvl(role.lvl());
  // A position fills a gap but does not replace a kept one; later places go to vInitPos instead.
  if (!mRoleInfo.has_pos() && role.has_pos() && Def::IsPlace(role.pos())) *mRoleInfo.mutable_pos() = role.pos();
  if (role.combat() > 0) mRoleInfo.set_combat(role.combat());
  if (!role.name().empty()) mRoleInfo.set_name(role.name());
  mRoleInfo.set_vip(role.vip());
}

void Player::SetRoleInfoPub(const Def::Role& role) {
  const int32_t oldLvl = mRoleInfo.lvl();
  const int32_t oldVip = mRoleInfo.vip();
  for (const Def::Item& rec : role.item()) {
    if (rec.field() == 0) continue;
    ItemPtr it = Item::ParsePB(rec);
    if (!it) continue;
    if (IsSkillKind(it)) mSkills->AddUpdate(it, false);
    else if (std::dynamic_pointer_cast<EquipItem>(it)) mEquipList->AddUpdateItem(it, false);
  }
  _UpdateRoleInfo(role);
  if (HasPlace(role)) vInitPos = PosOf(role);
  RefreshInfoBoard();
  if (mRoleInfo.lvl() != oldLvl) _OnRoleLevelChanged(oldLvl, mRoleInfo.lvl());
  if (mRoleInfo.vip() != oldVip) MainRoleNotifier::Instance().NotifyVipInfoUpdate(this);
}

void Player::SetRoleInfo(const Def::Role& role) {
  // Must come before the position below: SetDirty stores the present place, and a valid one from
  // the record then overrides it. Passing the character's own record just asks for a rebuild.
  SetDirty();
  if (&role == &mRoleInfo) return;
  _UpdateRoleInfo(role);
  if (HasPlace(role)) vInitPos = PosOf(role);
}

void Player::UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo) {
  mRoleInfo.set_combat(nCombat);
  *mRoleInfo.mutable_attr() = attr;
  mRoleInfo.clear_attr_solo();
  for (const Def::RoleAttr& a : attr_solo) *mRoleInfo.add_attr_solo() = a;
}

void Player::RefreshInfoBoard() {
  if (PlayerMain* comp = PlayerComponent())
    if (PlayerInfoBoard* board = comp->mInfoBoard.Get()) board->RefreshBaseinfo();
}

void Player::_OnRoleLevelChanged(int32_t nOld, int32_t nNew) {
  // Celebrates a real rise from a known level: 5 to 6 plays effect and sound, 6 to 5 and 0 to 5 do
  // not. An unbuilt character stays silent too.
  if (nOld >= nNew || nOld < 1) return;
  if (!mPlayerComponent) return;
  PlayerMain& pl = *mPlayerComponent;
  if (pl.mActEffectMgr && PlayerMain::fnStartActEffectByName) PlayerMain::fnStartActEffectByName(pl, "Prefab/Effect/common/Role_shengji");
  if (PubAudioPlayer* pub = PubAudioPlayer::Cur()) pub->PlaySound("common/levelup", 1.0f, 1.0f, PubAudioPlayer::ePubAudioType::ui2);
}

// ---- counters ----------------------------------------------------------------

const Def::Counter* Player::FindCounterByType(int32_t nCounterType) const {
  // The pointer leads into mRoleInfo, so it is good until the counter list next changes.
  for (const Def::Counter& c : mRoleInfo.counter())
    if (c.type() == nCounterType) return &c;
  return nullptr;
}

int32_t Player::GetCounterNum(int32_t nCounterType, int32_t nDefaultNum) const {
  const Def::Counter* c = FindCounterByType(nCounterType);
  return c ? c->num() : nDefaultNum;
}

namespace {
// Takes out the first match and stops; the callers append the new record afterwards, which keeps
// one entry per type as long as there was one.
void RemoveCounter(Def::Role& role, int32_t type) {
  auto* list = role.mutable_counter();
  for (int i = 0; i < list->size(); ++i)
    if (list->Get(i).type() == type) {
      list->erase(list->begin() + i);
      return;
    }
}
}  // namespace

void Player::UpdateCounter(const Def::Counter& cnt) {
  RemoveCounter(mRoleInfo, cnt.type());
  *mRoleInfo.add_counter() = cnt;
  UpdateCounterPostProc(mRoleInfo.counter(mRoleInfo.counter_size() - 1));
}

void Player::UpdateCounterValue(int32_t nType, int32_t nNum, bool bNotify) {
  RemoveCounter(mRoleInfo, nType);
  // The record is made anew, so fields other than type and number fall back to their defaults.
  Def::Counter* c = mRoleInfo.add_counter();
  c->set_type(nType);
  c->set_num(nNum);
  if (bNotify) UpdateCounterPostProc(*c);
}

// ---- model and items ---------------------------------------------------------

void Player::GetRoleModelFileName(std::string& sGroup, std::string& sFile, bool& bIsNPC) const {
  // Looks in order of rank: the dress counter, dress field A, field B, then the class number with
  // 1 appended, so class 3 without a dress gives 31. An item without a model name lets the search
  // go on.
  bIsNPC = false;
  std::string model;
  if (auto dress = GetInitCurDressItem()) model = dress->model();
  for (int32_t field : {int32_t(Def::ITEM_FIELD_DRESS_A), int32_t(Def::ITEM_FIELD_DRESS_B)}) {
    if (!model.empty() || !mEquipList) break;
    if (ItemPtr it = mEquipList->GetEquipByField(field); it && it->pro) model = it->pro->model();
  }
  if (model.empty()) model = std::to_string(mRoleInfo.cls()) + "1";
  sGroup = model;
  sFile = model;
}

std::shared_ptr<const Config::ItemBase::Item> Player::GetInitCurDressItem() const {
  const int32_t idx = GetCounterNum(Def::COUNTER_ITEM_DRESS, 0);
  return idx != 0 ? ItemProMgr::Instance().Find(idx) : nullptr;
}

// Worn items are searched before the bag; an item found that is not a HighDressItem counts as
// none.
ItemPtr Player::GetCurDressItem() const {
  const int32_t idx = GetCounterNum(Def::COUNTER_ITEM_DRESS, 0);
  if (idx == 0) return nullptr;
  ItemPtr it = mEquipList ? mEquipList->FindByIndex(idx) : nullptr;
  if (!it)
    if (const ItemPackage* bag = ItemPackage::Cur()) it = bag->FindByIndex(idx);
  return std::dynamic_pointer_cast<HighDressItem>(it) ? it : nullptr;
}

ItemPtr Player::GetPetItem() const {
  ItemPtr it = mEquipList ? mEquipList->GetEquipByField(Def::ITEM_FIELD_PET) : nullptr;
  return std::dynamic_pointer_cast<PetItem>(it) ? it : nullptr;
}

ItemPtr Player::GetRideItem() const {
  ItemPtr it = mEquipList ? mEquipList->GetEquipByField(Def::ITEM_FIELD_RIDE) : nullptr;
  return std::dynamic_pointer_cast<RideItem>(it) ? it : nullptr;
}

engine::GameObject* Player::BuildPlayerForGUIDisplay() {
  PlayerResMgr* res = PlayerResMgr::Cur();
  engine::Engine* eng = Eng();
  if (!res || !res->pfUIPlayer || !eng) return nullptr;
  _RefreshRoleBaseInfo();
  // The object is not stored in mPlayerGO, so the scene character stays as it is and the caller
  // holds the new object.
  engine::GameObject* go = eng->Instantiate(res->pfUIPlayer);
  if (!go) return nullptr;
  // Stepped by the engine on its own: forms run without a mode's steps.
  PlayerMain* comp = go->AddComponent<PlayerMainForGUI>();
  comp->mOwner = this;
  comp->mModel = std::make_unique<PlayerModel>(comp);
  std::string sGroup, sFile;
  bool bIsNPC = false;
  GetRoleModelFileName(sGroup, sFile, bIsNPC);
  comp->mModel->BuildPlayerModel(sGroup, sFile, bIsNPC, this);
  comp->mModel->BuildPlayerAnimation(false);
  comp->InitComponents();
  if (comp->mPlayerAttr) comp->mPlayerAttr->BattleAttr()->fMoveSpeedOri = 4.5f;
  if (mRoleBaseInfo && comp->mStateMgr) comp->mStateMgr->nActType = GetActType();
  _BuildPlayerWeapon(comp);
  _BuildWing(comp);
  // Single mode skips the scene root, so the pet is not moved into the scene.
  _BuildPet(comp, true);
  _BuildRide(comp, false);
  return go;
}

engine::GameObject* Player::BuildPetModelForGUIDisplay(const ItemPtr& pet) {
  PlayerResMgr* res = PlayerResMgr::Cur();
  engine::Engine* eng = Eng();
  if (!pet || !res || !res->pfPetMain || !eng) return nullptr;
  engine::GameObject* go = eng->Instantiate(res->pfPetMain);
  if (!go) return nullptr;
  // The template may already carry the component; adding another would leave two on one object.
  PetMain* pm = go->GetComponent<PetMain>();
  if (!pm) pm = go->AddComponent<PetMain>();
  pm->Init(pet, nullptr);
  return go;
}

ItemBattleAttr Player::CalculatePlayerBattleAttr() const {
  ItemBattleAttr a;
  a.lvl = mRoleInfo.lvl();
  if (!mRoleInfo.has_attr()) return a;
  const Def::RoleAttr& r = mRoleInfo.attr();
  a.atk = r.atk();
  a.def = r.def();
  a.atkdev = r.atkdev();
  a.hp = r.hp();
  a.crir = r.crir();
  a.criv = r.criv();
  a.des = r.des();
  a.damaddr = r.damaddr();
  a.damresist = r.damresist();
  return a;
}

// Copies field by field, so a field added to the record must be added here too, or listeners
// comparing old and new would miss it.
Def::RoleAttr Player::CloneAttr(const Def::RoleAttr& attr) {
  Def::RoleAttr c;
  c.set_atk(attr.atk());
  c.set_atkdev(attr.atkdev());
  c.set_crir(attr.crir());
  c.set_criv(attr.criv());
  c.set_def(attr.def());
  c.set_des(attr.des());
  c.set_hp(attr.hp());
  c.set_damaddr(attr.damaddr());
  c.set_damresist(attr.damresist());
  return c;
}

// ---- equipment changes and release -------------------------------------------

void Player::EquipListener::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  if (!_parent || (!itold && !it)) return;
  // The new item names the kind if it has a table row, else the old one does. Taking off a weapon
  // gives no new item, so the old one leads to the weapon case.
  const Item* ref = it && it->pro ? it.get() : itold.get();
  const int32_t scl = ref && ref->pro ? ref->pro->subclass() : 0;
  PlayerMain* comp = _parent->mPlayerComponent.Get();
  const bool oneSide = !itold != !it;
  const bool idxDiffer = itold && it && itold->src.idx() != it->src.idx();
  switch (scl) {
    case Def::ITEM_EQUIP_WEAPON:
      // With the same index, level 3 to 4 rebuilds the weapon and 4 to 3 does not. The pet case
      // ignores the level.
      if (oneSide || idxDiffer || (itold && it && it->src.lvl() > itold->src.lvl())) _parent->_BuildPlayerWeapon(comp);
      break;
    case Def::ITEM_EQUIP_WING_EXTRA:
      _parent->_BuildWing(comp);
      break;
    case Def::ITEM_EQUIP_PET:
      if (oneSide || idxDiffer) _parent->_BuildPet(comp, false);
      break;
    case Def::ITEM_EQUIP_RIDE:
      _parent->_BuildRide(comp, false);
      break;
    default:
      break;
  }
}

void Player::Release(bool bAfterImage) {
  PlayerMain* comp = mPlayerComponent.Get();
  // The pet is not put under the character's object, so destroying that object alone would not
  // take it along.
  if (comp) comp->ReleasePet();
  if (engine::GameObject* go = mPlayerGO.Get()) {
    if (PlayerGhostMgr* gm = comp && bAfterImage ? comp->mGhostMgr.Get() : nullptr)
      gm->Play(PlayerGhostStartParam::S_ALPHA_COLOR_TEX);
    if (engine::Engine* eng = Eng()) eng->Destroy(go);
  }
  mPlayerComponent.Reset();
  mPlayerGO.Reset();
  if (mEquipList) {
    // Detached before Clear, so emptying the list does not start rebuilds of parts.
    if (m_EquipListener) mEquipList->RemoveListener(m_EquipListener.get());
    mEquipList->Clear();
  }
  mEquipList.reset();
  mParentMode = nullptr;
  // With these pointers empty, a second call finds nothing left to do.
  m_EquipListener.reset();
  mSkills.reset();
}
