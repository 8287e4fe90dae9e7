/*
 * Finds a texture by trying the load stages in order and decoding the raw file that a stage
 * delivers. Both kinds of stage end in TextureFromRaw, so a file that is missing and one that is
 * malformed look the same to LoadTex: no texture, and the next stage is tried.
 */
#include "data/TextureMgr.h"

#include <cctype>
#include <cstdint>

#include "data/BundleUtils.h"
#include "platform/engine/AsciiLower.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/TextureWidget.h"

namespace {
int32_t ReadInt32(std::string_view b, size_t at) {
  uint32_t v = 0;
  // The step through unsigned char stops a byte of 0x80 or more from being sign-extended over the
  // higher bytes. Bytes 00 01 00 00 give 256.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}
}  // namespace

std::shared_ptr<widgets::Texture> TextureMgr::TextureFromRaw(std::string_view sName, std::string_view bytes) {
  if (bytes.size() < 12) return nullptr;
  int32_t format = ReadInt32(bytes, 0), width = ReadInt32(bytes, 4), height = ReadInt32(bytes, 8);
  if (width < 0 || height < 0) return nullptr;
  auto t = std::make_shared<widgets::Texture>();
  t->name = std::string(sName);
  t->format = format;
  t->width = width;
  t->height = height;
  t->pixels = std::string(bytes.substr(12));
  return t;
}

std::shared_ptr<widgets::Texture> TextureMgr::LoadTex(std::string_view sRes) const {
  for (const LoadStage& st : lstStage) {
    std::shared_ptr<widgets::Texture> t;
    if (st.bLoadFromBundle) {
      t = LoadTexFromBundle(st.sPath, sRes);
    } else if (engine::Engine* e = engine::Engine::Current()) {
      // Without a running engine this stage yields nothing and the walk goes on.
      if (auto bytes = e->resources().LoadText(st.sPath + std::string(sRes))) t = TextureFromRaw(sRes, *bytes);
    }
    if (t) return t;
  }
  return nullptr;
}

std::shared_ptr<widgets::Texture> TextureMgr::LoadTexFromBundle(std::string_view sBundleDir, std::string_view sRes) const {
  std::string name = engine::AsciiLower(sRes);
  constexpr std::string_view kEnding = ".bytes";
  // The size test comes first because the subtraction would wrap for a name shorter than the
  // ending. "Icon" becomes "icon.bytes", while "Icon.BYTES" gets no second ending.
  if (name.size() < kEnding.size() || name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) != 0)
    name += kEnding;
  auto bytes = BundleUtils::LoadFileContent(std::string(sBundleDir) + name);
  return bytes ? TextureFromRaw(sRes, *bytes) : nullptr;
}
