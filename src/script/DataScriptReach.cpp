/*
 * Holds the allow list for data chunks as one constant table and installs it on a Lua state. List
 * gives the same table for reading, so whoever checks it sees exactly what Install sets.
 */
#include "script/DataScriptReach.h"

namespace {

// Names here are the strings given to Lua, not C++ names, and must match the descriptions letter
// for letter; a new method on a listed class stays out of reach until it is added. An object takes
// two entries: "ScriptInterface.GameModule" lists ChatMgr so that a chunk can read the property,
// and "ChatMgr" lists SendChat so that it can call that method on the object. Other GameModule
// properties, such as EventMgr, read as nil to a chunk.
const lua::ReachEntry kReach[] = {
    {"ScriptInterface.MainRoleScriptInterface",
     {"SendEvent", "SendEvent2", "SendEvent64", "SendEventString", "SendEventRole", "SendCounter",
      "SendCounterAndUpdate", "SendQuest", "SendArmItem", "SendUnarmItemByField", "ResetTicket", "ClearCDTime",
      "BountyPVEAutoLevel", "SendRushCHALLENGERoles", "SellItemIdx", "GetSelfId", "GetSelfIdString", "SelfId",
      "GetPlayerName", "GetPlayerType", "GetRoleBaseListAttrs", "GetRoleBaseAttrValue", "GetPowerOfRoleAttrType",
      "GetOperItemsMask", "GetCounterNum", "GetCountersInRange", "FindCounterByType", "GetRoleInfo", "GetCounter",
      "GetCounterConfNumWVIP", "GetCounterIncConf", "GetHistoryStar", "GetWorldBossLastExitTime",
      "CheckAtlasGroupActiveStaus", "ShowInt64", "PrintItem"}},
    {"ScriptInterface.GameModule", {"ChatMgr"}},
    {"ChatMgr", {"SendChat", "CheckHasNewChat"}},
    {"ScriptInterface.NetworkScriptInterface", {"SendPack", "OnRecvErrorCode"}},
    {"ScriptInterface.UIScriptInterface",
     {"ShowHUDMsg", "ShowHUDMsgError", "ShowSideTip", "ShowMessageBoxSimple", "ShowMessageBox", "ShowMessageBoxSingle",
      "SetMessageBoxOPStyle", "SetMessageBoxButton", "ShowWaitBlock", "HideWaitBlock", "ShowItemGainIcon",
      "ShowItemGainIconSingle"}},
    {"ScriptInterface.AudioInterface", {"PlayUISound", "PlaySound", "PlaySpeech", "PlayMusic", "SetMusicVolume"}},
    {"ScriptInterface.GuideScriptInterface",
     {"ShowGuideMsg", "HideGuideMsg", "AddGuideAction_Wait", "AddGuideAction_WaitForNPCLoad", "AddGuideAction_MoveToNPC",
      "AddGuideAction_MoveToPoint", "AddGuideAction_InteractNPC", "AddGuideAction_ChangeLobby", "SetChangeSceneFlag",
      "ClearGuideAction", "LogGuideEvent", "ActionMgr"}},
    {"GuideActionMgr",
     {"Instance", "IsGuiding", "bChangeSceneFlag", "mFavorSceneIdx", "mCurQuest", "IsEmpty", "Clear", "SetChangeSceneFlag",
      "SetFavorSceneIdx"}},
    {"ScriptInterface.SceneScriptInterface", {"ChangeSceneLightPower", "GroundY", "CamShake"}},
    {"GameMasterProc", {"Echo"}},
    {"GameLang", {"GetText"}},
    {"LanguageManager", {"GetCodeText"}},
    {"ScriptRun", {"sName", "DelayCall", "CancelDelayCall", "CancelAllDelayCall", "IsDoingDelayCall"}},
    {"ValueField",
     {"New", "Width", "Height", "Get", "Set", "GetClamped", "CloneNew", "CopyFrom", "Add", "SetAll", "Mul", "AddRect",
      "ComputeBlur"}},
};

}  // namespace

// The span points into kReach, which has static storage, so it stays valid after the call.
std::span<const lua::ReachEntry> DataScriptReach::List() { return kReach; }

void DataScriptReach::Install(lua::LuaState& ls) { lua::LuaSandbox::SetReach(ls, kReach); }
