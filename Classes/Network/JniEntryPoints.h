// The three answers the host sends the game. Each has an exported JNI function (JniEntryPoints.cpp)
// that the JVM calls and that only converts its Java strings, and a plain function that does the
// work; the native stand-in host calls the plain function directly. The work itself is a handler
// the host bridge installs; until then each answer is logged.
#pragma once

#include <functional>
#include <string>

class JniEntryPoints {
 public:
  using BuyItemHandler = std::function<void(const std::string& productId, const std::string& orderId)>;
  using UserIdHandler = std::function<void(const std::string& userId)>;
  using BackupHandler = std::function<void(const std::string& result)>;

  // A store purchase went through: product id and the store's order id. Any thread.
  static void reciveBuyItem(const std::string& productId, const std::string& orderId);
  // The social log-in answered with the user's id. Any thread.
  static void setUserId(const std::string& userId);
  // The backup upload ended; "0" means success. Any thread.
  static void reciveBackupSuccess(const std::string& result);

  // Install the work of each answer (an empty function restores the logging default). Each
  // handler runs on the thread that called the entry point.
  static void setReciveBuyItemHandler(BuyItemHandler handler);
  static void setSetUserIdHandler(UserIdHandler handler);
  static void setReciveBackupSuccessHandler(BackupHandler handler);
};
