/*
 * Delivers a named message to one object in two passes: it first collects handles to the live
 * receivers, then calls each that still exists and counts the answers.
 */
#include "platform/widgets/Message.h"

#include <vector>

#include "platform/engine/Debug.h"

namespace widgets {

int SendMessage(engine::GameObject* go, std::string_view name, const MessageArg& arg, bool requireReceiver) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return 0;
  // Snapshot: a receiver may add or destroy components while the message runs.
  std::vector<engine::Handle<engine::Component>> targets;
  for (auto& c : go->Components())
    if (!c->IsDestroyed() && dynamic_cast<MessageReceiver*>(c.get())) targets.emplace_back(c.get());
  int answered = 0;
  for (auto& h : targets) {
    engine::Component* c = h.Get();
    // An earlier receiver in this loop may have destroyed this one.
    if (!c) continue;
    // The cast cannot give null, since only components that passed it were collected.
    if (dynamic_cast<MessageReceiver*>(c)->ReceiveMessage(name, arg)) ++answered;
  }
  if (answered == 0 && requireReceiver)
    engine::Debug::LogError("SendMessage " + std::string(name) + " has no receiver on " + go->name());
  return answered;
}

void CallBinding(engine::GameObject* target, const std::string& method, const MessageArg& arg) {
  if (target && !method.empty()) SendMessage(target, method, arg);
}

}  // namespace widgets
