/*
 * Stateless helpers for the team fight: they fill a scene row, repack the configuration bundle,
 * make a reward item and read digests out of log text. The bundle is decrypted, loaded, copied
 * asset by asset with one edit, and encrypted again. For the logs, OutcomeDigestIn finds the
 * position and DigestAt checks and cuts out the digits.
 */
#include "TeamFightData.h"

#include <cctype>
#include <exception>

#include "Def/Common.pb.h"
#include "LevelData.h"
#include "SocialGuildData.h"
#include "data/EncryptUtil.h"
#include "platform/engine/AssetBundle.h"

namespace devservers {


void FillTeamStageRow(const Options& o, Config::SceneBase::Item& row) {
  if (!o.bTeamFight) return;
  row.set_model("Map/Cave");
  row.set_rolelv_limit(1);
  // The stars as in the single-player level: within 120 s, 3 kills, more than half the HP left.
  row.set_cond_type_1(1);
  row.set_cond_arg_1(120);
  row.set_cond_type_2(3);
  row.set_cond_arg_2(3);
  row.set_cond_type_3(5);
  row.set_cond_arg_3(5000);
}

std::optional<std::string> ConfWithBattlePort(const std::string& conf, int nPort) {
  std::optional<std::string> plain;
  // Decryption can fail by throwing or by giving no value; both end as nullopt for the caller.
  try {
    plain = EncryptUtil::Instance().DecryptStringFromBytes_Aes(conf);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!plain) return std::nullopt;
  std::string err;
  auto bundle = engine::AssetBundle::LoadFromMemory(*plain, &err);
  if (!bundle) return std::nullopt;
  engine::AssetBundleWriter w;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const engine::AssetBundle::Asset* a = bundle->Find(name);
    // Edited as a copy, so the loaded bundle stays as it was.
    std::string data = a->data;
    if (name == "ClientSettings") {
      const std::string element = "<FrameSync ServerPort=\"" + std::to_string(nPort) + "\" />\n";
      const size_t end = data.rfind("</ClientSettings>");
      // Settings that already hold a FrameSync element, or lack the closing tag, fail the whole
      // call, so there are never two port entries.
      if (end == std::string::npos || data.find("<FrameSync") != std::string::npos) return std::nullopt;
      data.insert(end, "  " + element);
    }
    if (!w.Add(name, a->kind, std::move(data))) return std::nullopt;
  }
  return EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
}

Msg::GetItems::Res TeamFlipReward(int64_t roleId, int32_t nFlip) {
  Msg::GetItems::Res res;
  res.set_oper(Def::EVENT_ITEM_REWARD_FLOP);
  Def::Item* it = res.add_item();
  // For role 7 and flip 2 this is record 762, so each flip gets its own record.
  it->set_id(roleId * 100 + 60 + nFlip);
  it->set_idx(DevServers::kWeapon);
  it->set_role(roleId);
  it->set_stack(1);
  return res;
}

std::string OutcomeDigestIn(const std::string& log) {
  static const std::string kMark = "battle outcome digest at frame ";
  // Searching from the end finds the last digest when the log holds several.
  const size_t at = log.rfind(kMark);
  if (at == std::string::npos) return {};
  // The search starts behind the mark and so passes over the frame number: in "frame 90: HEX" it
  // stops right after 90.
  const size_t colon = log.find(": ", at + kMark.size());
  return colon == std::string::npos ? std::string() : DigestAt(log, colon);
}

std::string DigestAt(const std::string& log, size_t at) {
  // Two characters for ": " and sixteen digits must fit. The length is tested first because
  // compare throws when its start lies past the end.
  if (at + 2 + 16 > log.size() || log.compare(at, 2, ": ") != 0) return {};
  std::string hex = log.substr(at + 2, 16);
  // isxdigit is undefined for negative values, and a plain char can be negative, hence the cast.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
  return hex;
}

int FrameDigestsIn(const std::string& log) {
  int n = 0;
  // The outcome line is worded differently ("battle outcome digest at frame"), so it is not
  // counted here.
  for (size_t at = log.find("battle digest frame "); at != std::string::npos; at = log.find("battle digest frame ", at + 1))
    ++n;
  return n;
}

}  // namespace devservers
