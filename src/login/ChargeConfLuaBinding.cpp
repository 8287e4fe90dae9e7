/*
 * Publishes the charge lookups to Lua under the class name "ChargeConf". Each entry forwards to
 * the ChargeConf method of the same name, and the helpers of ConfRowLua convert rows and row lists
 * for the script.
 */
#include "login/ChargeConfLuaBinding.h"

#include "login/ChargeConf.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

void ChargeConfLuaBinding::DescribeClasses() {
  // Guards the registration, so a repeated call returns without describing the class a second
  // time.
  static bool done = false;
  if (done) return;
  done = true;
  using ConfRowLua::Row;
  using C = ChargeConf;
  lua::Class<C>("ChargeConf")
      .ReadOnly("data_complete", [](C& c) { return c.data_complete(); })
      .Method("GetChargeVIPCount", [](C& c) { return c.GetChargeVIPCount(); })
      .Method("GetChargeVIPByVIP", [](C& c, int32_t vip) { return Row(c.GetChargeVIPByVIP(vip)); })
      .Method("GetChargeBaseCount", [](C& c) { return c.GetChargeBaseCount(); })
      .Method("GetChargeBaseByIdx", [](C& c, int32_t pos) { return Row(c.GetChargeBaseByIdx(pos)); })
      .Method("FindChargeBase", [](C& c, int32_t idx) { return Row(c.FindChargeBase(idx)); })
      .Method("FindChargeBaseByTag", [](C& c, std::string tag) { return Row(c.FindChargeBaseByTag(tag)); })
      .Method("FindChargeBaseByPrice", [](C& c, int32_t price) { return ConfRowLua::RowsOrNil(c.FindChargeBaseByPrice(price)); });
}
