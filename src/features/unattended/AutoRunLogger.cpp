/*
 * Writes debug lines and keeps the last timestamp, so each timed line carries its own delay.
 */
#include "features/unattended/AutoRunLogger.h"

#include <cstdio>
#include <string>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

void AutoRunLogger::Log(std::string_view msg) const { LogMgr::Log(LogMgr::LOG_DEBUG, msg); }

void AutoRunLogger::LogTime(std::string_view msg) {
  engine::Engine* eng = engine::Engine::Current();
  const float now = eng ? float(eng->time().time) : 0.0f;
  const float cost = DeltaTime(now);
  char head[64];
  std::snprintf(head, sizeof head, "%.1f,tmcost=%.1f,", now, cost);
  Log(std::string(head) + std::string(msg));
}

float AutoRunLogger::DeltaTime(float currentTime) {
  const float d = currentTime - lastTime;
  lastTime = currentTime;
  return d;
}
