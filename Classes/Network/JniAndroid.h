// The bridge to the host activity: every host method the game calls, the one pending listener
// through which the host's answers come back, and the work of the three native entry points.
// Main thread only; the entry points carry their work over to it (installEntryPoints).
#pragma once

#include <functional>
#include <string>

#include "eng/object.h"
#include "eng/object_array.h"
#include "eng/text.h"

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
  // Stores the listener, then asks the host's store to sell productId.
  void requestBuyItem(eng::Object* target, Selector selector, const char* productId);
  template <class T>
  void requestBuyItem(T* target, void (T::*op)(eng::Object*), const char* productId) {
    requestBuyItem(target, bind(target, op), productId);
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
  // A purchase went through: the purchase report (unless "fullkey0"), then [productId, orderId]
  // handed to the pending listener one frame interval later.
  void reciveBuyItem(eng::Text* productId, eng::Text* orderId);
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

  void setListener(eng::Object* target, Selector selector);
  // Takes one reference to result and gives up the one to the result it replaces.
  void setResult(eng::Object* result);
  void scheduleHandOver();

  eng::Object* target_;
  Selector selector_;
  eng::Object* result_;
  // The user id whose profile picture was asked for in this run.
  std::string pictureUserId_;

  static JniAndroid* m_JniAndroid;
};
