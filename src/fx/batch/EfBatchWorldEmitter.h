#pragma once
// An emitter of an effect instance that emits single particles into a world batch, by time
// (fEmitRate per second, on a fixed grid of emission times from its start) or by distance
// (fEmitRate per unit travelled, fEmitRateInv apart along the path), only within its window
// [fBeginTime, fEndTime] of age. Particles between two frames are spread along the move.
// Without a batch it does nothing. Main thread only.
#include <string>

#include "fx/batch/BatchPS.h"

class EfBatchWorldEmitter : public engine::Component {
 public:
  enum class eEmitMode { time = 0, distance = 1 };

  std::string sBatchName;
  int eMode = 0;  // eEmitMode
  float fEmitRate = 5;
  float fBeginTime = 0;
  float fEndTime = 2;
  engine::Vector3 vDir;
  float fSize = 1;
  engine::Vector3 vRandPos;
  engine::Color cl;
  float fLifeTime = 0.5f;

  engine::Handle<BatchPS_World> batch;
  float fTime = 0;
  float fDistTotal = 0;
  engine::Vector3 vLastPos;
  float fLastEmitTime = 0;
  float fLastEmitDist = 0;
  float fEmitRateInv = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<EfBatchWorldEmitter>& b);

 protected:
  void Start() override;
  void Update() override;

 private:
  void EmitAt(engine::Vector3 point);
};
