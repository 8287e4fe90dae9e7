#pragma once
// The name of a pet's or mount's model animation, read from its configuration.
#include <string>

struct PetAnmConf {
  std::string sAnm;
};
