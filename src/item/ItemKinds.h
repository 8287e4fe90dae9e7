#pragma once
// The item classes whose class alone tells the containers and forms what they are (atlas
// cards, artifacts with their strengthen row, titles, costumes, wings) and the awakening item
// that nothing makes. Main thread only.
#include "item/Item.h"

class AtlasItem : public Item {
 public:
  using Item::Item;
  engine::Color DisplayColor() const override;
};

class ArtifactItem : public Item {
 public:
  using Item::Item;
  ItemAttrRow attr;
};

class TitleItem : public Item {
 public:
  using Item::Item;
};

class HighDressItem : public Item {
 public:
  using Item::Item;
};

class WingItem : public Item {
 public:
  using Item::Item;
};

class WakeGodItem : public Item {
 public:
  using Item::Item;
};
