#pragma once
// A named text set: the text assets of one configuration bundle, in the order the bundle
// yields them, fetched by exact name or by category ("C" and "C@..."). LoadAssetList
// replaces the set as a whole; texts already handed out stay valid. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
}

// One text asset: its name and its content (UTF-8 text, or bytes for readers that ask so).
struct TextAsset {
  std::string name;
  std::string text;
};
using TextAssetPtr = std::shared_ptr<const TextAsset>;

class ConfTextMgr {
 public:
  virtual ~ConfTextMgr() = default;

  // Empties the set, then adds every text asset of `asb` (text and bytes kinds; templates
  // are skipped). `dir` and `bIncludeSubDir` have no effect.
  void LoadAssetList(const engine::AssetBundle* asb, std::string_view dir = {}, bool bIncludeSubDir = false);
  // Replaces the set with these texts, in this order.
  void SetAssetList(std::vector<TextAssetPtr> lst) { lstTA = std::move(lst); }
  // The first text named exactly `sName`, or null.
  TextAssetPtr GetConfigText(std::string_view sName) const;
  // The content of that text, for readers that take texts; none without it.
  std::optional<std::string> GetConfigString(std::string_view sName) const {
    TextAssetPtr t = GetConfigText(sName);
    return t ? std::optional<std::string>(t->text) : std::nullopt;
  }
  // Every text named `sConfigCate` or `sConfigCate` + "@" + anything, in set order.
  std::vector<TextAssetPtr> GetConfigCategory(std::string_view sConfigCate) const;
  const std::vector<TextAssetPtr>& GetAllConfig() const { return lstTA; }

  std::string sConfigPathInResource;

 protected:
  std::vector<TextAssetPtr> lstTA;
};
