/*
 * Gives the skill views null-tolerant access to the main role's level, the bag, the network link
 * and the audio player. Reads fall back to 0 when their source does not exist, while requests and
 * sounds are silently dropped.
 */
#include "features/skill/SkillViewParts.h"

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "item/Item.h"
#include "item/ItemPackage.h"
#include "item/SkillItem.h"
#include "net/NetworkManager.h"

namespace skillview {

int32_t RoleLevel() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.lvl() : 0;
}

int32_t BagCount(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}

std::shared_ptr<SkillItem> TempSkill(int32_t idx, int32_t count, int32_t lvl, int32_t star) {
  // The cast yields null for an item of another type, so test the result before use.
  return std::dynamic_pointer_cast<SkillItem>(Item::CreateTempItem(idx, count, lvl, star));
}

void SendSkillOper(int64_t id, int32_t oper, int32_t num, int32_t times) {
  Msg::OperItems::Req req;
  req.set_id(id);
  req.set_oper(oper);
  // A zero num or times stays unset in the request; the log shows times when it is non-zero, else
  // num.
  if (num) req.set_num(num);
  if (times) req.set_times(times);
  LogMgr::Log(LogMgr::LOG_UI, "skill: request oper " + std::to_string(oper) + " for item " + std::to_string(id) +
                                  (times ? " times " + std::to_string(times) : " num " + std::to_string(num)));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
}

void PlayUISound(std::string_view name) {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(name, 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

}  // namespace skillview
