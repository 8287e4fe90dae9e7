#pragma once
// Holder of the numbered broadcast and chat message texts.
// Process-wide, main thread only; the table is replaced whole on each delivery. Held rows:
// none; users look a row up again by id at each use and read it within that call.
#include <cstdint>
#include <memory>

#include "Cfg/LocaleMessage.pb.h"
#include "core/Singleton.h"

class LocalMessageConf : public Singleton<LocalMessageConf> {
 public:
  std::shared_ptr<Config::LocaleMessage> mConf;

  bool data_complete() const { return mConf != nullptr; }
  // First row of `idx`, or none (also while the table is absent).
  const Config::LocaleMessage::Item* GetMesById(int32_t idx) const;
};
