/*
 * Reads and writes the bundle container and serves its assets by name. LoadFromMemory checks the
 * magic and checksum first, then walks the records into a sorted map, and returns the bundle only
 * if they fill the body exactly. The Load functions go through Find and hand out copies of the
 * data or a template parsed from it. AssetBundleWriter collects assets in the order added and
 * Finish writes them in that order.
 */
#include "platform/engine/AssetBundle.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Template.h"

namespace engine {

namespace {
constexpr char kMagic[4] = {'A', 'B', 'N', '1'};

// Lowest byte first, whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
uint32_t Crc(std::string_view s) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// A cursor over the blob. U32 and U16 do not check bounds themselves, so callers establish that
// the bytes are there first, usually with Need.
struct Reader {
  std::string_view s;
  size_t pos = 0;
  // Subtracting from the size, rather than adding n to pos, cannot overflow; it relies on pos
  // never exceeding the size.
  bool Need(size_t n) const { return n <= s.size() - pos; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[pos + i])) << (8 * i);
    pos += 4;
    return v;
  }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(s[pos]) | (static_cast<uint8_t>(s[pos + 1]) << 8));
    pos += 2;
    return v;
  }
};
}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view blob, std::string* err) {
  auto fail = [&](const char* why) -> std::unique_ptr<AssetBundle> {
    if (err) *err = std::string("asset bundle rejected: ") + why;
    return nullptr;
  };
  // Magic, count and checksum take 4 bytes each, so 12 is an empty bundle. This also makes the
  // fixed reads and the `size() - 4` below valid.
  if (blob.size() < 12) return fail("too short");
  if (blob.substr(0, 4) != std::string_view(kMagic, 4)) return fail("bad magic");
  std::string_view body = blob.substr(0, blob.size() - 4);
  Reader tail{blob, blob.size() - 4};
  if (tail.U32() != Crc(body)) return fail("checksum mismatch (truncated or corrupt)");
  // Reading is confined to the body, so no asset can extend into the checksum.
  Reader r{body, 4};
  uint32_t count = r.U32();
  auto bundle = std::make_unique<AssetBundle>();
  for (uint32_t i = 0; i < count; ++i) {
    // One byte of kind and two of name length.
    if (!r.Need(3)) return fail("truncated asset header");
    uint8_t kind = static_cast<uint8_t>(body[r.pos++]);
    // Checked before the cast, so that an Asset holds only declared kinds.
    if (kind > 2) return fail("unknown asset kind");
    uint16_t nameLen = r.U16();
    if (nameLen == 0 || !r.Need(nameLen)) return fail("bad asset name");
    std::string name(body.substr(r.pos, nameLen));
    r.pos += nameLen;
    if (!r.Need(4)) return fail("truncated asset header");
    uint32_t len = r.U32();
    if (!r.Need(len)) return fail("asset data overruns the bundle");
    Asset a{static_cast<AssetKind>(kind), std::string(body.substr(r.pos, len))};
    r.pos += len;
    // emplace leaves an existing entry in place and reports false, which is how a repeated name is
    // caught.
    if (!bundle->mAssets.emplace(std::move(name), std::move(a)).second) return fail("duplicate asset name");
  }
  // A count smaller than the number of records present ends the loop early and is caught here.
  if (r.pos != body.size()) return fail("trailing bytes");
  return bundle;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (err) *err = "asset bundle not found: " + path;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromMemory(ss.str(), err);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : mAssets) out.push_back(k);
  return out;
}

const AssetBundle::Asset* AssetBundle::Find(std::string_view name) const {
  auto it = mAssets.find(name);
  return it == mAssets.end() ? nullptr : &it->second;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view name) const {
  const Asset* a = Find(name);
  // Template data is refused here, whereas LoadBytes returns it raw.
  if (!a || a->kind == AssetKind::Template) return std::nullopt;
  return a->data;
}

std::optional<std::string> AssetBundle::LoadBytes(std::string_view name) const {
  const Asset* a = Find(name);
  if (!a) return std::nullopt;
  return a->data;
}

std::shared_ptr<Template> AssetBundle::LoadTemplate(std::string_view name, std::string* err) const {
  const Asset* a = Find(name);
  if (!a || a->kind != AssetKind::Template) {
    if (err) *err = "no template \"" + std::string(name) + "\" in bundle";
    return nullptr;
  }
  return Template::FromJson(a->data, err);
}

bool AssetBundleWriter::Add(std::string name, AssetKind kind, std::string data) {
  // The limits are the largest values the u16 name length and u32 data length can hold, so the
  // casts in Finish lose nothing.
  if (name.empty() || name.size() > 0xffff || data.size() > 0xffffffffu) return false;
  for (auto& [n, a] : mAssets)
    if (n == name) return false;
  mAssets.push_back({std::move(name), {kind, std::move(data)}});
  return true;
}

std::string AssetBundleWriter::Finish() const {
  std::string out(kMagic, 4);
  PutU32(out, static_cast<uint32_t>(mAssets.size()));
  for (auto& [name, a] : mAssets) {
    out.push_back(static_cast<char>(a.kind));
    PutU16(out, static_cast<uint16_t>(name.size()));
    out += name;
    PutU32(out, static_cast<uint32_t>(a.data.size()));
    out += a.data;
  }
  // The checksum is computed before PutU32 appends to `out`, so it covers everything but itself.
  // One text asset "a" holding "hi" makes 8 + 10 + 4 = 22 bytes.
  PutU32(out, Crc(out));
  return out;
}

}  // namespace engine
