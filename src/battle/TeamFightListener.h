#pragma once
// What the team fights hear of the team model and of the mailbox: the two listener interfaces
// on their own, so that a fight's header can name them whatever the order its includes come in.
#include <cstdint>
#include <vector>

#include "Def/Mail.pb.h"
#include "Def/Team.pb.h"

// What a team fight hears of the team model.
class TeamFightListener {
 public:
  virtual ~TeamFightListener() = default;
  virtual void OnTeamUpdate(const std::vector<Def::Team>* lsttm, int32_t oper) = 0;
  virtual void OnRoleDataOK() = 0;
};

// What the break-through and world-boss fights hear of the mailbox.
class TeamFightMailListener {
 public:
  virtual ~TeamFightMailListener() = default;
  virtual void OnMailAdd(const Def::Mail& newMail) = 0;
  virtual void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) = 0;
};
