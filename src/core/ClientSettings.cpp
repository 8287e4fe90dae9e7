/*
 * Parses the settings XML and writes what it finds into the static fields of ClientSettings.
 * LoadConf hands its text to LoadConfFromText, which looks up each known section and passes the
 * element to the reader paired with it in a table. Most readers use a field's current value as the
 * fallback, so a second text is layered over the first. FrameSync values are range-checked once
 * the whole section is read, because one bound depends on another. The power-save switches come
 * last, from the engine's preferences and not from the XML.
 */
#include "core/ClientSettings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "platform/engine/Engine.h"

namespace {

// An absent attribute is a null handle and tests false; a present one has a non-null string, so
// its first character tells whether it is empty. Absent and empty therefore count the same.
bool HasValue(pugi::xml_node el, const char* attr) {
  pugi::xml_attribute a = el.attribute(attr);
  return a && *a.value();
}

// The field's current value doubles as the fallback, so an attribute the text leaves out does not
// undo an earlier load.
void ReadFloat(pugi::xml_node el, const char* attr, float& field) { field = XmlUtils::XmlGetAttr_Float(el, attr, field); }

// A strict integer: a malformed value is logged and leaves the field as it was, so one bad
// attribute cannot leave the rest of the settings unread.
void ReadInt(pugi::xml_node el, const char* attr, int32_t& field, int32_t fallback) {
  try {
    // The assignment happens only after the parse has returned, so a throw leaves the field
    // untouched and the fallback is not applied either. Only FormatError is caught here.
    field = XmlUtils::XmlGetAttr_Int(el, attr, fallback);
  } catch (const FormatError&) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, std::string("ClientSettings: ") + el.name() + "/" + attr +
                                             " is not an integer: \"" + el.attribute(attr).value() + "\"");
  }
}
// Without a fallback of its own, a missing attribute keeps the current value.
void ReadInt(pugi::xml_node el, const char* attr, int32_t& field) { ReadInt(el, attr, field, field); }

// A lenient integer: a malformed value reads 0.
template <class T>
void ReadIntOrZero(pugi::xml_node el, const char* attr, T& field) {
  // Missing and empty text leave the field alone; only non-empty text that fails to parse becomes
  // 0.
  if (!HasValue(el, attr)) return;
  // The field's size picks the parser. lBotID needs the 64-bit one, since its default of
  // 100000000000000000 does not fit in 32 bits.
  if constexpr (sizeof(T) == 8) {
    int64_t v = 0;
    field = GameUtils::TryParseLong(el.attribute(attr).value(), v) ? v : 0;
  } else {
    int32_t v = 0;
    field = GameUtils::TryParseInt(el.attribute(attr).value(), v) ? v : 0;
  }
}

void ReadColor(pugi::xml_node el, const char* attr, engine::Color& field) {
  if (!HasValue(el, attr)) return;
  auto f = GameUtils::String2FloatList(el.attribute(attr).value());
  // Exactly three numbers make an opaque colour. Any other count, including four with an alpha,
  // gives opaque black and not the previous colour.
  field = f.size() == 3 ? engine::Color{f[0], f[1], f[2], 1} : engine::Color{0, 0, 0, 1};
}

using CS = ClientSettings;

// Unlike the other sections, this one does not keep current values: a missing Login empties the
// file name and a missing volume becomes 0.2. The built-in volume of 0 survives only while no text
// has a Music element.
void ReadMusic(pugi::xml_node el) {
  CS::sLoginMusic = el.attribute("Login").value();
  CS::fLoginMusicVolume = XmlUtils::XmlGetAttr_Float(el, "LoginVolume", 0.2f);
  CS::fLobbyMusicVolume = XmlUtils::XmlGetAttr_Float(el, "LobbyVolume", 0.2f);
  CS::fBattleMusicVolume = XmlUtils::XmlGetAttr_Float(el, "BattleVolume", 0.2f);
  CS::fBossMusicVolume = XmlUtils::XmlGetAttr_Float(el, "BattleBossVolume", 0.2f);
}

void ReadUI(pugi::xml_node el) {
  ReadFloat(el, "WaitBlockDelay", CS::fWaitBlockDelay);
  ReadColor(el, "NotifyMsgColor", CS::clNotifyMsg);
  ReadColor(el, "ErrorMsgColor", CS::clErrorMsg);
}

// The attribute names are the keys of the configuration format and often differ from the field
// names, as with UstateIconCount and nUstateIcon. Their spelling, "HitEffectBugdet" included, has
// to match the text, or the attribute counts as missing and the field silently keeps its value.
void ReadScene(pugi::xml_node el) {
  ReadFloat(el, "FallGroundMargin", CS::fPlayerGroundFallMargin);
  ReadFloat(el, "FallAccelerate", CS::fPlayerFallAccelerate);
  ReadFloat(el, "SkillInputKeepTime", CS::fBattleSkillInputKeepDuration);
  ReadInt(el, "HitEffectBugdet", CS::nHitEffectBugdet);
  ReadFloat(el, "MoveBoundsMargin", CS::fMoveBoundsMargin);
  ReadFloat(el, "CamPushSpeed", CS::fCamPushSpeed);
  ReadInt(el, "ItemDropSplit", CS::nItemDropSplit);
  ReadFloat(el, "ItemCollectDist", CS::fItemCollectDist);
  ReadFloat(el, "ItemAutoCollectEllapse", CS::fItemAutoCollectEllapse);
  ReadInt(el, "UstateIconCount", CS::nUstateIcon);
  ReadFloat(el, "UstateEffectInterval", CS::fUstateEffectInterval);
  ReadFloat(el, "UstateAuroraInterval", CS::fUstateAuroraInterval);
  ReadInt(el, "NewbieSceneIdx", CS::nNewbieSceneIdx);
  ReadInt(el, "CrusadeCount", CS::nCrusadeCount);
  ReadFloat(el, "BatiSlipRatio", CS::fBatiSlipRatio);
  ReadFloat(el, "BatiShootSlip", CS::fBatiShootSlip);
  ReadInt(el, "WorldBossOtherPlayerReborn", CS::nWorldBossOtherPlayerReborn);
  ReadInt(el, "WorldBossPlayerReborn", CS::nWorldBossPlayerReborn);
  ReadFloat(el, "LobbyMainRoleSyncPosTime", CS::fLobbyMainRoleSyncPosTime);
  ReadFloat(el, "ActCollideWidth", CS::fActCollideWidth);
  ReadFloat(el, "ActCollideMargin", CS::fActCollideMargin);
  ReadFloat(el, "MPIncRBeHit", CS::fMPIncRBeHit);
  ReadFloat(el, "MPIncBeHitMin", CS::fMPIncBeHitMin);
  ReadFloat(el, "MPIncBeHitMax", CS::fMPIncBeHitMax);
  ReadFloat(el, "MPIncRHit", CS::fMPIncRHit);
  ReadFloat(el, "MPIncHitMin", CS::fMPIncHitMin);
  ReadFloat(el, "MPIncHitMax", CS::fMPIncHitMax);
  ReadFloat(el, "MPIncR100", CS::fMPIncR100);
  ReadFloat(el, "MPIncR200", CS::fMPIncR200);
  ReadFloat(el, "MPIncR300", CS::fMPIncR300);
  // The PVE set falls back to its own fields, not to the values read just above: a text that only
  // sets MPIncR200 to 0.5 leaves fMPIncR200PVE at 0.8.
  ReadFloat(el, "MPIncRBeHitPVE", CS::fMPIncRBeHitPVE);
  ReadFloat(el, "MPIncBeHitMinPVE", CS::fMPIncBeHitMinPVE);
  ReadFloat(el, "MPIncBeHitMaxPVE", CS::fMPIncBeHitMaxPVE);
  ReadFloat(el, "MPIncRHitPVE", CS::fMPIncRHitPVE);
  ReadFloat(el, "MPIncHitMinPVE", CS::fMPIncHitMinPVE);
  ReadFloat(el, "MPIncHitMaxPVE", CS::fMPIncHitMaxPVE);
  ReadFloat(el, "MPIncR100PVE", CS::fMPIncR100PVE);
  ReadFloat(el, "MPIncR200PVE", CS::fMPIncR200PVE);
  ReadFloat(el, "MPIncR300PVE", CS::fMPIncR300PVE);
  ReadFloat(el, "PVPCanQuitTime", CS::fPVPCanQuitTime);
}

void ReadVisual(pugi::xml_node el) {
  ReadInt(el, "LoginFPS", CS::nLoginFrameRate);
  ReadInt(el, "LobbyFPS", CS::nLobbyFrameRate);
  ReadInt(el, "BattleFPS", CS::nBattleFrameRate);
  ReadInt(el, "BattlePVPFPS", CS::nBattlePVPFrameRate);
  ReadInt(el, "UIFPS", CS::nUIFrameRate);
  ReadInt(el, "PlayerGhost", CS::nEnablePlayerGhost);
}

void ReadFunction(pugi::xml_node el) {
  ReadInt(el, "WeaponExpensiveStrLvlStart", CS::nWeaponExpensiveStrLvlStart);
  ReadInt(el, "TransportLevelStep", CS::nTransportLevelStep);
  ReadFloat(el, "AutoLevelTimeout", CS::fAutoLevelTimeout);
  // The explicit fallback makes a missing attribute reset the field to 10, even after an earlier
  // load set another value. A malformed one still keeps the current value.
  ReadInt(el, "MaxEquipItemStar", CS::nMaxEquipItemStar, 10);
}

void ReadMisc(pugi::xml_node el) {
  ReadIntOrZero(el, "BotID", CS::lBotID);
  // The robots' class is the rank modulo this count: below 1 there is no class to pick.
  const int32_t botCls = CS::nBotClassCount;
  // Malformed text reads as 0 and so fails the check below just as a literal 0 does: with a count
  // of 2, both "x" and "0" are logged and end at 2 again.
  ReadIntOrZero(el, "BotCls", CS::nBotClassCount);
  if (CS::nBotClassCount < 1) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, "ClientSettings: Misc/BotCls must be at least 1: \"" +
                                             std::string(el.attribute("BotCls").value()) + "\"");
    CS::nBotClassCount = botCls;
  }
  ReadInt(el, "JoyStickSegments", CS::nJoyStickSegments);
}

// Malformed text is stored as 0 here without a log entry: MaxLevel="x" makes the level limit 0,
// while a missing MaxLevel leaves it as it was.
void ReadConfig(pugi::xml_node el) {
  ReadIntOrZero(el, "MaxVIP", CS::nMaxVIP);
  ReadIntOrZero(el, "TenRaidsVIP", CS::nTenRaidsVIP);
  ReadIntOrZero(el, "AtlasVIP", CS::nAtlasVIP);
  ReadIntOrZero(el, "MaxLevel", CS::nMaxLevel);
}

void ReadNetwork(pugi::xml_node el) {
  ReadFloat(el, "TipBusyTime", CS::fNetworkTipBusy);
  ReadFloat(el, "TipBlockTime", CS::fNetworkTipBlock);
  ReadFloat(el, "ReconnectTime", CS::fNetworkReconnect);
  ReadFloat(el, "ConnectTimeout", CS::fConnectTimeout);
  ReadInt(el, "GeniusNumber", CS::nGeniusNumber);
  ReadInt(el, "MaxPackLen", CS::nMaxPackLen);
}

// All attributes are read first and checked afterwards, so the checks see the values that will be
// in force, including those kept from before this text.
void ReadFrameSync(pugi::xml_node el) {
  ReadInt(el, "ServerPort", CS::nFrameSyncServerPort);
  ReadFloat(el, "LagSecM1", CS::fFrameSyncLagSecM1);
  ReadFloat(el, "LagTRM1", CS::fFrameSyncLagTRateM1);
  ReadFloat(el, "LagSec1", CS::fFrameSyncLagSec1);
  ReadFloat(el, "LagTR1", CS::fFrameSyncLagTRate1);
  ReadFloat(el, "LagSec2", CS::fFrameSyncLagSec2);
  ReadFloat(el, "SecPerFSPack", CS::fFrameSyncSecPerFSPack);
  ReadInt(el, "LogicFramePerFSPack", CS::nFrameSyncLogicFramePerFSPack);
  ReadFloat(el, "EventSyncMoveSendInterval", CS::fEventSyncMoveSendInterval);
  // The lockstep clock divides by the frame lengths and the lag bounds: a value that would
  // divide by zero, or turn a bound around, goes back to its default.
  const auto keep = [&](bool ok, const char* attr, auto& field, auto def) {
    if (ok) return;
    LogMgr::LogError(LogMgr::LOG_SYSTEM, std::string("ClientSettings: FrameSync/") + attr + " out of range: \"" +
                                             el.attribute(attr).value() + "\", the default is kept");
    // This restores the literal passed in, not the value held before the load. The literals repeat
    // the defaults in CLIENT_SETTINGS_FIELDS, so a changed default has to be changed in both
    // places.
    field = def;
  };
  // The comparisons alone already reject NaN, but an infinity would pass one-sided tests such as
  // LagSec1 > 0.
  const auto finite = [](float v) { return std::isfinite(v); };
  keep(CS::nFrameSyncServerPort >= 1 && CS::nFrameSyncServerPort <= 65535, "ServerPort", CS::nFrameSyncServerPort, 12012);
  keep(finite(CS::fFrameSyncSecPerFSPack) && CS::fFrameSyncSecPerFSPack >= 0.001f && CS::fFrameSyncSecPerFSPack <= 1.0f,
       "SecPerFSPack", CS::fFrameSyncSecPerFSPack, 0.02f);
  keep(CS::nFrameSyncLogicFramePerFSPack >= 1 && CS::nFrameSyncLogicFramePerFSPack <= 100, "LogicFramePerFSPack",
       CS::nFrameSyncLogicFramePerFSPack, 10);
  keep(finite(CS::fFrameSyncLagSecM1) && CS::fFrameSyncLagSecM1 < 0, "LagSecM1", CS::fFrameSyncLagSecM1, -0.05f);
  // LagSec1 has to be settled before LagSec2 is checked, since both the test and the default of
  // LagSec2 use it.
  keep(finite(CS::fFrameSyncLagSec1) && CS::fFrameSyncLagSec1 > 0, "LagSec1", CS::fFrameSyncLagSec1, 0.1f);
  // The default rises with LagSec1 to keep the two in order: with LagSec1 0.5 and LagSec2 0.4 the
  // test fails and LagSec2 becomes 0.5, while with LagSec1 0.1 a rejected LagSec2 becomes 0.3.
  keep(finite(CS::fFrameSyncLagSec2) && CS::fFrameSyncLagSec2 >= CS::fFrameSyncLagSec1, "LagSec2", CS::fFrameSyncLagSec2,
       std::max(0.3f, CS::fFrameSyncLagSec1));
  keep(finite(CS::fFrameSyncLagTRateM1) && CS::fFrameSyncLagTRateM1 >= 0, "LagTRM1", CS::fFrameSyncLagTRateM1, 0.0f);
  keep(finite(CS::fFrameSyncLagTRate1) && CS::fFrameSyncLagTRate1 >= 0 && CS::fFrameSyncLagTRate1 <= 20, "LagTR1",
       CS::fFrameSyncLagTRate1, 3.0f);
}

// An element without chargeUrl empties the field, because an absent attribute's value is the empty
// string.
void ReadCorvelleUrl(pugi::xml_node el) { CS::csdkChargeUrl = el.attribute("chargeUrl").value(); }
// Dates are built from 1970-01-01 at the zone's hour, so only zones 0 to 23 can be
// represented; any other is logged and the current zone stays.
void ReadTime(pugi::xml_node el) {
  // The zone is read into a local so that the field never holds an unchecked value: "25" is logged
  // and leaves 8 in place. Malformed text reads as 0, which is in range and is stored.
  int32_t zone = CS::nTimeZone;
  ReadIntOrZero(el, "zone", zone);
  if (zone < 0 || zone > 23) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, std::string("ClientSettings: Time/zone outside 0..23: \"") +
                                             el.attribute("zone").value() + "\"");
    return;
  }
  CS::nTimeZone = zone;
}

// Every attribute becomes a flag under its own name, so a new flag needs no change here. The set
// is not cleared first.
void ReadFlags(pugi::xml_node el) {
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute())
    CS::mFlags.Set(a.name(), std::string(a.value()));
}

}  // namespace

// Without text the power-save switches are not refreshed either.
void ClientSettings::LoadConf(std::optional<std::string_view> text) {
  if (text) LoadConfFromText(*text);
}

void ClientSettings::LoadConfFromText(std::string_view text) {
  pugi::xml_document doc;
  // The length is passed along, so the view needs no terminating zero; load_buffer parses a
  // private copy and leaves the caller's text unchanged.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  // Returning here comes before the first write, so a malformed document changes no field, the
  // power-save switches included.
  if (!r) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, std::string("ClientSettings: malformed XML: ") + r.description() +
                                             " at offset " + std::to_string(r.offset));
    return;
  }
  // A new section needs its reader listed here; elements with other names are ignored.
  static constexpr std::pair<const char*, void (*)(pugi::xml_node)> kElements[] = {
      {"Music", ReadMusic},         {"UI", ReadUI},           {"Scene", ReadScene},   {"Visual", ReadVisual},
      {"Function", ReadFunction},   {"Misc", ReadMisc},       {"Config", ReadConfig}, {"Network", ReadNetwork},
      {"FrameSync", ReadFrameSync}, {"CorvelleUrl", ReadCorvelleUrl}, {"Time", ReadTime}, {"Flags", ReadFlags},
  };
  // A section that is absent skips its reader altogether, so even fallbacks such as the 0.2
  // volumes are not applied.
  for (auto [name, read] : kElements)
    if (pugi::xml_node el = XmlUtils::XmlGetOneChildElement(doc, name)) read(el);

  engine::Engine* eng = engine::Engine::Current();
  // Without an engine, or without the preference, power saving counts as off.
  bool powerSave = eng && eng->prefs().GetInt("PowerSave", 0) == 1;
  // The three switches are overwritten on each successful load, so a changed preference shows up
  // here only with the next one.
  bCheckIgnoreSubNodeEffect = powerSave;
  bCheckIgnoreSceneEffect = powerSave;
  bCheckIgnoreOtherEffect = powerSave;
}

// Expands the field list into one assignment per row. The flags become an empty set, the music
// volumes 0 and the three effect switches false, whatever the PowerSave preference says.
void ClientSettings::RestoreDefaults() {
#define CLIENT_SETTINGS_RESTORE(T, name, def) name = def;
  CLIENT_SETTINGS_FIELDS(CLIENT_SETTINGS_RESTORE)
#undef CLIENT_SETTINGS_RESTORE
}
