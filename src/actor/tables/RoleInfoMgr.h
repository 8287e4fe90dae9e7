#pragma once
// Holder of the role class tables: class texts and artwork ("Profession"), the class base rows
// (the act group a class moves and fights with), the role event rows, the awakening audio
// ("WakeGodClient") and the placement of role models in dialog views ("RoleUIParam"). The local
// texts are read at creation; a missing text leaves its table empty. The class base rows come
// first from the text "RoleBase"; a delivered table replaces them wholesale. Lookups give the
// first entry of a key or none. Held rows: shared ownership. A class base row is handed out as
// a pointer that shares its table, so a holder keeps it alive and unchanged across deliveries;
// role event rows are read within the call only. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleEvent.pb.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"

namespace engine {
class Transform;
}

struct RoleInfo {
  int32_t id = 0;
  std::string name, desc, desc2, difficulty, facepic, standpic;
};

struct RoleUIConf {
  int32_t id = 0;
  engine::Vector3 offset;
  float rot = 0;
  float scale = 0;
  bool flip = false;
};

struct WakeGodClientConf {
  int32_t idx = 0;
  std::string sWakeAudio, sActivateAudio;
};

class RoleInfoMgr : public Singleton<RoleInfoMgr> {
 public:
  RoleInfoMgr();
  // A new table from TAB-separated lines after one header: column 0 cls, column 2 act_id
  // (0 when not a number); lines of fewer than 3 columns are skipped.
  static std::shared_ptr<const Config::RoleBase> ParseRoleBaseText(std::string_view text);
  // Every RoleInfo element anywhere. An id that is no integer, or one already read, is logged
  // and its element skipped; an unreadable document gives nothing.
  static std::map<int32_t, RoleInfo> ParseProfessionText(std::string_view text);
  // Lines of at least 3 columns after one header: idx, wake audio, activate audio.
  static std::vector<WakeGodClientConf> ParseWakeGodText(std::string_view text);
  // Lines of at least 6 columns after one header: id, (unread), offset "x,y,z" (else the zero
  // vector), rot, scale, flip (1 is true). A repeated id is logged and the first kept.
  static std::map<int32_t, RoleUIConf> ParseRoleUIParamText(std::string_view text);

  const RoleInfo* Find(int32_t nID) const;
  using RoleBaseRow = std::shared_ptr<const Config::RoleBase::Item>;
  RoleBaseRow FindRoleBaseInfo(int32_t nID) const;
  const Config::RoleEvent::Item* FindRoleEventInfo(int64_t nID) const;
  const WakeGodClientConf* GetWakeGodClientConf(int32_t nIdx) const;
  const RoleUIConf* FindRoleUIConf(int32_t id) const;
  // A figure's placement on a form: the row's uniform scale (x mirrored when flipped), offset
  // and turn about the vertical axis; without a row scale 1, no offset, no turn.
  void PlaceRoleUI(engine::Transform* t, int32_t id) const;
  // The class's face picture; empty for an unknown class.
  std::string GetRoleFacePic(int32_t cls) const;

  std::map<int32_t, RoleInfo> mapRoleInfo;
  std::shared_ptr<const Config::RoleBase> mRoleBaseConf;
  std::shared_ptr<const Config::RoleEvent> mRoleEventConf;
  std::vector<WakeGodClientConf> lstWakeGodClientConf;
  std::map<int32_t, RoleUIConf> mapRoleUIConf;
};
