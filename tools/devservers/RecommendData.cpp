#include "RecommendData.h"

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"

namespace devservers {

namespace {
constexpr int32_t kRecommendArmOper = 200301, kRecommendScenePass = 300101;
}

std::string RecommendPiece::Table(const Options& o, int32_t type) {
  if (!o.bItemRoad || !o.bPVELevel) return {};
  // Its defence at level 1.
  if (type == 222) {
    Config::ItemAttr t;
    auto* row = t.add_item();
    row->set_idx(kGreavesAttr);
    row->set_lvl(1);
    row->set_def(8);
    return t.SerializeAsString();
  }
  if (type != 220) return {};
  Config::ItemBase t;
  auto* row = t.add_item();
  row->set_idx(kGreaves);
  row->set_type(1);
  row->set_subclass(kBootField);
  row->set_name("Imp Greaves");
  row->set_rank(1);
  row->set_attr_idx(kGreavesAttr);
  row->set_max_stack(1);
  return t.SerializeAsString();
}

void RecommendPiece::Give(testnet::TestGameServer& gs, int64_t roleId) {
  if (bGiven) return;
  bGiven = true;
  mPiece.set_id(roleId * 100 + 50);
  mPiece.set_idx(kGreaves);
  mPiece.set_role(roleId);
  mPiece.set_stack(1);
  mPiece.set_lvl(1);
  Msg::GetItems::Res res;
  res.set_oper(kRecommendScenePass);
  *res.add_item() = mPiece;
  gs.Send("Msg.GetItems.Res", res);
}

bool RecommendPiece::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f) {
  if (f.name != "Msg.OperItems.Req" || !bGiven) return false;
  Msg::OperItems::Req req;
  if (!req.ParseFromString(f.body) || req.oper() != kRecommendArmOper || req.id() != mPiece.id()) return false;
  Msg::OperItems::Res res;
  res.set_oper(kRecommendArmOper);
  mPiece.set_field(kBootField);
  *res.add_item() = mPiece;
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
