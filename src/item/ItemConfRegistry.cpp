/*
 * Ties the item, gem, artifact and atlas configuration tables to the singletons that answer from
 * them. Each registration pairs a message type with a number, a label and a callback, and the
 * callback moves the table it is given into its manager, by assigning a field or by calling a
 * setter. Once a callback has run, lookups such as those of ItemGroupConfMgr read the new table,
 * so row pointers taken from the earlier one must not be used any further.
 */
#include "item/ItemConfRegistry.h"

#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemGroup.pb.h"
#include "Cfg/ItemGroupEx.pb.h"
#include "Cfg/ItemPromote.pb.h"
#include "Cfg/ItemSet.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "Cfg/WeaponFuse.pb.h"
#include "data/ServerConfigMgr.h"
#include "item/EquipDressProMgr.h"
#include "item/ArtifactConf.h"
#include "item/DungeonConf.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItemProMgr.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"

// The callbacks capture nothing and call Instance() in their own bodies, so registering reaches no
// manager; that happens when a callback runs. The numbers below are all different, and a new table
// needs one of its own.
void RegisterItemConfHolders() {
  using S = ServerConfigMgr;
  // The table comes in by value and is moved out of t, which must not be read after that.
  S::RegisterHolder<Config::ItemBase>(220, "ItemProMgr.SetConf", [](auto t) { ItemProMgr::Instance().SetConf(std::move(t)); });
  S::RegisterHolder<Config::ItemExp>(219, "ItemExpMgr.SetConf", [](auto t) { ItemExpMgr::Instance().SetConf(std::move(t)); });
  // Direct assignment runs none of the manager's own methods, so a manager that starts to keep
  // data derived from its table needs a setter here instead.
  S::RegisterHolder<Config::ItemFieldLimit>(230, "ItemFieldLimitConf.mLimitConf",
                                            [](auto t) { ItemFieldLimitConf::Instance().mLimitConf = std::move(t); });
  S::RegisterHolder<Config::ItemFuse>(218, "ItemFuseConfigMgr.m_ItemFuse",
                                      [](auto t) { ItemFuseConfigMgr::Instance().m_ItemFuse = std::move(t); });
  S::RegisterHolder<Config::ItemUsage>(225, "ItemUsageConfMgr.mConf", [](auto t) { ItemUsageConfMgr::Instance().mConf = std::move(t); });
  S::RegisterHolder<Config::ItemCombine>(221, "ItemCombineConfMgr.mCombineConf",
                                         [](auto t) { ItemCombineConfMgr::Instance().mCombineConf = std::move(t); });
  S::RegisterHolder<Config::ItemDress>(229, "EquipDressProMgr.mConf",
                                       [](auto t) { EquipDressProMgr::Instance().SetConf(std::move(t)); });
  S::RegisterHolder<Config::ItemBattleTrigger>(232, "ItemBattleTriggerConf.SetConf",
                                               [](auto t) { ItemBattleTriggerConf::Instance().SetConf(std::move(t)); });
  // Seven tables feed EquipItemProMgr, from this one to WeaponFuse, each by its own callback. They
  // are set one at a time, so code there can meet a new table beside an older or still absent one.
  S::RegisterHolder<Config::ItemAttr>(222, "EquipItemProMgr.SetEquipAttrConf",
                                      [](auto t) { EquipItemProMgr::Instance().SetEquipAttrConf(std::move(t)); });
  S::RegisterHolder<Config::ItemUpgrade>(227, "EquipItemProMgr.SetUpgradeConf",
                                         [](auto t) { EquipItemProMgr::Instance().SetUpgradeConf(std::move(t)); });
  S::RegisterHolder<Config::ItemPromote>(224, "EquipItemProMgr.SetPromoteConf",
                                         [](auto t) { EquipItemProMgr::Instance().SetPromoteConf(std::move(t)); });
  S::RegisterHolder<Config::ItemSet>(231, "EquipItemProMgr.SetSuitConf",
                                     [](auto t) { EquipItemProMgr::Instance().SetSuitConf(std::move(t)); });
  S::RegisterHolder<Config::ItemRandAttr>(217, "EquipItemProMgr.SetItemRandAttrConf",
                                          [](auto t) { EquipItemProMgr::Instance().SetItemRandAttrConf(std::move(t)); });
  S::RegisterHolder<Config::ItemWeaponEf>(233, "EquipItemProMgr.mWeaponEfConf",
                                          [](auto t) { EquipItemProMgr::Instance().mWeaponEfConf = std::move(t); });
  S::RegisterHolder<Config::WeaponFuse>(910, "EquipItemProMgr.mWeaponFuseConf",
                                        [](auto t) { EquipItemProMgr::Instance().mWeaponFuseConf = std::move(t); });
  // The group lookups test mConf before reading it and give an empty answer until this callback
  // has delivered a table.
  S::RegisterHolder<Config::ItemGroup>(226, "ItemGroupConfMgr.mConf", [](auto t) { ItemGroupConfMgr::Instance().mConf = std::move(t); });
  S::RegisterHolder<Config::ItemGroupEx>(916, "ItemGroupExConf.mConf", [](auto t) { ItemGroupExConf::Instance().mConf = std::move(t); });
  S::RegisterHolder<Config::GemEmbed>(111, "GemItemProMgr.mGemEmbedConf",
                                      [](auto t) { GemItemProMgr::Instance().mGemEmbedConf = std::move(t); });
  S::RegisterHolder<Config::ArtifactBase>(905, "ArtifactConf.mArtifactBase",
                                          [](auto t) { ArtifactConf::Instance().SetConf(std::move(t)); });
  // DungeonConf takes three tables: this one lands in a field, the two group tables pass through
  // setters.
  S::RegisterHolder<Config::AtlasBase>(906, "DungeonConf.mAtlasBase", [](auto t) { DungeonConf::Instance().mAtlasBase = std::move(t); });
  S::RegisterHolder<Config::AtlasGroup>(907, "DungeonConf.mAtlasGroup",
                                        [](auto t) { DungeonConf::Instance().SetAtlasGroup(std::move(t)); });
  S::RegisterHolder<Config::AtlasGroupAttr>(908, "DungeonConf.SetAtlasGroupAttr",
                                            [](auto t) { DungeonConf::Instance().SetAtlasGroupAttr(std::move(t)); });
}
