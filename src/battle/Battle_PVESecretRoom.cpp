#include "battle/Battle_PVESecretRoom.h"

Battle_PVESecretRoom* Battle_PVESecretRoom::Cur() { return dynamic_cast<Battle_PVESecretRoom*>(GameMode::Cur()); }
void Battle_PVESecretRoom::OnPlayerComplete(Player* player) { Battle_PVE::OnPlayerComplete(player); }
int32_t Battle_PVESecretRoom::GetCounterTypeOfScene() { return 0; }
int32_t Battle_PVESecretRoom::GetCounterTypeBySceneConf(const Config::SceneBase::Item*) { return 0; }
void Battle_PVESecretRoom::PlayerAddSecretRoomBuff(int32_t) {}
void Battle_PVESecretRoom::SetAttr(Player*, int32_t) {}
void Battle_PVESecretRoom::SaveUstateId(int32_t, int32_t) {}
std::string Battle_PVESecretRoom::GetSecretRoomUstateInfo(int32_t) { return {}; }
