#pragma once
// Packs every file under a folder into one asset bundle. The asset name is the file's path
// relative to the folder with its last extension dropped ("Prefab/Box.prefab" ->
// "Prefab/Box"); ".prefab" files are templates, ".bytes" files are bytes, all others text.
#include <filesystem>
#include <optional>
#include <string>

// The bundle's bytes, or nullopt with `err` set (unreadable file, two files with one name).
std::optional<std::string> PackFolder(const std::filesystem::path& folder, std::string* err);
