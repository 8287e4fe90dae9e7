#pragma once
// The pet configurations by pet id, read from the XML text "PetAct" on first use. A text
// that does not parse shows text 863 and its reason on the HUD and keeps the entries read
// before; a pet with a malformed integer is dropped alone (logged); a repeated id keeps the
// first pet and logs one warning. Callers keep the shared records they got across a reload.
// Main thread.
#include <map>
#include <memory>
#include <string_view>

#include "actor/attachments/pet/PetConf.h"

namespace pugi {
class xml_node;
}

class PetConfMgr {
 public:
  using PetConfPtr = std::shared_ptr<const PetConf>;

  static PetConfMgr& Instance();
  // Fetches "PetAct" again; without the text the entries stay as they are.
  void ReloadConf();
  PetConfPtr GetPetConf(int nID) const;

  static inline std::unique_ptr<PetConfMgr> s_Instance;
  std::map<int, PetConfPtr> mapConf;

 private:
  void _InitData(std::string_view text);
  static std::shared_ptr<PetConf> _ParsePetAct(pugi::xml_node el);
  static PetStateConf _ParseState(pugi::xml_node el);
  static PetShootConf _ParseShoot(pugi::xml_node el);
  static PetEffectConf _ParseEffect(pugi::xml_node el);
  static PetAudioConf _ParseAudio(pugi::xml_node el);
  static PetSkillUstate _ParseSkUstate(pugi::xml_node el);
  static PetCamShake _ParseCamShake(pugi::xml_node el);
};
