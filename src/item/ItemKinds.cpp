/*
 * An atlas card is coloured by its base row's rank, or with a default Color without a row.
 */
#include "item/ItemKinds.h"

#include "item/ItemDef.h"

engine::Color AtlasItem::DisplayColor() const { return pro ? ItemDef::RankToColor(pro->rank()) : engine::Color{}; }
