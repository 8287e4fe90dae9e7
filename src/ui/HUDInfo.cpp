#include "ui/HUDInfo.h"

#include "core/ClientSettings.h"

void HUDInfo::ShowErrorMsg(const std::string& sMsg) { ShowErrorMsg(sMsg, ClientSettings::clErrorMsg); }

void HUDInfo::ShowErrorMsg(const std::string& sMsg, engine::Color cl) { lstShown.push_back({sMsg, cl, true}); }

void HUDInfo::ShowNotifyMsg(const std::string& msg, engine::Color color) { lstShown.push_back({msg, color, false}); }
