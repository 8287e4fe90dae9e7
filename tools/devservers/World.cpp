/*
 * Reads the dev world's table rows from text files and joins them into the byte strings sent as
 * config tables. Load walks a fixed list of folders, works out each file's message and type from
 * its name, parses the text and keeps the serialised rows by folder and type, gathering faults as
 * it goes. Shared loads a directory once per process and throws if there was any fault. Rows then
 * picks the folders whose options hold and appends their bytes in list order, so the place of a
 * folder in the list decides the order of the rows.
 */
#include "World.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "DevServers.h"
#include "data/ServerConfigMgr.h"

namespace devservers {

namespace {

namespace pb = google::protobuf;

// The options a folder's rows ask for, one bit each.
constexpr uint32_t kOptTown = 1u << 0;        // bTownEntry
constexpr uint32_t kOptLevel = 1u << 1;       // bPVELevel
constexpr uint32_t kOptItemRoad = 1u << 2;    // bItemRoad
constexpr uint32_t kOptSocial = 1u << 3;      // bSocial
constexpr uint32_t kOptTeamFight = 1u << 4;   // bTeamFight
constexpr uint32_t kOptStrong = 1u << 5;      // bStrongMonsters
constexpr uint32_t kOptTowerFloor = 1u << 6;  // bTowerFloor

// Turns the option flags into one mask that a folder's needs can be tested against. A new option
// needs a bit above and a term here; without the term, folders that need it would never be sent.
uint32_t OptionsHeld(const Options& o) {
  return (o.bTownEntry ? kOptTown : 0) | (o.bPVELevel ? kOptLevel : 0) | (o.bItemRoad ? kOptItemRoad : 0) |
         (o.bSocial ? kOptSocial : 0) | (o.bTeamFight ? kOptTeamFight : 0) | (o.bStrongMonsters ? kOptStrong : 0) |
         (o.bTowerFloor ? kOptTowerFloor : 0);
}

// A folder of rows: sent when all of `need` hold and none of `without`. Its name says so:
// "<feature>.<option>" for a needed option, ".no<option>" for one that must not hold.
struct WorldFolder {
  // The name is also the directory looked for on disk. Its suffixes are not parsed: the two masks
  // alone decide, so name and masks have to be changed together.
  const char* name;
  uint32_t need = 0;
  uint32_t without = 0;
};

// The folders, in the order their rows join a table (a row's place in a table is what the client
// sees, so the order is part of the world).
constexpr WorldFolder kWorldFolders[] = {
    {"base"},
    {"base.nolevel", 0, kOptLevel},
    {"base.level.nostrong", kOptLevel, kOptStrong},
    {"base.level.strong", kOptLevel | kOptStrong},
    {"base.town", kOptTown},
    {"base.level", kOptLevel},
    {"town", kOptTown},
    {"itemroad", kOptItemRoad},
    {"petride.itemroad", kOptItemRoad},
    {"skillchain.level", kOptLevel},
    {"quest.level", kOptLevel},
    {"collection.town", kOptTown},
    {"socialfriend.itemroad", kOptItemRoad},
    {"gift.itemroad", kOptItemRoad},
    {"gem.itemroad", kOptItemRoad},
    {"artifact.itemroad", kOptItemRoad},
    {"title.itemroad", kOptItemRoad},
    {"wing.itemroad", kOptItemRoad},
    {"socialguild.itemroad", kOptItemRoad},
    {"socialguild.itemroad.noteamfight", kOptItemRoad, kOptTeamFight},
    {"socialguild.itemroad.teamfight", kOptItemRoad | kOptTeamFight},
    {"teamfight.level", kOptLevel | kOptTeamFight},
    {"duel.level.teamfight", kOptLevel | kOptTeamFight},
    {"sweep.level", kOptLevel},
    {"bounty.level.teamfight", kOptLevel | kOptTeamFight},
    {"dungeon.level.teamfight", kOptLevel | kOptTeamFight},
    {"towerfloor.level", kOptLevel | kOptTowerFloor},
    {"schedule.town", kOptTown},
    {"shop.town", kOptTown},
    {"charge.town", kOptTown},
    {"activity.town", kOptTown},
    {"skillpops.level", kOptLevel},
    {"jewelry.itemroad", kOptItemRoad},
    {"weapon.itemroad", kOptItemRoad},
    {"weapondevelop.itemroad", kOptItemRoad},
    {"guidedialog.level", kOptLevel},
    {"stage.level", kOptLevel},
    {"questform.level", kOptLevel},
    {"guildwar.itemroad", kOptItemRoad},
    {"match.itemroad", kOptItemRoad},
    {"tower.level.towerfloor", kOptLevel | kOptTowerFloor},
    {"tower.level", kOptLevel},
    {"atlas.itemroad", kOptItemRoad},
    {"escort.town", kOptTown},
    {"escortlobby.town", kOptTown},
    {"guildhall.town", kOptTown},
    {"abyss.level", kOptLevel},
    {"mate.town.level", kOptTown | kOptLevel},
    {"mate.level", kOptLevel},
    {"vicelobby.town", kOptTown},
    {"recommend.level.itemroad", kOptLevel | kOptItemRoad},
};

constexpr std::string_view kWorldExtension = ".txtpb";

// A text file's faults as "path:line:column: what", lines and columns from 1.
class WorldFileErrors : public pb::io::ErrorCollector {
 public:
  WorldFileErrors(std::string path, std::vector<std::string>& out) : mPath(std::move(path)), mOut(out) {}
  void AddError(int line, pb::io::ColumnNumber column, const std::string& message) override {
    // The parser counts lines and columns from 0, hence the additions.
    mOut.push_back(mPath + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message);
  }

 private:
  std::string mPath;
  // A reference to the caller's list, which has to outlive this collector.
  std::vector<std::string>& mOut;
};

// The table a file holds: "ItemBase.txtpb" the one type the client lists for Config.ItemBase,
// "ItemCard.200.txtpb" the type it names (for a message of several types, or of none listed).
struct WorldTable {
  std::string message;  // "Config.ItemBase"
  int32_t type = 0;
};

// Works out message and type from the file name alone; on failure the result is empty and `why`
// holds the reason, to which the caller adds the path.
std::optional<WorldTable> WorldTableOf(const std::string& file, std::string& why) {
  if (!file.ends_with(kWorldExtension)) {
    why = "not a table file: a world file is <Table>.txtpb or <Table>.<type>.txtpb";
    return std::nullopt;
  }
  std::string stem = file.substr(0, file.size() - kWorldExtension.size());
  std::optional<int32_t> named;
  // The split is at the first dot: "ItemCard.200" gives the name ItemCard and the type 200, while
  // "ItemCard.2.3" leaves "2.3", which is refused as a number.
  if (const size_t dot = stem.find('.'); dot != std::string::npos) {
    const std::string digits = stem.substr(dot + 1);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops quietly at the first character that is no digit, so the end is compared as
    // well; otherwise "200x" would pass as 200.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      why = "\"" + digits + "\" is not a table type";
      return std::nullopt;
    }
    named = n;
    stem.resize(dot);
  }
  WorldTable t{"Config." + stem, 0};
  std::vector<int32_t> listed;
  for (const ConfTableInfo& info : ServerConfigMgr::CONF_TABLES) {
    if (t.message == info.sTable) listed.push_back(info.type);
    // A named type that the client lists for another message is refused, as its rows would be sent
    // under the wrong table. A named type that is not listed at all is accepted.
    if (named && info.type == *named && t.message != info.sTable) {
      why = "type " + std::to_string(*named) + " is " + info.sTable + ", not " + t.message;
      return std::nullopt;
    }
  }
  if (named) {
    t.type = *named;
  } else if (listed.size() == 1) {
    t.type = listed[0];
  } else {
    // Without a named type the message must have exactly one listed; none and several are both
    // refused, with different words.
    why = t.message + (listed.empty() ? " is no table the client lists" : " serves several types") +
          ": name the type, " + stem + ".<type>.txtpb";
    return std::nullopt;
  }
  return t;
}

std::optional<std::string> ReadWorldFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is no failure: it gives empty text, which parses to a table without rows. The
  // empty result is kept for files that cannot be opened or read.
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

// Faults do not stop the loading: the file or folder is skipped and the next one tried, so one run
// reports them together. The returned world is complete only if `errors` gained nothing.
World World::Load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
  World w;
  // One map per entry of the folder list, at the same position. Sized before the early return, so
  // that Rows can index it even for a world that failed to load.
  w.mFolders.resize(std::size(kWorldFolders));
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    errors.push_back(dir.string() + ": no world folder");
    return w;
  }
  std::set<std::string> known;
  for (size_t i = 0; i < std::size(kWorldFolders); ++i) {
    known.insert(kWorldFolders[i].name);
    const std::filesystem::path folder = dir / kWorldFolders[i].name;
    if (!std::filesystem::is_directory(folder, ec)) {
      errors.push_back(folder.string() + ": a folder of the world's list is missing");
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the messages, and which of two
    // files counts as the second, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
      std::string why;
      const std::optional<WorldTable> table = WorldTableOf(path.filename().string(), why);
      if (!table) {
        errors.push_back(path.string() + ": " + why);
        continue;
      }
      // Two names can lead to one type, such as a table's plain name and the same name with its
      // type written out. Within a folder that is a fault; across folders the rows are joined.
      if (w.mFolders[i].contains(table->type)) {
        errors.push_back(path.string() + ": a second file of type " + std::to_string(table->type) + " in the folder");
        continue;
      }
      // Finds the schema by name among the message classes built into this program, so a new table
      // needs no code here beyond its generated class.
      const pb::Descriptor* desc = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(table->message);
      if (!desc) {
        errors.push_back(path.string() + ": no schema has the message " + table->message);
        continue;
      }
      const std::optional<std::string> text = ReadWorldFile(path);
      if (!text) {
        errors.push_back(path.string() + ": cannot be read");
        continue;
      }
      // The factory keeps the prototype; New makes a separate instance that this pointer owns.
      std::unique_ptr<pb::Message> rows(pb::MessageFactory::generated_factory()->GetPrototype(desc)->New());
      WorldFileErrors fileErrors(path.string(), errors);
      pb::TextFormat::Parser parser;
      parser.RecordErrorsTo(&fileErrors);
      // The collector has already put the faults into `errors` with path and position, so the file
      // is just skipped.
      if (!parser.ParseFromString(*text, rows.get())) continue;
      std::string bytes = rows->SerializeAsString();
      // An escape can write a string the client would refuse as not UTF-8.
      if (!std::unique_ptr<pb::Message>(rows->New())->ParseFromString(bytes)) {
        errors.push_back(path.string() + ": a string holds bytes that are not UTF-8");
        continue;
      }
      w.mFolders[i][table->type] = std::move(bytes);
    }
  }
  // The reverse check: a folder missing from the list would otherwise be ignored without a word.
  // Plain files beside the folders are allowed.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_directory() && !known.contains(entry.path().filename().string()))
      errors.push_back(entry.path().string() + ": not a folder of the world's list (World.cpp)");
  return w;
}

std::shared_ptr<const World> World::Shared(const std::filesystem::path& dir) {
  static std::mutex mu;
  static std::map<std::string, std::shared_ptr<const World>> loaded;
  // Held during the load too, so that two servers starting at once do not both read the files; the
  // second waits and gets the same world.
  std::lock_guard<std::mutex> lk(mu);
  // The key is the path as written, so two spellings of one directory are loaded separately.
  std::shared_ptr<const World>& slot = loaded[dir.string()];
  if (!slot) {
    std::vector<std::string> errors;
    World w = Load(dir, errors);
    if (!errors.empty()) {
      std::string all = "the dev world does not read:";
      for (const std::string& e : errors) all += "\n" + e;
      // The slot is still null here, so a later call reads the files again instead of returning a
      // broken world.
      throw WorldError(all);
    }
    slot = std::make_shared<const World>(std::move(w));
  }
  return slot;
}

// The path is a macro fixed at build time, not looked up when the program runs.
std::filesystem::path World::SourceDir() { return DEVSERVERS_WORLD_DIR; }

std::string World::Rows(const Options& o, int32_t type) const {
  const uint32_t held = OptionsHeld(o);
  std::string out;
  for (size_t i = 0; i < std::size(kWorldFolders); ++i) {
    const WorldFolder& f = kWorldFolders[i];
    // With the level and tower floor options the mask is 2 + 64 = 66: "tower.level.towerfloor"
    // needs 66 and is sent, "town" needs 1 and is not, and "base.nolevel" is dropped because bit 2
    // is held. A folder with both masks at 0, such as "base", passes under any options.
    if ((held & f.need) != f.need || (held & f.without) != 0) continue;
    // Rows of one repeated field: serialised messages that join by appending.
    if (auto it = mFolders[i].find(type); it != mFolders[i].end()) out += it->second;
  }
  // Empty when no chosen folder has the type, so the caller cannot tell an unknown type from a
  // table without rows.
  return out;
}

}  // namespace devservers
