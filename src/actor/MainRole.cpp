/*
 * Turns record changes of the local user's character into notices: the record overrides copy the
 * old values, let the record change, then hand old and new to MainRoleNotifier. A level change
 * made through SetRoleInfoPub thus reaches the listeners after the base class has merged the new
 * record. The build overrides reuse the base steps with another name, input, speed and ground
 * ring, while the counter helpers read limits and prices from CounterConf.
 */
#include "actor/MainRole.h"

#include "Def/Common.pb.h"
#include "Msg/SyncPos.pb.h"
#include "actor/MainRoleNotifier.h"
#include "actor/PlayerMain.h"
#include "core/def/DefCoordinates.h"
#include "data/CounterConf.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"

MainRole::MainRole(const Def::Role& role, GameMode* mode) : Player(role, mode) {
  // The kept record: a position that was no place is gone from it.
  if (mRoleInfo.has_pos()) m_lastSendSyncPos = Def::Convert(mRoleInfo.pos());
  nTeam = 1;
}

void MainRole::_BuildPlayerBaseObj() {
  Player::_BuildPlayerBaseObj();
  if (engine::GameObject* go = mPlayerGO.Get()) go->SetName("PlayerSelf");
}

// The ring goes on last because it needs the component that _SetUpMainComp adds; without a
// character object neither step does anything.
void MainRole::_BuildPlayerMainComp() {
  _SetUpMainComp(true, 5.0f);
  _ReplaceShadow();
}

void MainRole::_ReplaceShadow() {
  if (PlayerMain* comp = mPlayerComponent.Get()) comp->ReplaceShadow("Prefab/Effect/common/heroRing", false);
}

void MainRole::SetRoleInfoPub(const Def::Role& role) {
  // The base call overwrites mRoleInfo in place, so the values for the comparison and the notices
  // must be copied before it.
  const int32_t oldLvl = mRoleInfo.lvl();
  const int32_t oldCombat = mRoleInfo.combat();
  const Def::RoleAttr oldAttr = CloneAttr(mRoleInfo.attr());
  Player::SetRoleInfoPub(role);
  if (mRoleInfo.lvl() != oldLvl) {
    MainRoleNotifier::Instance().NotifyLevelChanged(oldLvl, mRoleInfo.lvl());
    MainRoleNotifier::Instance().NotifyAttrUpdate(oldAttr, mRoleInfo.attr(), oldCombat, mRoleInfo.combat());
  }
  if (mPlayerGO) RefreshInfoBoard();
}

void MainRole::UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo) {
  const Def::RoleAttr oldAttr = CloneAttr(mRoleInfo.attr());
  const int32_t oldCombat = mRoleInfo.combat();
  Player::UpdateRoleAttr(nCombat, attr, attr_solo);
  mRoleInfo.set_combat(nCombat);
  MainRoleNotifier::Instance().NotifyAttrUpdate(oldAttr, mRoleInfo.attr(), oldCombat, nCombat);
}

void MainRole::UpdateCounter(const Def::Counter& cnt) {
  // A copy, not the pointer: the erase below would destroy or overwrite the record it points to,
  // and the listeners still need the old number.
  std::optional<Def::Counter> old;
  if (const Def::Counter* c = FindCounterByType(cnt.type())) old = *c;
  auto* list = mRoleInfo.mutable_counter();
  for (int i = 0; i < list->size(); ++i)
    if (list->Get(i).type() == cnt.type()) {
      list->erase(list->begin() + i);
      break;
    }
  *list->Add() = cnt;
  MainRoleNotifier::Instance().NotifyCounterUpdate(old ? &*old : nullptr, cnt);
  UpdateCounterPostProc(cnt);
}

const Def::Counter* MainRole::FindCounterByType(int32_t nCounterType) const {
  return Player::FindCounterByType(nCounterType);
}

void MainRole::UpdateCounterPostProc(const Def::Counter& cnt) {
  switch (cnt.type()) {
    case Def::COUNTER_ITEM_DRESS:
    case Def::COUNTER_ITEM_WING:
    case Def::COUNTER_ITEM_WING_LVL:
      // The next Update rebuilds the whole character, so a dress and a wing change in one frame
      // share one build.
      SetDirty();
      break;
    default:
      break;
  }
}

int32_t MainRole::GetCounterConfNumWVIP(int32_t nCounterType, int32_t nDefault) const {
  const CounterConf& conf = CounterConf::Instance();
  // -1 marks that there is no VIP value; a VIP value of 0 therefore counts and does not fall back
  // to the general one.
  const int32_t v = conf.GetVipConfValue(nCounterType, mRoleInfo.vip(), -1);
  return v != -1 ? v : conf.GetCounterValue(nCounterType, nDefault);
}

bool MainRole::GetCounterIncNum(int32_t nCounterType, int32_t& nCost, int32_t& nNum) const {
  const int32_t count = GetCounterNum(nCounterType, 0);
  if (const auto* row = CounterConf::Instance().GetCounterIncConf(nCounterType, count)) {
    nCost = row->cost_idx();
    nNum = row->cost_num();
    return true;
  }
  nCost = 0;
  nNum = 0;
  return false;
}

void MainRole::BroadcastPos() {
  engine::GameObject* go = mPlayerGO.Get();
  if (!go) return;
  const engine::Vector3 pos = go->transform()->position();
  const float dx = pos.x - m_lastSendSyncPos.x, dz = pos.z - m_lastSendSyncPos.z;
  // Compares squares, so 0.01 stands for 0.1 units: a move of 0.3 and 0.4 gives 0.25 and is sent.
  // A change of height alone sends nothing.
  if (dx * dx + dz * dz <= 0.01f) return;
  Msg::SyncPos::Req req;
  req.mutable_pos()->set_x(pos.x);
  req.mutable_pos()->set_y(pos.y);
  req.mutable_pos()->set_z(pos.z);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SyncPos.Req", req);
  m_lastSendSyncPos = pos;
}
