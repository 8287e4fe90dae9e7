#pragma once
// Story node lists read from a story document: one node per "Node" element below the root,
// in document order, typed by its integer attribute "type" (0 when missing or not a number).
// Plain records; main thread.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

enum class eStoryNodeType : int32_t { none = 0, cam_enable = 1 };

class StoryNodeConf {
 public:
  eStoryNodeType eType = eStoryNodeType::none;
};

class StoryConf {
 public:
  std::vector<StoryNodeConf> lstNode;
  void ParseXml(pugi::xml_node el);
};
