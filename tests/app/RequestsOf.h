#pragma once
// The requests of one name among the frames a client sent, parsed, in sending order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestGameServer.h"

namespace clienttest {

template <class Req>
std::vector<Req> RequestsOf(const std::vector<testnet::ClientFrame>& frames, const std::string& name) {
  std::vector<Req> out;
  for (const auto& f : frames) {
    if (f.name != name) continue;
    Req req;
    EXPECT_TRUE(req.ParseFromString(f.body)) << name;
    out.push_back(req);
  }
  return out;
}

}  // namespace clienttest
