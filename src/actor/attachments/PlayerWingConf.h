#pragma once
// The configuration of one wing model as the "Wing" text gives it: its states with the clip
// each plays on entering. The action lists are kept as read; nothing runs them yet.
#include <cstdint>
#include <string>
#include <vector>

struct PlayerWingActionConf {
  std::string sType;
  int32_t nContentID = 0;
  std::string sContent;
};

struct PlayerWingTimeActionConf {
  float fTime = 0;
  std::vector<PlayerWingActionConf> arAction;
};

struct PlayerWingStateConf {
  int32_t id = 0;
  std::string sAnm;
  std::vector<int32_t> arStateConf;  // never filled by the reader
  std::vector<PlayerWingActionConf> arAction_Enter;
  std::vector<PlayerWingActionConf> arAction_Exit;
  std::vector<PlayerWingTimeActionConf> arTimeAction;
};

struct PlayerWingConf {
  int32_t id = 0;
  std::vector<PlayerWingStateConf> arStates;  // in document order
};
