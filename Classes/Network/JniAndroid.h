// The bridge to the host activity: every host method the game calls, the one pending listener
// through which the host's answers come back, and the work of the three native entry points.
// Main thread only; the entry points carry their work over to it (installEntryPoints).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/object.h"
#include "eng/object_array.h"
#include "eng/text.h"

class ManagerGameServerDelegate;

class JniAndroid : private eng::Object {
 public:
  // The operation called on a listener with the result of an answer.
  using Selector = std::function<void(eng::Object* result)>;

  // Host classes.
  static constexpr const char* kActivityClass = "com/velmora/tumbleward/AppActivity";
  static constexpr const char* kFaceBookClass = "FaceBook/FaceBook";
  static constexpr const char* kKakaoClass = "com/velmora/quillmere/KakaotalkApi";
  // Path of the backup upload on the game server, and the backup file in the writable folder.
  static constexpr const char* kBackupUploadPath = "/ZVR/player_backup.php";
  static constexpr const char* kBackupFileName = "userbackup.dat";
  // The product whose purchase is not reported to the game server.
  static constexpr const char* kUnreportedProduct = "fullkey0";
  // Context of a purchase request that needs none.
  static constexpr int kNoContext = -1;

  // The bridge; made on the first call (which also installs the entry points' work).
  static JniAndroid* sharedJniAndroid();
  // Routes the three native entry points to this bridge: each copies its texts on the calling
  // thread and posts the work to the main-thread queue.
  static void installEntryPoints();

  // Member-function forms of the requests that store a listener: target->op(result).
  template <class T>
  static Selector bind(T* target, void (T::*op)(eng::Object*)) {
    return [target, op](eng::Object* result) { (target->*op)(result); };
  }

  // ---- Host operations with callers --------------------------------------------------------
  // Stores the listener (none clears it), then asks the host for the social log-in.
  void onFacebookLogin(eng::Object* target, Selector selector);
  // Stores the listener and remembers the request (its product and the context its credit needs:
  // the key gate 0-7 of "fullkey", the pot 0-2 of a pot upgrade), then asks the host's store to
  // sell productId.
  void requestBuyItem(eng::Object* target, Selector selector, const char* productId, int context = kNoContext);
  template <class T>
  void requestBuyItem(T* target, void (T::*op)(eng::Object*), const char* productId, int context = kNoContext) {
    requestBuyItem(target, bind(target, op), productId, context);
  }
  // Writes the backup file and hands it to the host for upload; a failed write is told to the map
  // as a failed backup and nothing is uploaded.
  void requestBackupData();
  // The host's update page.
  void onUpdateShow();
  // The host's exit prompt.
  void onBackPressed();
  // Banner advertisement shown (true) or hidden.
  void ShowAdMob(bool show);
  // Full-screen advertisement.
  void ShowFullAdMob();

  // ---- Host operations without callers -----------------------------------------------------
  // The host's OS version / device name: a new text owned by the caller, null when unavailable.
  eng::Text* getOSVersion();
  eng::Text* getDeviceName();
  void onReviewShow();
  void onShowExit();
  void onFacebookLoginCheck(eng::Object* target, Selector selector);
  void onFacebookLogout(eng::Object* target, Selector selector);
  void onFacebookPostScore(int score);
  // These three do nothing at all while a listener is pending.
  void requestFacebookFriends(eng::Object* target, Selector selector);
  void requestFacebookFriendsScore(eng::Object* target, Selector selector);
  void requestFacebookFriendsInvite(eng::Object* target, Selector selector);
  void onFacebookInivte(const char* text);
  // Pass the texts of the array, in order, as a Java String array.
  void onFacebookPost(eng::ObjectArray* texts);
  void onFacebookUpdateObject(eng::ObjectArray* texts);
  void onKakaoLogin(eng::Object* target, Selector selector);
  void togglePush(bool on);
  void showMessageBlock();
  void sendPushMessage(const char* a, const char* b);

  // ---- Answers -----------------------------------------------------------------------------
  // A purchase went through: the purchase report (unless "fullkey0"), the credit of the product
  // (creditPurchase, with the context its request remembered), then [productId, orderId] handed to
  // the pending listener one frame interval later. A bought key owes the server a second report,
  // which the key popup sends on the hand-over (sendKeyReport) and the bridge sends in its place
  // when no listener takes it.
  void reciveBuyItem(eng::Text* productId, eng::Text* orderId);
  // The one place a store purchase reaches the player's values: "heart_buy_0" to "heart_buy_3"
  // 5, 11, 30 and 70 hearts; "fullkey" the key of gate context (0-7); "shopitem1" to "shopitem5"
  // 5,000, 25,500, 52,000, 160,000 and 275,000 coins; "item5" three food items; "plant0_up5" to
  // "plant2_up6" pot context (0-2; without one, the pot the id names) one level up, to at most 6.
  // Any other id credits nothing. Returns whether anything was credited.
  static bool creditPurchase(const std::string& productId, int context);
  // Sends every second key report owed by the answers handed over now, with listener told of each
  // (request 21 with "facebook_id", "billing_type", "order_id" and "keystage_no"); false when none
  // was owed.
  bool sendKeyReport(ManagerGameServerDelegate* listener);
  // The log-in answered: user id (memory), logged-in flag (stored), profile picture request. An
  // empty id (the host's null) logs nobody in; the picture of an id is asked for once a run.
  void setUserId(const std::string& userId);
  // The backup upload ended; "0" is success. Told to the map scene, when one is up.
  void reciveBackupSuccess(const std::string& result);
  void reciveFacebookLogin(bool ok, eng::Text* id);
  void reciveFacebookLogout(bool ok);
  void reciveKakaoLogin(bool ok, eng::Text* id);
  void reciveFacebookFriends();
  void reciveFacebookFriendsScore(eng::ObjectArray* list);
  void reciveFacebookFriendsInvite(eng::ObjectArray* list);
  // Asks the game server for the player's profile picture (request 43).
  void reciveFacebookMypicture();

  // ---- Local social lists ------------------------------------------------------------------
  void requestFriendsScore(eng::Object* target, Selector selector);
  void requestFriendsInvite(eng::Object* target, Selector selector);
  void requestFriends(eng::Object* target, Selector selector);
  void reciveFriendsScore(eng::ObjectArray* list);
  void reciveFriendsInvite(eng::ObjectArray* list);
  void reciveFriends(eng::ObjectArray* list);

  // ---- Other operations --------------------------------------------------------------------
  // Clears the pending listener.
  void deleteCallback();
  // Clears the pending listener when it is target's (a listener that is going away).
  void deleteCallback(eng::Object* target);
  // The same for a listener being destroyed: nothing when no bridge has been made.
  static void withdraw(eng::Object* target);
  // Ends the game when yes.
  void responseCallback(bool yes);
  // Appends folder to the resource search paths.
  void addSearchPath(const char* folder);
  void log(const char* /*text*/) {}
  void onWatingView(bool /*on*/) {}
  void onUpdateMailList() {}
  void clearRegistration() {}
  // Stores text as the push id; the flag is not used.
  void setPush(bool on, eng::Text* text);

  // True while a listener is pending.
  bool hasListener() const { return target_ && selector_; }
  // The result held for (or since) the last hand-over.
  eng::Object* getResult() const { return result_; }
  // Runs the pending listener with the result, then clears it (the scheduler's one-shot).
  void callListener(float dt);

 private:
  JniAndroid();
  ~JniAndroid() override;

  // A purchase request waiting for its answer.
  struct PurchaseRequest {
    std::string productId;
    int context;
  };
  // The second report of a bought key, until it is sent.
  struct KeyReport {
    std::string productId;
    std::string orderId;
    int gate;
  };

  void setListener(eng::Object* target, Selector selector);
  // The context remembered for productId by its latest request still unanswered (which is then
  // forgotten); kNoContext when none is remembered.
  int takeRequestContext(const std::string& productId);
  // Takes one reference to result and gives up the one to the result it replaces.
  void setResult(eng::Object* result);
  void scheduleHandOver();

  eng::Object* target_;
  Selector selector_;
  eng::Object* result_;
  std::vector<PurchaseRequest> requests_;
  std::vector<KeyReport> keyReports_;
  // The user id whose profile picture was asked for in this run.
  std::string pictureUserId_;

  static JniAndroid* m_JniAndroid;
};
