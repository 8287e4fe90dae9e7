#include "net/NetworkManager.h"

#include <google/protobuf/message.h>

bool NetworkManager::SendPack(const std::string& name, const google::protobuf::Message& message) {
  if (!bConnected) return false;
  lstSent.emplace_back(name, message.SerializeAsString());
  return true;
}
