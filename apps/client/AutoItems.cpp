/*
 * Sends up to three item requests one after another (strengthen, combine, set a gem) and logs what
 * the server and the bag report back. Each request method looks for the first candidate the rules
 * accept, notes in mAwait which answer is due, sends, and returns true; Play then suspends in
 * _Answer until a listener callback sets bAnswered or the wait runs out. The callbacks compare
 * mAwait with what arrived, so at most one request is outstanding at a time. A method that finds
 * no candidate returns false and Play goes straight to the next.
 */
#include "AutoItems.h"

#include <functional>

#include "Msg/CombineItem.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/LogMgr.h"
#include "item/EquipmentList.h"
#include "item/GemItem.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "script/MainRoleScriptInterface.h"

namespace {
// The first code is sent in the strengthen request and matched in its answer. The second is
// matched only, since the gem request goes out through the script interface.
constexpr int32_t kEventItemUpgrade = 200201;
constexpr int32_t kEventItemArm = 200301;

void ItemsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoItems: " + text); }

std::string Costs(const std::vector<int32_t>& ids) {
  std::string s;
  for (int32_t id : ids) s += (s.empty() ? "" : ", ") + std::to_string(id);
  return s;
}

// Builds one line from the answer's records, such as "Ring stack 1 level 4 worn; 1203 stack 7
// level 0", where an item without a table row is shown by its index.
std::string Records(const google::protobuf::RepeatedPtrField<Def::Item>& items) {
  std::string s;
  for (const Def::Item& r : items) {
    auto row = ItemProMgr::Instance().Find(r.idx());
    s += (s.empty() ? "" : "; ") + (row ? row->name() : std::to_string(r.idx())) + " stack " +
         std::to_string(r.stack()) + " level " + std::to_string(r.lvl()) + (r.field() ? " worn" : "");
  }
  return s.empty() ? "no records" : s;
}
}  // namespace

void AutoItems::Start() {
  // Answers come through the notifier and bag changes through the bag. Without a bag at this
  // moment the requests can still be answered, but no bag changes are logged.
  ItemOPNotifier::Instance().AddListener(this);
  mBag = ItemPackage::Cur();
  if (mBag) mBag->AddListener(this);
}

void AutoItems::OnDestroy() {
  ItemOPNotifier::Instance().RemoveListener(this);
  // Compares the pointers before using mBag: if another bag has become current, the stored pointer
  // is left alone instead of being followed.
  if (mBag && mBag == ItemPackage::Cur()) mBag->RemoveListener(this);
}

engine::Routine AutoItems::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoItems";
  _TellSkill();
  if (_Strengthen()) co_await _Answer(*run);
  if (_Combine()) co_await _Answer(*run);
  if (_SetGem()) co_await _Answer(*run);
  ItemsLog("done");
}

engine::Routine AutoItems::_Answer(RoadRun& run) {
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Set back to none whether or not the answer came, so a late one is ignored and bag changes from
  // other causes are no longer logged. bAnswered keeps its value for the test below.
  mAwait = Awaiting::none;
  if (!bAnswered) ItemsLog("no answer came; going on");
}

void AutoItems::_TellSkill() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mSkills) return;
  for (const auto& sk : me->mSkills->lstSkills) {
    // Field 0 marks a skill that sits in no slot. The first slotted one is reported and ends the
    // loop.
    if (!sk || sk->src.field() == 0) continue;
    const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(sk->src.idx(), sk->src.lvl());
    std::string reason;
    const bool can = PlayerItemUtils::SkillCanLvlUp(sk.get(), reason);
    ItemsLog("skill " + sk->name() + " at level " + std::to_string(sk->src.lvl()) + " of at most " +
             std::to_string(st.nMaxSkLvl) + ", the next at role level " + std::to_string(st.nReqRoleLvlForNextUpgrade) +
             (can ? ", can level up" : ", cannot level up (" + reason + ")"));
    return;
  }
}

bool AutoItems::_Strengthen() {
  MainRole* me = PlayerManager::CurMainRole();
  NetworkManager* net = NetworkManager::Cur();
  if (!me || !me->mEquipList || !net) return false;
  for (const ItemPtr& it : me->mEquipList->lstItem) {
    const auto* eq = dynamic_cast<const EquipItem*>(it.get());
    if (!eq) continue;
    std::string reason;
    std::vector<int32_t> costs;
    PlayerItemUtils::UpgradeConfRow row;
    if (!PlayerItemUtils::EquipCanStrengthen(eq, reason, costs, row)) {
      // A refusal is logged when a config row came back with it; other refused pieces are passed
      // over silently.
      if (row) ItemsLog(it->name() + " cannot be strengthened (" + reason + (costs.empty() ? "" : ": " + Costs(costs)) + ")");
      continue;
    }
    std::string stepReason;
    // This count serves the log line alone. The request asks for one step even if the bag could
    // pay for several.
    const int32_t steps = PlayerItemUtils::GetCanStrengthTimes(eq, stepReason);
    Msg::OperItems::Req req;
    req.set_id(it->src.id());
    req.set_oper(kEventItemUpgrade);
    req.set_num(1);
    ItemsLog("request Msg.OperItems.Req: strengthen " + it->name() + " from level " + std::to_string(it->src.lvl()) +
             " (the bag pays " + std::to_string(steps) + " steps)");
    // Set before sending, so that the answer and the bag changes it brings find the step already
    // waiting.
    mAwait = Awaiting::strengthen;
    bAnswered = false;
    net->SendPack("Msg.OperItems.Req", req);
    return true;
  }
  ItemsLog("nothing worn can be strengthened");
  return false;
}

bool AutoItems::_Combine() {
  NetworkManager* net = NetworkManager::Cur();
  const auto& table = ItemCombineConfMgr::Instance().mCombineConf;
  if (!net || !table) return false;
  for (const auto& rule : table->item()) {
    int32_t missing = 0;
    auto made = ItemProMgr::Instance().Find(rule.idx());
    // The first rule the bag can pay is used and ends the search. For a rule that is not payable,
    // missing holds the shortfall for the log.
    if (!PlayerItemUtils::CheckCombineRule(&rule, missing)) {
      ItemsLog("the bag cannot pay " + (made ? made->name() : std::to_string(rule.idx())) + " (short of " +
               std::to_string(missing) + ")");
      continue;
    }
    Msg::CombineItem::Req req;
    req.set_idx(rule.idx());
    req.set_num(1);
    ItemsLog("request Msg.CombineItem.Req: " + std::to_string(rule.num_a()) + " of " + std::to_string(rule.cost_a()) +
             " into " + (made ? made->name() : std::to_string(rule.idx())));
    mAwait = Awaiting::combine;
    bAnswered = false;
    net->SendPack("Msg.CombineItem.Req", req);
    return true;
  }
  ItemsLog("the bag pays no combine rule");
  return false;
}

void AutoItems::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Strengthen and socket answers share this message type, so both the awaited kind and the
  // operation code must agree. An answer with code 200301 that arrives while a strengthen is
  // awaited falls through to the second test and is dropped.
  if (mAwait == Awaiting::socket && res.oper() == kEventItemArm) {
    ItemsLog("answer Msg.OperItems.Res: " + Records(res.item()));
    MainRole* me = PlayerManager::CurMainRole();
    // Reads the socket back from the worn equipment, so the log shows what the role holds now and
    // not just what the answer said.
    const ItemPtr set = me && me->mEquipList ? me->mEquipList->GetEquipByField(nGemSocket) : nullptr;
    ItemsLog(set ? "socket " + std::to_string(nGemSocket) + " holds " + set->name()
                 : "socket " + std::to_string(nGemSocket) + " is still empty");
    bAnswered = true;
    return;
  }
  if (mAwait != Awaiting::strengthen || res.oper() != kEventItemUpgrade) return;
  ItemsLog("answer Msg.OperItems.Res: " + Records(res.item()));
  bAnswered = true;
}

void AutoItems::OnItemCombine(const Msg::CombineItem::Res& res) {
  // Combine answers have a message of their own, so the awaited kind is enough to recognise one.
  if (mAwait != Awaiting::combine) return;
  ItemsLog("answer Msg.CombineItem.Res: " + Records(res.item()));
  bAnswered = true;
}

bool AutoItems::_SetGem() {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPackage* bag = ItemPackage::Cur();
  if (!me || !me->mEquipList || !bag) return false;
  const std::vector<ItemPtr> gems = bag->GetGemListForPackage();
  if (gems.empty()) {
    ItemsLog("the bag holds no gem");
    return false;
  }
  // Searches by worn piece, then by socket, then by gem, and stops at the first combination whose
  // status is EQUIP. Sockets count from 1, so with two gems the order is socket 1 with gem A,
  // socket 1 with gem B, then socket 2 with gem A.
  for (int32_t field : ItemDef::arGemEquipFields) {
    const ItemPtr worn = me->mEquipList->GetEquipByField(field);
    if (!worn) continue;
    for (int32_t s = 1; s <= ItemDef::nEquipGemsNumber; ++s)
      for (const ItemPtr& g : gems) {
        const auto* gem = dynamic_cast<const GemItem*>(g.get());
        if (!gem || PlayerItemUtils::GetGemItemStatus(gem, field, s) != GemItem::eGemStatus::EQUIP) continue;
        // Turns the piece's field and the socket number into the single field the request needs.
        // It is kept in a member because OnItemOper reads the same field back when the answer
        // comes.
        nGemSocket = PlayerItemUtils::GetGemEqipFiled(field, s);
        ItemsLog("request Msg.OperItems.Req: set " + g->name() + " into socket " + std::to_string(s) + " of " +
                 worn->name() + " (field " + std::to_string(nGemSocket) + ")");
        mAwait = Awaiting::socket;
        bAnswered = false;
        ScriptInterface::MainRoleScriptInterface::SendArmItem(g->src.idx(), nGemSocket);
        return true;
      }
  }
  ItemsLog("no worn piece has a socket for the bag's gems");
  return false;
}

void AutoItems::OnItemAdd(const ItemPtr& it, int32_t) {
  // The bag callbacks log only while a request is pending, which ties each logged change to the
  // step's own waiting time.
  if (mAwait != Awaiting::none)
    ItemsLog("bag gains " + it->name() + " x" + std::to_string(it->src.stack()));
}

void AutoItems::OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t) {
  // Prints the stack before and after, so paying 3 out of 10 reads as "10 -> 7".
  if (mAwait != Awaiting::none)
    ItemsLog("bag " + it->name() + " " + std::to_string(itold->src.stack()) + " -> " + std::to_string(it->src.stack()));
}

void AutoItems::OnItemDel(const ItemPtr& it, int32_t) {
  if (mAwait != Awaiting::none) ItemsLog("bag loses " + it->name());
}

void AutoItems::OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t) {
  if (mAwait != Awaiting::none)
    ItemsLog("bag " + std::to_string(idx) + " " + std::to_string(old) + " -> " + std::to_string(cur));
}
