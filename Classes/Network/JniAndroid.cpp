/*
 * Carries the game's requests to the host's Java methods and brings the answers back to the game.
 * Requests that expect an answer share one listener slot and one result slot: the request stores
 * its listener, the matching answer method sets or keeps the result and schedules callListener,
 * and that hands the result over one frame interval later. Work from the host's thread is posted
 * to the main queue first, because the slots have no lock. Only a bare pointer to the listener's
 * target is kept, so a target that is going away has to take itself out through withdraw or
 * deleteCallback.
 */
#include "Network/JniAndroid.h"

#include <utility>
#include <vector>

#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Network/JniEntryPoints.h"
#include "Network/ManagerGameServer.h"
#include "Scene/MapScene.h"
#include "eng/boolean.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/host/host_seam.h"
#include "eng/log.h"
#include "eng/main_queue.h"
#include "eng/ptr.h"
#include "eng/reset_hooks.h"

namespace {

using eng::HostSeam;

constexpr const char* kVoid = "()V";
constexpr const char* kTextArray = "([Ljava/lang/Object;)V";
// Names the hand-over timer in the scheduler; using the same key each time is what keeps it a
// single timer.
constexpr const char* kHandOverKey = "JniAndroid::callListener";
// Id of the profile picture on the game server.
constexpr int kProfilePicture = 43;

std::vector<std::string> textsOf(eng::ObjectArray* texts) {
  std::vector<std::string> out;
  if (!texts) return out;
  for (std::size_t i = 0; i < texts->count(); ++i) {
    // An element that yields no text becomes an empty string, so the ones after it keep their
    // positions in the Java array.
    eng::Text* text = texts->atAs<eng::Text>(i);
    out.push_back(text ? text->str() : std::string());
  }
  return out;
}

// The host's text result as a new text owned by the caller; null when the method is missing.
eng::Text* ownedText(const eng::HostResult& result) {
  if (!result.ok()) return nullptr;
  return new eng::Text(result.text.value_or(std::string()));
}

// Work from the host's thread waits for the main thread's next queue phase. The director itself is
// never touched here (the main thread may be destroying it); after the game ended the answer is
// dropped with a log line.
void onMainThread(std::function<void()> work) { eng::postToMainThread(std::move(work)); }

}  // namespace

JniAndroid* JniAndroid::m_JniAndroid = nullptr;

JniAndroid* JniAndroid::sharedJniAndroid() {
  if (!m_JniAndroid) {
    m_JniAndroid = new JniAndroid();
    // The bridge is an Object only privately, so it releases itself here.
    eng::registerResetHookOnce(&m_JniAndroid, [] {
      // The pointer is cleared before the release, so nothing the destructor sets off can find the
      // dying bridge; the next sharedJniAndroid call makes a new one.
      if (JniAndroid* bridge = std::exchange(m_JniAndroid, nullptr)) bridge->release();
    });
    installEntryPoints();
  }
  return m_JniAndroid;
}

void JniAndroid::installEntryPoints() {
  // The texts were copied by the entry point on the host's thread; everything else happens on the
  // main thread, in the order the answers came.
  JniEntryPoints::setReciveBuyItemHandler([](const std::string& productId, const std::string& orderId) {
    // Captures copies, since the references end with the host's call. The bridge is looked up when
    // the work runs, not captured, so a reset in between leaves no stale pointer here.
    onMainThread([productId, orderId] {
      sharedJniAndroid()->reciveBuyItem(eng::Text::create(productId), eng::Text::create(orderId));
    });
  });
  JniEntryPoints::setSetUserIdHandler(
      [](const std::string& userId) { onMainThread([userId] { sharedJniAndroid()->setUserId(userId); }); });
  JniEntryPoints::setReciveBackupSuccessHandler(
      [](const std::string& result) { onMainThread([result] { sharedJniAndroid()->reciveBackupSuccess(result); }); });
}

JniAndroid::JniAndroid() : target_(nullptr), selector_(), result_(nullptr) {}

JniAndroid::~JniAndroid() {
  // The hand-over timer's function holds this pointer, so it must not outlive the bridge. The
  // director may already be gone, in which case there is no scheduler left to clear.
  if (eng::Director* director = eng::Director::current()) director->scheduler().unscheduleAllForTarget(this);
  if (result_) result_->release();
}

// Replaces a listener still pending, which then never hears an answer. The target is not retained,
// and an empty selector leaves hasListener false.
void JniAndroid::setListener(eng::Object* target, Selector selector) {
  target_ = target;
  selector_ = std::move(selector);
}

void JniAndroid::setResult(eng::Object* result) {
  // Retained before the old result is released: if both are the same object, releasing first could
  // destroy it.
  if (result) result->retain();
  if (result_) result_->release();
  result_ = result;
}

// The result is read when the timer runs, not now, so when two answers set one before then, the
// listener is called once, with the later result.
void JniAndroid::scheduleHandOver() {
  eng::Director& director = eng::Director::instance();
  // One frame interval later; a second answer before it runs keeps the one timer.
  director.scheduler().schedule(
      this, kHandOverKey, [this](float dt) { callListener(dt); }, 0, 0,
      static_cast<float>(director.animationInterval()), false);
}

void JniAndroid::callListener(float /*dt*/) {
  // A listener withdrawn after the timer was set is skipped here, and only the key reports still
  // owed are sent.
  if (hasListener()) {
    // The slot is emptied before the call, so a request the listener makes from inside it stays
    // stored. Moving the selector out also keeps the running function alive when a new one takes
    // its place.
    Selector selector = std::move(selector_);
    target_ = nullptr;
    selector_ = nullptr;
    // The listener may start a new request that replaces the result while it still reads it.
    eng::Ptr<eng::Object> result(result_);
    selector(result.get());
  }
  // A bought key's second report that no key popup took (it went away before the hand-over).
  sendKeyReport(nullptr);
}

// ---- Host operations with callers ----------------------------------------------------------

void JniAndroid::onFacebookLogin(eng::Object* target, Selector selector) {
  // The listener goes in before the host is asked, because reciveFacebookLogin schedules a
  // hand-over only when one is already stored.
  setListener(target, std::move(selector));
  HostSeam::callOnActivity(kActivityClass, "onFacebookLogin", kVoid);
}

void JniAndroid::requestBackupData() {
  UserData* user = UserData::getInstance();
  // The file has to be written before the host is given its path.
  if (!user->makeBackupData()) {
    // Nothing to upload: the map hears of a failed backup, as from the host, in a later frame.
    eng::log("JniAndroid: the backup file could not be written; nothing is uploaded");
    // Posted instead of called, so the map hears of the failure only after this request has
    // returned. Any text but "0" counts as failure.
    onMainThread([] { sharedJniAndroid()->reciveBackupSuccess("1"); });
    return;
  }
  // Plain joins: the server address has no trailing slash and the upload path starts with one,
  // while the writable folder must itself end in a separator.
  const std::string address = GameServerSettings::serverAddress() + kBackupUploadPath;
  const std::string file = eng::FileUtils::instance().writablePath() + kBackupFileName;
  HostSeam::callOnActivity(kActivityClass, "onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           {address, file, user->getUserID()->str()});
}

void JniAndroid::onUpdateShow() { HostSeam::callOnActivity(kActivityClass, "showUpdate", kVoid); }

void JniAndroid::onBackPressed() { HostSeam::callOnActivity(kActivityClass, "ShowExit", kVoid); }

void JniAndroid::ShowAdMob(bool show) { HostSeam::callOnActivity(kActivityClass, show ? "showAd" : "hideAd", kVoid); }

void JniAndroid::ShowFullAdMob() { HostSeam::callOnActivity(kActivityClass, "showFullAd", kVoid); }

// ---- Host operations without callers -------------------------------------------------------

eng::Text* JniAndroid::getOSVersion() {
  return ownedText(HostSeam::callStatic(kActivityClass, "getOSversion", "()Ljava/lang/String;"));
}

eng::Text* JniAndroid::getDeviceName() {
  return ownedText(HostSeam::callStatic(kActivityClass, "getDeviceName", "()Ljava/lang/String;"));
}

void JniAndroid::onReviewShow() { HostSeam::callStatic(kActivityClass, "showReview", kVoid); }

void JniAndroid::onShowExit() { HostSeam::callStatic(kActivityClass, "showExit", kVoid); }

// Takes the slot even while another listener is pending, unlike the friends requests below.
void JniAndroid::onFacebookLoginCheck(eng::Object* target, Selector selector) {
  setListener(target, std::move(selector));
  HostSeam::callStatic(kFaceBookClass, "onFacebookLoginCheck", kVoid);
}

void JniAndroid::onFacebookLogout(eng::Object* target, Selector selector) {
  setListener(target, std::move(selector));
  HostSeam::callStatic(kFaceBookClass, "onFacebookLogout", kVoid);
}

void JniAndroid::onFacebookPostScore(int score) {
  HostSeam::callStatic(kFaceBookClass, "onPostScore", "(I)V", {score});
}

void JniAndroid::requestFacebookFriends(eng::Object* target, Selector selector) {
  // Leaves before both the storing and the host call, so the listener already waiting keeps its
  // slot; the new one is dropped and never called.
  if (hasListener()) return;
  setListener(target, std::move(selector));
  HostSeam::callStatic(kFaceBookClass, "requestFriends", kVoid);
}

void JniAndroid::requestFacebookFriendsScore(eng::Object* target, Selector selector) {
  if (hasListener()) return;
  setListener(target, std::move(selector));
  HostSeam::callStatic(kFaceBookClass, "requestFriendsScore", kVoid);
}

void JniAndroid::requestFacebookFriendsInvite(eng::Object* target, Selector selector) {
  if (hasListener()) return;
  setListener(target, std::move(selector));
  HostSeam::callStatic(kFaceBookClass, "requestFriendsInvite", kVoid);
}

void JniAndroid::onFacebookInivte(const char* text) {
  // A null text is sent as an empty one, since a std::string must not be built from a null
  // pointer.
  HostSeam::callStatic(kFaceBookClass, "onInvite", "(Ljava/lang/String;)V", {std::string(text ? text : "")});
}

void JniAndroid::onFacebookPost(eng::ObjectArray* texts) {
  HostSeam::callStatic(kFaceBookClass, "onPost", kTextArray, {textsOf(texts)});
}

void JniAndroid::onFacebookUpdateObject(eng::ObjectArray* texts) {
  HostSeam::callStatic(kFaceBookClass, "onUpdateObject", kTextArray, {textsOf(texts)});
}

void JniAndroid::onKakaoLogin(eng::Object* target, Selector selector) {
  setListener(target, std::move(selector));
  HostSeam::callStatic(kKakaoClass, "onKakaoLogin", kVoid);
}

void JniAndroid::togglePush(bool on) { HostSeam::callOnActivity(kKakaoClass, "togglePushAlert", "(Z)V", {on}); }

void JniAndroid::showMessageBlock() { HostSeam::callOnActivity(kKakaoClass, "showMessageBlock", kVoid); }

void JniAndroid::sendPushMessage(const char* a, const char* b) {
  HostSeam::callOnActivity(kKakaoClass, "pushMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {std::string(a ? a : ""), std::string(b ? b : "")});
}

// ---- Answers -------------------------------------------------------------------------------

void JniAndroid::setUserId(const std::string& userId) {
  // Returns before any value is touched, so an id and a logged-in flag from earlier stay as they
  // are.
  if (userId.empty()) {
    eng::log("JniAndroid: the host's log-in came with no user id; the player stays logged out");
    return;
  }
  UserData* user = UserData::getInstance();
  // The id goes through "%s" so that a percent sign in it is not read as a format.
  user->setUserID(eng::Text::createWithFormat("%s", userId.c_str()));
  user->setisAppLogin(true);
  // A host that answers the log-in again with the same id starts no second download.
  if (userId == pictureUserId_) return;
  // Remembered before the download is asked for, so the same id is not tried again if that fails.
  // Only the latest id is kept: the answers A, A, B start two downloads.
  pictureUserId_ = userId;
  reciveFacebookMypicture();
}

void JniAndroid::reciveBackupSuccess(const std::string& result) {
  const bool ok = result == "0";
  // Looks for a map that is already up and may find none, as the player can have left it during
  // the upload.
  MapScene* map = MapScene::existingInstance();
  if (!map) {
    eng::log("JniAndroid: backup result \"%s\" with no map scene up; dropped", result.c_str());
    return;
  }
  map->onEndBackup(ok);
}

void JniAndroid::reciveFacebookLogin(bool ok, eng::Text* id) {
  // Stored even with no listener, so getResult still tells how the log-in ended.
  setResult(eng::Boolean::create(ok));
  UserData* user = UserData::getInstance();
  user->setisAppLogin(ok);
  // A null or empty id keeps the user id already held, while the logged-in flag has changed either
  // way.
  if (id && id->length() > 0) user->setUserID(id);
  if (hasListener()) scheduleHandOver();
}

void JniAndroid::reciveFacebookLogout(bool ok) {
  UserData* user = UserData::getInstance();
  user->setisAppLogin(ok);
  user->setUserID(eng::Text::create("null"));
  // Unlike the log-in, a log-out nobody waits for leaves the earlier result in place.
  if (!hasListener()) return;
  setResult(eng::Boolean::create(ok));
  scheduleHandOver();
}

void JniAndroid::reciveKakaoLogin(bool ok, eng::Text* id) {
  UserData* user = UserData::getInstance();
  user->setisAppLogin(ok);
  if (id && id->length() > 0) user->setUserID(id);
  setResult(eng::Boolean::create(ok));
  if (hasListener()) scheduleHandOver();
}

void JniAndroid::reciveFacebookFriends() {
  // Brings no list of its own: the listener gets whatever result is held, which is null if none
  // was ever set.
  if (hasListener()) scheduleHandOver();
}

void JniAndroid::reciveFacebookFriendsScore(eng::ObjectArray* list) {
  // With nobody waiting the list is dropped. Otherwise setResult keeps a reference to it until
  // another result replaces it.
  if (!hasListener()) return;
  setResult(list);
  scheduleHandOver();
}

void JniAndroid::reciveFacebookFriendsInvite(eng::ObjectArray* list) {
  if (!hasListener()) return;
  setResult(list);
  scheduleHandOver();
}

void JniAndroid::reciveFacebookMypicture() {
  ManagerGameServer::sharedManager()->requestSeverWithID(kProfilePicture, nullptr);
}

// ---- Local social lists --------------------------------------------------------------------

void JniAndroid::requestFriendsScore(eng::Object* target, Selector selector) {
  setListener(target, std::move(selector));
  reciveFriendsScore(nullptr);
}

void JniAndroid::requestFriendsInvite(eng::Object* target, Selector selector) {
  setListener(target, std::move(selector));
  reciveFriendsInvite(nullptr);
}

void JniAndroid::requestFriends(eng::Object* target, Selector selector) {
  // Turned away while a listener is pending, whereas the two requests above replace it.
  if (hasListener()) return;
  setListener(target, std::move(selector));
  reciveFriends(nullptr);
}

// The list argument is not kept: the result already held is handed over.
void JniAndroid::reciveFriendsScore(eng::ObjectArray* /*list*/) {
  if (hasListener()) scheduleHandOver();
}

void JniAndroid::reciveFriendsInvite(eng::ObjectArray* /*list*/) {
  if (hasListener()) scheduleHandOver();
}

void JniAndroid::reciveFriends(eng::ObjectArray* /*list*/) {
  if (hasListener()) scheduleHandOver();
}

// ---- Other operations ----------------------------------------------------------------------

void JniAndroid::deleteCallback() {
  // The result and a timer already set are left alone; callListener then finds an empty slot.
  target_ = nullptr;
  selector_ = nullptr;
}

void JniAndroid::deleteCallback(eng::Object* target) {
  // Compares the target so that one object going away does not cancel a request that another has
  // made since.
  if (target_ && target_ == target) deleteCallback();
}

void JniAndroid::withdraw(eng::Object* target) {
  // Tests the pointer instead of calling sharedJniAndroid, which would make a bridge and install
  // its handlers just to clear an empty slot.
  if (m_JniAndroid) m_JniAndroid->deleteCallback(target);
}

void JniAndroid::responseCallback(bool yes) {
  if (yes) eng::Director::instance().end();
}

void JniAndroid::addSearchPath(const char* folder) {
  if (folder) eng::FileUtils::instance().addSearchPath(folder);
}

void JniAndroid::setPush(bool /*on*/, eng::Text* text) { UserData::getInstance()->setpushID(text); }
