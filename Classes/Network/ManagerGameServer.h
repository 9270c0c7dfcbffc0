// The game's client of the game server: request fields kept by key, requests 1 to 43 built from
// them and sent through the engine's HTTP client, replies handed to the handler of their id. What
// each id does is one row of the catalogue (ManagerGameServerRequests.cpp). Main thread only.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "Network/ManagerGameServerDelegate.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"

namespace eng {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace eng

class ManagerGameServer : public eng::Node {
 public:
  // Path of the API on the game server.
  static constexpr const char* kApiPath = "/Obel/index.php/request/api";
  // Highest request id.
  static constexpr int kLastId = 43;
  // Backup download (the only request whose listener waits for the reply) and picture ids.
  static constexpr int kIdRestore = 42;
  static constexpr int kIdPicture = 43;
  // Transfer failures resent in one run of the application.
  static constexpr int kRetryLimit = 3;
  // A backup download shorter than this many bytes is not applied.
  static constexpr std::size_t kMinBackupBytes = 100;

  // The client, made and initialised on the first call; kept for the run.
  static ManagerGameServer* sharedManager();

  ManagerGameServer();
  ~ManagerGameServer() override;
  // Empty stores, retry count 0, last reply the integer 0; always true.
  bool init() override;

  // Keeps a copy of value under key for the builders of later requests (null: the empty text).
  void setClientDataWithID(const std::string& key, const char* value);
  // The text kept under key, or null when the key was never set.
  eng::Text* getClientDataWithID(const std::string& key) const;
  // Sends request id (1 to 43) and, for every id but 42, tells listener (id, true) before it
  // returns; listener may be null.
  void requestSeverWithID(int id, ManagerGameServerDelegate* listener);
  // Forgets every pending entry of listener (a popup that goes away).
  void deleteDelegate(ManagerGameServerDelegate* listener);
  // What the reply handlers keep, by key ("player_status", "event_info", "result", "gamedata",
  // "eventdata", "stagerankdata", "challengerankdata").
  eng::TextDictionary* getReceiveServerData() const { return receiveData_.get(); }
  // Stores a result call-back that the client never calls.
  template <class T>
  void setCallback(T* target, void (T::*operation)(ManagerGameServer*, bool)) {
    callbackTarget_ = target;
    callback_ = [target, operation](ManagerGameServer* s, bool ok) { (target->*operation)(s, ok); };
  }

  // Transfer failures seen in this run.
  int retryCount() const { return retryCount_; }
  // The reply of the API parsed last (the integer 0 before the first).
  const Json::Value& lastReply() const { return lastReply_; }
  // The address built last by getApiUrl and the body built last by makeRequestData.
  const std::string& addressText() const { return addressText_; }
  const std::string& bodyText() const { return bodyText_; }

  // ---- The road of a request ---------------------------------------------------------------
  void requestClientWithID(int id, ManagerGameServerDelegate* listener);
  // A new form post of request id: header lines, address, method, reply call-back, tag.
  eng::HttpRequest* makeHttpRequest(int id);
  // The API address of request id.
  const std::string& getApiUrl(int id);
  // The form body "data=<json>" of a JSON text.
  const std::string& makeRequestData(const char* json);
  // Reply call-back of the form posts and of the backup download.
  void reciveHttp(eng::HttpClient* client, eng::HttpResponse* response);
  // Counts a failed transfer of request id and resends it while the count allows.
  void requestRetry(int id, eng::HttpRequest* failed);
  // The resend of request id: the failed request again (or the stand-in reply of 37 and 38).
  void requestDummyWithID(int id, eng::HttpRequest* failed);

  // ---- Builders, one per command -----------------------------------------------------------
  void checkAuth();
  void checkApp();
  void requestGamedata();
  void updateFriends();
  void requestEventdata();
  void requestStageRank();
  void requestChallengeRank();
  void requestHeart();
  void requestMessageList();
  void acceptMessage();
  void requestInviteFriend();
  void requestHeartFriend();
  void requestKeyFriend();
  void requestKeyState();
  void updatePush();
  void updateGameResult();
  void requestGameStart();
  void requestUseItem();
  void updateUpgradeFence();
  void requestBuyItem();
  void requestBilling();
  void updateUpgradePlant();
  void requestBuySeed();
  void requestHarvestPlant();
  void requestChallengeStart();
  void updateChallengeResult();
  void sendMessage();
  void requestInviteReward();
  void requestPlantState();
  void updatePlantClean();
  void requestItemCoinState();
  void requestFenceState();
  void requestStageState();
  void updateTutorialItem();
  void updateTutorialPlant();
  void updateTutorial();
  void requestSignOut();
  void updateLevelUp();
  void requestRestoreData();
  void requestDownMypic();

  // ---- Reply handlers, each taking the reply's "data" --------------------------------------
  void reciveAuth(const Json::Value& data);
  void reciveApp(const Json::Value& data);
  void reciveGamedata(const Json::Value& data);
  void reciveFriends(const Json::Value& data) {}
  void reciveEventdata(const Json::Value& data);
  void reciveStageRank(const Json::Value& data);
  void reciveChallengeRank(const Json::Value& data);
  void reciveHeart(const Json::Value& data) {}
  void reciveMessageList(const Json::Value& data) {}
  void reciveMessage(const Json::Value& data) {}
  void reciveInviteFriend(const Json::Value& data) {}
  void reciveHeartFriend(const Json::Value& data) {}
  void reciveKeyFriend(const Json::Value& data) {}
  void reciveKeyState(const Json::Value& data) {}
  void recivePush(const Json::Value& data) {}
  void reciveGameResult(const Json::Value& data) {}
  void reciveGameStart(const Json::Value& data) {}
  void reciveUseItem(const Json::Value& data) {}
  void reciveUpgradeFence(const Json::Value& data) {}
  void reciveBuyItem(const Json::Value& data) {}
  void reciveBilling(const Json::Value& data) {}
  void reciveBillingInapp() {}
  void reciveUpgradePlant(const Json::Value& data) {}
  void reciveBuySeed(const Json::Value& data) {}
  void reciveHarvestPlant(const Json::Value& data) {}
  void reciveChallengeStart(const Json::Value& data) {}
  void reciveChallengeResult(const Json::Value& data) {}
  void reciveSendMessage(const Json::Value& data) {}
  void reciveInviteReward(const Json::Value& data) {}
  void recivePlantState(const Json::Value& data) {}
  void recivePlantClean(const Json::Value& data) {}
  void reciveItemCoinState(const Json::Value& data) {}
  void reciveFenceState(const Json::Value& data);
  void reciveStageState(const Json::Value& data) {}
  void reciveTutorialItem(const Json::Value& data) {}
  void reciveTutorialPlant(const Json::Value& data) {}
  void reciveTutorial(const Json::Value& data) {}
  void reciveSignOut(const Json::Value& data) {}
  void reciveLevelUp(const Json::Value& data) {}
  // The backup download's reply: applied when the transfer succeeded with at least 100 bytes.
  void reciveRestoreData(const std::string& bytes, bool transferred);
  // The picture's reply: written to "mypic.png" in the writable folder when it came whole.
  void reciveDownMyPic(eng::HttpClient* client, eng::HttpResponse* response);

 private:
  // The catalogue's row of one request id: where it goes, who builds it, who reads its reply, when
  // its listener is told and what a failed transfer does.
  struct Request {
    // The reply call-back the request carries.
    enum Reply {
      kNotRead,  // none: the reply is never read
      kJson,     // reciveHttp: parsed, its "data" handed to `handle`
      kBackup,   // reciveHttp: the bytes handed to reciveRestoreData
      kPicture,  // reciveDownMyPic
    };
    // When the listener registered under the id is told.
    enum Tell {
      kAtOnce,      // before requestSeverWithID returns, and again at a read reply (if one waits)
      kAtOnceOnly,  // before requestSeverWithID returns; the reply skips the listener step
      kAtReply,     // once, when the reply has come (the backup download)
    };
    // What a failed transfer does, while the run's resends last.
    enum Retry {
      kResend,      // the failed request goes out again
      kResendTell,  // as kResend, then the listener step
      kStandIn,     // nothing is sent: `standIn` of the dummy network table goes to `handle`, then the listener step
      kTellOnly,    // only the listener step
    };
    int id;
    // Last segment of the API address; null: the API base alone.
    const char* command;
    // Builds and sends the request (null: none).
    void (ManagerGameServer::*build)();
    // Takes the "data" of a read reply (null: none).
    void (ManagerGameServer::*handle)(const Json::Value& data);
    Reply reply;
    Tell tell;
    Retry retry;
    // kStandIn: the member of DataGameSetup's dummy network table handed to `handle`.
    const char* standIn = nullptr;
  };
  // The row of id, or null for an id outside 1 to 43.
  static const Request* requestOf(int id);

  // One member of a command's JSON body.
  struct Member {
    enum Kind { Quoted, Raw, Constant };
    const char* name;
    Kind kind = Quoted;
    // The client-data key read (the member's own name when null), or the constant's text.
    const char* source = nullptr;
  };

  // Builds the JSON body of members from the client data, as request id, and sends it.
  void postCommand(int id, std::initializer_list<Member> members);
  // Hands request to the HTTP client.
  void send(eng::HttpRequest* request);
  // Tells the listener registered under id, if any, (id, ok) and forgets it.
  void listenerStep(int id, bool ok);
  // The text kept under key, "" when never set.
  std::string clientText(const std::string& key) const;
  // Stores text under key in the received-data store.
  void keep(const char* key, const std::string& text);

  eng::Object* callbackTarget_;
  std::function<void(ManagerGameServer*, bool)> callback_;
  std::map<std::int32_t, ManagerGameServerDelegate*> pending_;
  eng::Ptr<eng::TextDictionary> clientData_;
  eng::Ptr<eng::TextDictionary> receiveData_;
  Json::Value lastReply_;
  std::string addressText_;
  std::string bodyText_;
  std::int32_t retryCount_;
  // Backup downloads sent whose reply has not come.
  int restoresInFlight_;
};
