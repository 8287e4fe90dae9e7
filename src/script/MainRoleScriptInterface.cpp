#include "script/MainRoleScriptInterface.h"

#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/SetCounter.pb.h"
#include "Msg/SetQuest.pb.h"
#include "Msg/SetEvent.pb.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {
namespace {
void Send(const Msg::SetEvent::Req& req) {
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}
}  // namespace

void MainRoleScriptInterface::SendEvent(int32_t evt, int32_t arg_a) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  Send(req);
}

void MainRoleScriptInterface::SendEvent2(int32_t evt, int32_t arg_a, int32_t arg_b) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  req.set_arg_b(arg_b);
  Send(req);
}

void MainRoleScriptInterface::SendEvent64(int32_t evt, int32_t arg_a, int64_t arg_64) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_a(arg_a);
  req.set_arg_64(arg_64);
  Send(req);
}

void MainRoleScriptInterface::SendEventString(int32_t evt, const std::string& arg_str) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_arg_str(arg_str);
  Send(req);
}

void MainRoleScriptInterface::SendEventRole(int32_t evt, int64_t role, int32_t arg_a, int32_t arg_b, int64_t arg_64) {
  Msg::SetEvent::Req req;
  req.set_evt(evt);
  req.set_role(role);
  req.set_arg_a(arg_a);
  req.set_arg_b(arg_b);
  req.set_arg_64(arg_64);
  Send(req);
}

namespace {
bool HasMainRole() { return MainRoleScriptInterface::fnHasMainRole && MainRoleScriptInterface::fnHasMainRole(); }
}  // namespace

void MainRoleScriptInterface::SendCounter(int32_t type, int32_t num) {
  if (!HasMainRole()) return;
  Msg::SetCounter::Req req;
  req.set_type(type);
  req.set_num(num);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetCounter.Req", req);
}

void MainRoleScriptInterface::SendCounterAndUpdate(int32_t type, int32_t num) {
  if (!HasMainRole()) return;
  SendCounter(type, num);
  if (fnUpdateMainRoleCounter) fnUpdateMainRoleCounter(type, num);
}

void MainRoleScriptInterface::SendQuest(int32_t idx) {
  if (!HasMainRole()) return;
  Msg::SetQuest::Req req;
  req.set_idx(idx);
  req.set_status(Def::QUEST_STATUS_DONE);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
}

namespace {
void SendOperItems(int64_t id, int32_t field, int32_t oper) {
  Msg::OperItems::Req req;
  req.set_id(id);
  req.set_num(1);
  req.set_field(field);
  req.set_oper(oper);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}
}  // namespace

void MainRoleScriptInterface::SendArmItem(int32_t idx, int32_t field) {
  if (!HasMainRole() || !fnFindArmItemId) return;
  const int64_t id = fnFindArmItemId(idx);
  if (id == 0) return;
  SendOperItems(id, field, field != 0 ? Def::EVENT_ITEM_ARM : Def::EVENT_ITEM_UNARM);
}

void MainRoleScriptInterface::SendUnarmItemByField(int32_t field) {
  if (!HasMainRole() || !fnFindWornIdByField) return;
  const int64_t id = fnFindWornIdByField(field);
  if (id != 0) SendOperItems(id, 0, Def::EVENT_ITEM_UNARM);
}

namespace {
// The category flag picks what the server resets: the whole category, or this one scene.
void SendByCate(int32_t evt, int32_t nSceneIdx, bool bTicket) {
  const Config::SceneAttr::Item* row =
      MainRoleScriptInterface::fnGetSceneAttrByIdx ? MainRoleScriptInterface::fnGetSceneAttrByIdx(nSceneIdx) : nullptr;
  if (!row) return;
  if (bTicket ? row->ticket_cate() : row->cd_cate()) MainRoleScriptInterface::SendEvent(evt, row->cate());
  else MainRoleScriptInterface::SendEvent2(evt, 0, nSceneIdx);
}
}  // namespace

void MainRoleScriptInterface::ResetTicket(int32_t evt, int32_t nSceneIdx) { SendByCate(evt, nSceneIdx, true); }

void MainRoleScriptInterface::ClearCDTime(int32_t evt, int32_t nSceneIdx) { SendByCate(evt, nSceneIdx, false); }

void MainRoleScriptInterface::BountyPVEAutoLevel(int32_t sceneId, int32_t count) {
  if (fnStartSweep) fnStartSweep(sceneId, 0, count);
}

const lua::ClassInfo& MainRoleScriptInterface::Describe() {
  static const bool described = [] {
    lua::Class<MainRoleScriptInterface>("ScriptInterface.MainRoleScriptInterface")
        .Static("SendEvent", [](int32_t evt, int32_t a) { SendEvent(evt, a); })
        .Static("SendEvent2", [](int32_t evt, int32_t a, int32_t b) { SendEvent2(evt, a, b); })
        .Static("SendEvent64", [](int32_t evt, int32_t a, int64_t v) { SendEvent64(evt, a, v); })
        .Static("SendEventString", [](int32_t evt, std::string s) { SendEventString(evt, s); })
        .Static("SendEventRole", [](int32_t evt, int64_t role, int32_t a, int32_t b, int64_t v) {
          SendEventRole(evt, role, a, b, v);
        })
        .Static("SendCounter", [](int32_t type, int32_t num) { SendCounter(type, num); })
        .Static("SendCounterAndUpdate", [](int32_t type, int32_t num) { SendCounterAndUpdate(type, num); })
        .Static("SendQuest", [](int32_t idx) { SendQuest(idx); })
        .Static("SendArmItem", [](int32_t idx, int32_t field) { SendArmItem(idx, field); })
        .Static("SendUnarmItemByField", [](int32_t field) { SendUnarmItemByField(field); })
        .Static("ResetTicket", [](int32_t evt, int32_t idx) { ResetTicket(evt, idx); })
        .Static("ClearCDTime", [](int32_t evt, int32_t idx) { ClearCDTime(evt, idx); })
        .Static("BountyPVEAutoLevel", [](int32_t scene, int32_t count) { BountyPVEAutoLevel(scene, count); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<MainRoleScriptInterface>();
}

}  // namespace ScriptInterface
