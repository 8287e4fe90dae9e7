#pragma once
// The scripted second account of the dev world: the first of the townsfolk, who chats on the
// world channel, asks the role to be friends, mails it, invites it to her team and tops the
// rank lists. One role, so that what each family of the dev server says of her agrees.
#include <cstdint>

namespace devservers {

inline constexpr int64_t kScriptedId = 3000;
inline constexpr const char* kScriptedName = "Mira";
inline constexpr int32_t kScriptedClass = 101, kScriptedLevel = 12;
// With the team fight her role is also a device's: the one whose account logs in as this user.
inline constexpr const char* kScriptedUser = "dev-mira";

}  // namespace devservers
