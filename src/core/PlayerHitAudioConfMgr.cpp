/*
 * Loads two TAB-separated tables in the constructor and answers which hit sound belongs to an
 * attacker and target class. One table maps ids to sounds; the other has a row per attacker class
 * and a column per target class, with sound ids in its cells. GetHitAudio goes from row to cell to
 * sound, with a fallback at each step.
 */
#include "core/PlayerHitAudioConfMgr.h"

#include <string>

#include "core/GameUtils.h"
#include "core/LogMgr.h"

namespace {

// Lines without their line ends.
std::vector<std::string_view> Lines(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    size_t at = s.find('\n');
    std::string_view line = s.substr(0, at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    // Text that ends in a line end adds no empty last line: "a\r\nb\n" gives "a" and "b".
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return out;
}

// Every TAB-separated column, empty ones included.
std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> out;
  // Even an empty line yields one empty column, so col[0] exists for every line.
  for (;;) {
    size_t at = line.find('\t');
    out.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return out;
    line.remove_prefix(at + 1);
  }
}

int IntOr0(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

}  // namespace

PlayerHitAudioConfMgr::PlayerHitAudioConfMgr(std::optional<std::string_view> sHitSound,
                                             std::optional<std::string_view> sHitSoundRef) {
  if (sHitSound) _LoadHitSound(*sHitSound);
  if (sHitSoundRef) _LoadHitSoundRef(*sHitSoundRef);
}

void PlayerHitAudioConfMgr::_LoadHitSound(std::string_view sText) {
  std::vector<std::string_view> lines = Lines(sText);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> col = Columns(lines[i]);
    // Column 1 is not read, but it counts towards the five a row must have.
    if (col.size() < 5) continue;
    HitAudioConf conf;
    conf.id = IntOr0(col[0]);
    conf.AudioConf.sFile = std::string(col[2]);
    conf.AudioConf.volume = ValueRange::Parse(col[3], 1);
    conf.AudioConf.pitch = ValueRange::Parse(col[4], 1);
    // emplace keeps the first row of an id and leaves the map unchanged for later ones.
    if (!mapConf.emplace(conf.id, std::move(conf)).second)
      LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "HitSound: repeated id " + std::string(col[0]) + " on line " +
                                                 std::to_string(i + 1) + ", line skipped");
  }
}

void PlayerHitAudioConfMgr::_LoadHitSoundRef(std::string_view sText) {
  std::vector<std::string_view> lines = Lines(sText);
  if (lines.empty()) return;
  std::vector<int> arTarg;
  std::vector<std::string_view> header = Columns(lines[0]);
  for (size_t j = 1; j < header.size(); ++j) arTarg.push_back(IntOr0(header[j]));
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> col = Columns(lines[i]);
    HitAudioRefLine line;
    line.attacker = IntOr0(col[0]);
    // Header "x, 0, 3" and row "2, 10, 11" give attacker 2 the pairs {0, 10} and {3, 11}. Cells
    // beyond the header are dropped, and a short row simply has fewer pairs.
    for (size_t j = 1; j < col.size() && j - 1 < arTarg.size(); ++j) line.arRef.push_back({arTarg[j - 1], IntOr0(col[j])});
    if (line.arRef.empty()) {
      // Blank lines at the end of a table are common; say nothing about them.
      if (!lines[i].empty())
        LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "HitSoundRef: no reference on line " + std::to_string(i + 1) + ", line skipped");
      continue;
    }
    const int attacker = line.attacker;
    if (!mapRef.emplace(attacker, std::move(line)).second)
      LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "HitSoundRef: repeated attacker class " + std::to_string(attacker) +
                                                 " on line " + std::to_string(i + 1) + ", line skipped");
  }
}

const BattleAudioConf* PlayerHitAudioConfMgr::GetHitAudio(int nAttackerCls, int nTargetCls) const {
  auto row = mapRef.find(nAttackerCls);
  // Class 0 serves as the row for attackers without their own.
  if (row == mapRef.end()) row = mapRef.find(0);
  if (row == mapRef.end() || row->second.arRef.empty()) return nullptr;
  // The first column is the default, whatever its class: in a row {0, 10}, {3, 11}, target 3 gets
  // 11 and target 7 gets 10.
  int id = row->second.arRef.front().ref_id;
  for (const HitAudioRef& r : row->second.arRef)
    if (r.targ == nTargetCls) {
      id = r.ref_id;
      break;
    }
  auto conf = mapConf.find(id);
  // An id without a sound falls back to sound 0. The result points into mapConf, so it must not be
  // used after this object is gone.
  if (conf == mapConf.end()) conf = mapConf.find(0);
  return conf == mapConf.end() ? nullptr : &conf->second.AudioConf;
}
