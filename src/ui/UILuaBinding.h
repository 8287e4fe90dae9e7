#pragma once
// What Lua sees of the form framework: its classes, described once per process before
// any of their objects reaches Lua, and the hand-over of components by pointer. Lua never
// owns a component: every component that the framework hands to Lua is forgotten by Lua
// when it is destroyed (forms, nodes, relays, and the controls a node hands out). Main
// thread.
#include "platform/lua/LuaState.h"

namespace engine {
class Component;
}

class UILuaBinding {
 public:
  static void DescribeClasses();
  // The framework's static tables as Lua globals (InstantMsgEventMgr, SystemNotificationMgr).
  static void Publish();
  // A framework object as the most derived class Lua knows of it; nil for null.
  template <class T>
  static lua::LuaValue Obj(T* p) {
    DescribeClasses();
    return lua::LuaValue::Object(p);
  }
  // Any component: seen as a plain component unless its class is described.
  static lua::LuaValue AnyComponent(engine::Component* c);
  // Lua's handle on the component (if any) reads as gone from now on.
  static void Forget(const engine::Component* c);
};
