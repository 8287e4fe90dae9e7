/*
 * Both draws end as one record on the current engine, the plain one with the full texture
 * rectangle; without an engine nothing happens.
 */
#include "platform/engine/GUI.h"

#include "platform/engine/Engine.h"

namespace engine {

void GUI::DrawTexture(Rect position, std::string_view texture) { DrawTextureWithTexCoords(position, texture, {0, 0, 1, 1}); }

void GUI::DrawTextureWithTexCoords(Rect position, std::string_view texture, Rect texCoords) {
  if (Engine* eng = Engine::Current()) eng->RecordGUIDraw({position, std::string(texture), texCoords});
}

}  // namespace engine
