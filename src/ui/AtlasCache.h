#pragma once
// The atlas cache that the widget toolkit loads atlases through. Stand-in until the
// toolkit lands.
#include "core/Singleton.h"

class AtlasCache : public Singleton<AtlasCache> {};
