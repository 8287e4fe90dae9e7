#pragma once
// Where the game server's responses enter the client's logic: one compiled handler per
// response name on the game link's dispatcher, each parsing its answer, checking the result
// code and handing the data to its owner. OnRecvErrorCode turns a failure code into a
// notice, a relogin or a return to login. Created by the Client, lives as long as it; a
// handler whose client is gone does nothing. Main thread only (inside the link's poll).
#include <cstdint>
#include <memory>
#include <string>

class Client;
class NetworkManager;
class Pack;

class ClientMsgHandler {
 public:
  // Registers the handlers when GameSystem has a link; nothing otherwise.
  explicit ClientMsgHandler(Client* client);
  ~ClientMsgHandler();
  ClientMsgHandler(const ClientMsgHandler&) = delete;
  ClientMsgHandler& operator=(const ClientMsgHandler&) = delete;

  // Shows the configured text of the code alone, else "<sMsg>:<code>" (the bare code with an
  // empty context); a few codes relogin or return to login instead.
  static void OnRecvErrorCode(const std::string& sMsg, int32_t nCode);

  // Answers this process's routers handed to their handlers, and the failure codes among
  // them; never reset (the run's summary reads them).
  static inline uint64_t nAnswersRouted = 0;
  static inline uint64_t nFailureCodes = 0;

  Client* mClient;

 private:
  void _HandleLogin(const Pack& pack);
  void _LoadUser(const Pack& pack);
  void _HandleLogout(const Pack& pack);
  void _GetServer(const Pack& pack);
  void _SetServer(const Pack& pack);
  void _Relogin(const Pack& pack);
  void _HandleGetCandidates(const Pack& pack);
  void _HandleDelRole(const Pack& pack);
  void _HandleCreateRole(const Pack& pack);
  void _HandleSetCurrentRole(const Pack& pack);
  void _UpdateAttrs(const Pack& pack);
  // A battle envelope relayed over the game link: parsed, then dropped unless the current
  // battle has a receiver.
  void _BattleSync(const Pack& pack);
  void _HandleChangeScene(const Pack& pack);
  void _SyncRoles(const Pack& pack);
  void _SyncPosition(const Pack& pack);
  void _GetConfig(const Pack& pack);
  void _SetCounter(const Pack& pack);
  void _GetCounters(const Pack& pack);
  void _SyncTime(const Pack& pack);
  void _Echo(const Pack& pack);
  void _InitRes(const Pack& pack);
  void _GetToken(const Pack& pack);
  // The item answers (ClientMsgHandlerItem.cpp).
  void _RegisterItemHandlers();
  void _OperItems(const Pack& pack);
  void _GetItems(const Pack& pack);
  void _CombineItem(const Pack& pack);
  void _CheckIn(const Pack& pack);
  void _EmbedGem(const Pack& pack);
  // Variables, event logs, event results: ClientMsgHandlerQuest.cpp.
  void _GetVariables(const Pack& pack);
  void _LogEvent(const Pack& pack);
  void _HandleSetEvent(const Pack& pack);
  // Levels, level results, sweeps, quests and event lists: ClientMsgHandlerLevel.cpp.
  void _RegisterLevelHandlers();
  void _PassLevel(const Pack& pack);
  void _GetLevels(const Pack& pack);
  void _AutoLevel(const Pack& pack);
  void _SetQuest(const Pack& pack);
  void _GetQuests(const Pack& pack);
  void _GetEvents(const Pack& pack);
  void _GetEventLogs(const Pack& pack);
  // Guilds, teams and matchmaking: ClientMsgHandlerGuild.cpp.
  void _RegisterGuildTeamHandlers();
  void _GetGuilds(const Pack& pack);
  void _OperGuild(const Pack& pack);
  void _OperTeam(const Pack& pack);
  void _OperMatchMaking(const Pack& pack);
  // Chat, game-master answers, voice clips, gift codes: ClientMsgHandlerSocial.cpp.
  void _RegisterChatHandlers();
  void _GameMasterRes(const Pack& pack);
  void _Chat(const Pack& pack);
  void _GetAudio(const Pack& pack);
  void _UseCDKey(const Pack& pack);
  // Ranks, role records and cards, arena rivals, gacha draws, charges: ClientMsgHandlerRank.cpp.
  void _RegisterRankHandlers();
  void _GetRoles(const Pack& pack);
  void _GetRoleTips(const Pack& pack);
  void _GetRank(const Pack& pack);
  void _SyncMyRecordRank(const Pack& pack);
  void _Charge(const Pack& pack);
  void _GetRivals(const Pack& pack);
  void _SetRival(const Pack& pack);
  void _Gacha(const Pack& pack);

  // Friends and mail: ClientMsgHandlerBuddy.cpp.
  void _RegisterBuddyMailHandlers();
  void _GetBuddies(const Pack& pack);
  void _OperBuddy(const Pack& pack);
  void _GetMails(const Pack& pack);
  void _OperMail(const Pack& pack);

  // Binds a member to a response name on the link; a call after the router is gone is dropped.
  using Member = void (ClientMsgHandler::*)(const Pack&);
  void _Reg(NetworkManager& net, const char* name, Member fn);

  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
