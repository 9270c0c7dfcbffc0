#include "Network/JniEntryPoints.h"

#include <mutex>

#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {

// The host may answer on any thread while the game installs its handlers on the main thread.
std::mutex g_mutex;
JniEntryPoints::BuyItemHandler g_buyItem;
JniEntryPoints::UserIdHandler g_userId;
JniEntryPoints::BackupHandler g_backup;
void ensureResetHook() {
  eng::registerResetHookOnce(&g_mutex, [] {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_buyItem = nullptr;
    g_userId = nullptr;
    g_backup = nullptr;
  });
}

template <class Handler>
Handler current(const Handler& slot) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return slot;
}

}  // namespace

void JniEntryPoints::reciveBuyItem(const std::string& productId, const std::string& orderId) {
  if (BuyItemHandler handler = current(g_buyItem)) {
    handler(productId, orderId);
    return;
  }
  eng::log("reciveBuyItem %s %s (no handler)", productId.c_str(), orderId.c_str());
}

void JniEntryPoints::setUserId(const std::string& userId) {
  if (UserIdHandler handler = current(g_userId)) {
    handler(userId);
    return;
  }
  eng::log("setUserId %s (no handler)", userId.c_str());
}

void JniEntryPoints::reciveBackupSuccess(const std::string& result) {
  if (BackupHandler handler = current(g_backup)) {
    handler(result);
    return;
  }
  eng::log("reciveBackupSuccess %s (no handler)", result.c_str());
}

void JniEntryPoints::setReciveBuyItemHandler(BuyItemHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_buyItem = std::move(handler);
  ensureResetHook();
}

void JniEntryPoints::setSetUserIdHandler(UserIdHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_userId = std::move(handler);
  ensureResetHook();
}

void JniEntryPoints::setReciveBackupSuccessHandler(BackupHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_backup = std::move(handler);
  ensureResetHook();
}

// The functions the JVM binds to the host activity's native methods (in builds with a JDK's
// headers; the desktop game answers through the native host backend). The calling object or class
// is not used.
#ifdef TW_HAS_JNI
#include <jni.h>

#include "eng/host/jni/jni_text.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_tumbleward_AppActivity_reciveBuyItem(JNIEnv* env, jobject /*caller*/,
                                                                             jstring productId, jstring orderId) {
  JniEntryPoints::reciveBuyItem(eng::javaStringToUtf8(env, productId), eng::javaStringToUtf8(env, orderId));
}

JNIEXPORT void JNICALL Java_com_velmora_tumbleward_AppActivity_setUserId(JNIEnv* env, jobject /*caller*/,
                                                                         jstring userId) {
  JniEntryPoints::setUserId(eng::javaStringToUtf8(env, userId));
}

JNIEXPORT void JNICALL Java_com_velmora_tumbleward_AppActivity_reciveBackupSuccess(JNIEnv* env, jobject /*caller*/,
                                                                                   jstring result) {
  JniEntryPoints::reciveBackupSuccess(eng::javaStringToUtf8(env, result));
}

}  // extern "C"
#endif
