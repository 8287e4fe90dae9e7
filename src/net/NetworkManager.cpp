#include "net/NetworkManager.h"

bool NetworkManager::SendPack(const std::string& name, const google::protobuf::Message&) {
  if (!bConnected) return false;
  lstSentNames.push_back(name);
  return true;
}
