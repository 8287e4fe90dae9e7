/*
 * Looks its batch up once in Start, then turns age or distance travelled into points on an
 * emission grid. Update walks the grid points passed since the last one emitted, places each
 * between the previous and the current position and hands it to EmitAt, which emits one particle
 * on the batch's system. The grid cursors and vLastPos carry over between frames, so Start has to
 * run before the first Update.
 */
#include "fx/batch/EfBatchWorldEmitter.h"

#include <algorithm>

#include "fx/BatchPSMgr.h"
#include "platform/engine/Engine.h"

void EfBatchWorldEmitter::RegisterFields(engine::ComponentTypeBuilder<EfBatchWorldEmitter>& b) {
  b.Field("sBatchName", &EfBatchWorldEmitter::sBatchName)
      .Field("eMode", &EfBatchWorldEmitter::eMode)
      .Field("fEmitRate", &EfBatchWorldEmitter::fEmitRate)
      .Field("fBeginTime", &EfBatchWorldEmitter::fBeginTime)
      .Field("fEndTime", &EfBatchWorldEmitter::fEndTime)
      .Field("vDir", &EfBatchWorldEmitter::vDir)
      .Field("fSize", &EfBatchWorldEmitter::fSize)
      .Field("vRandPos", &EfBatchWorldEmitter::vRandPos)
      .Field("cl", &EfBatchWorldEmitter::cl)
      .Field("fLifeTime", &EfBatchWorldEmitter::fLifeTime);
}

void EfBatchWorldEmitter::Start() {
  fTime = fDistTotal = fLastEmitTime = fLastEmitDist = 0;
  batch = BatchPSMgr::Instance().GetPS_World(sBatchName);
  vLastPos = transform()->position();
  // A rate of 0 (or less) gives no emission rather than an endless grid.
  fEmitRateInv = fEmitRate > 0 ? 1.0f / fEmitRate : 0.0f;
}

void EfBatchWorldEmitter::Update() {
  if (!batch) return;
  const float dt = engine().time().deltaTime;
  const float oldAge = fTime;
  fTime += dt;
  if (!(fBeginTime <= fTime && fTime <= fEndTime && fEmitRateInv > 0)) return;
  const engine::Vector3 p = transform()->position();
  // One frame emits at most what the batch can hold; a step too small to move the grid on
  // ends the frame's emission there.
  engine::ParticleSystem* ps = batch->mPS.Get();
  const int cap = ps ? ps->maxParticleCount() : 0;
  int emitted = 0;
  // Counts every call, so cap limits the frame's particles. The second test catches float
  // rounding: at e = 4194304 a step of 0.2 is lost in the sum, and the loops below would never
  // end.
  auto stuck = [&](float e) { return emitted++ >= cap || e + fEmitRateInv == e; };
  if (eMode == static_cast<int>(eEmitMode::time)) {
    float e = fLastEmitTime;
    while (e < fTime) {
      if (stuck(e)) {
        // Moves the cursor up to now, so the points not emitted are dropped rather than carried
        // into the next frame.
        fLastEmitTime = fTime;
        break;
      }
      // With a step of 0.2, an old age of 0.15 and dt of 0.1, the point e = 0.2 gives f = 0.5,
      // halfway along the move.
      const float f = dt > 0 ? std::clamp((e - oldAge) / dt, 0.0f, 1.0f) : 1.0f;
      EmitAt(engine::Vector3::Lerp(vLastPos, p, f));
      e += fEmitRateInv;
      fLastEmitTime = e;
    }
  } else if (eMode == static_cast<int>(eEmitMode::distance)) {
    const float d = (p - vLastPos).Magnitude();
    const float s = fDistTotal;
    fDistTotal += d;
    float e = fLastEmitDist;
    while (e < fDistTotal) {
      if (stuck(e)) {
        fLastEmitDist = fDistTotal;
        break;
      }
      // The same spread by path length: s = 1, d = 0.5 and e = 1.2 give f = 0.4.
      const float f = d > 0 ? std::clamp((e - s) / d, 0.0f, 1.0f) : 1.0f;
      EmitAt(engine::Vector3::Lerp(vLastPos, p, f));
      e += fEmitRateInv;
      fLastEmitDist = e;
    }
  }
  // Has to follow both loops, which still need the old position as the start of the move.
  vLastPos = p;
}

void EfBatchWorldEmitter::EmitAt(engine::Vector3 point) {
  engine::ParticleSystem* ps = batch ? batch->mPS.Get() : nullptr;
  if (!ps) return;
  engine::Random& rnd = engine().random();
  engine::ParticleSystem::EmitParams ep;
  ep.position = point;
  // No spread asked: the shared generator is left alone.
  if (!(vRandPos == engine::Vector3()))
    ep.position += engine::Vector3(rnd.Range(-vRandPos.x, vRandPos.x), rnd.Range(-vRandPos.y, vRandPos.y),
                                   rnd.Range(-vRandPos.z, vRandPos.z));
  ep.velocity = vDir;
  ep.startSize = fSize;
  ep.startLifetime = fLifeTime;
  // Start colours are 8 bits per channel.
  auto q = [](float c) { return engine::Mathf::RoundToInt(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  ep.startColor = engine::Color{q(cl.r), q(cl.g), q(cl.b), q(cl.a)};
  ps->Emit(ep, 1);
}
