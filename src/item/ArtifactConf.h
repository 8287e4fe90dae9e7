#pragma once
// Holder of the artifact level rows (table 905), kept whole and replaced on each delivery;
// rows are looked up again at each use. Process-wide single instance, main thread only.
#include <cstdint>
#include <memory>

#include "Cfg/ArtifactBase.pb.h"
#include "core/Singleton.h"

class ArtifactConf : public Singleton<ArtifactConf> {
 public:
  using Row = Config::ArtifactBase::Item;

  void SetConf(std::shared_ptr<const Config::ArtifactBase> conf) { mArtifactBase = std::move(conf); }
  // The first row of that artifact and level; none.
  const Row* GetArtifactBaseByIdx(int32_t idx, int32_t lvl) const;
  // The first row of that artifact; a row of zeros (never none) without one.
  const Row& GetArtifactBase(int32_t idx) const;
  bool data_complete() const { return mArtifactBase != nullptr; }

  std::shared_ptr<const Config::ArtifactBase> mArtifactBase;
};
