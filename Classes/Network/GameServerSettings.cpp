/*
 * Picks the addresses of the game server and the picture service. An address set during the run
 * wins over the environment variable, which wins over the default; what the environment gives is
 * not cached, so each call looks again. One mutex guards both set addresses, and the reset hook
 * that the setters register clears them.
 */
#include "Network/GameServerSettings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "eng/reset_hooks.h"

namespace {

constexpr const char* kDefaultAddress = "http://127.0.0.1:8765";

std::mutex g_mutex;
std::optional<std::string> g_server;
std::optional<std::string> g_picture;

std::string withoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

std::string fromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable set to the empty text counts as unset.
  return value && *value ? withoutTrailingSlash(value) : fallback;
}

// Set addresses last for the run; a reset of the game's singletons goes back to the environment.
// Called under g_mutex.
void registerReset() {
  eng::registerResetHookOnce(&g_server, [] {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_server.reset();
    g_picture.reset();
  });
}

}  // namespace

std::string GameServerSettings::serverAddress() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_server ? *g_server : fromEnvironment("TUMBLEWARD_SERVER_URL", kDefaultAddress);
}

std::string GameServerSettings::pictureAddress() {
  // Fetched before locking: serverAddress takes the same non-recursive mutex and would deadlock
  // inside it.
  std::string server = serverAddress();
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_picture ? *g_picture : fromEnvironment("TUMBLEWARD_PICTURE_URL", server);
}

void GameServerSettings::setServerAddress(const std::string& address) {
  std::lock_guard<std::mutex> lock(g_mutex);
  registerReset();
  g_server = withoutTrailingSlash(address);
}

void GameServerSettings::setPictureAddress(const std::string& address) {
  std::lock_guard<std::mutex> lock(g_mutex);
  registerReset();
  g_picture = withoutTrailingSlash(address);
}
