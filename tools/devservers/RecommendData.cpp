/*
 * Pushes one item record to the client and marks it worn when the client asks for that. Give must
 * run before Answer, which returns false for every frame until the record has been pushed.
 */
#include "RecommendData.h"

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"

namespace devservers {

namespace {
constexpr int32_t kRecommendArmOper = 200301, kRecommendScenePass = 300101;
}

void RecommendPiece::Give(testnet::TestGameServer& gs, int64_t roleId) {
  if (bGiven) return;
  bGiven = true;
  // Role 7 gets item id 750; Answer recognises the wearing request by this id.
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
  // The field stays in the kept record, so a repeated request gets the same answer again.
  mPiece.set_field(kBootField);
  *res.add_item() = mPiece;
  gs.Send("Msg.OperItems.Res", res);
  return true;
}

}  // namespace devservers
