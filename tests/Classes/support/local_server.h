// The stand-in game server on a free loopback port, its record and backups in a "server/" folder
// under a test's writable folder, and the game's addresses pointed at a server.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Network/GameServerSettings.h"
#include "stand_in_server.h"

namespace tw {

// The game's server and picture addresses both lead to address (until the singletons' reset).
inline void pointGameAt(const std::string& address) {
  GameServerSettings::setServerAddress(address);
  GameServerSettings::setPictureAddress(address);
}

class LocalServer {
 public:
  // Starts the server under parent + "server/" (a test failure when it cannot).
  explicit LocalServer(const std::string& parent) {
    const std::string folder = parent + "server/";
    std::filesystem::create_directories(folder);
    gameserver::ServerSettings s;
    s.port = 0;
    s.databasePath = folder + "record.sqlite";
    s.backupFolder = folder + "backups";
    server_ = std::make_unique<gameserver::StandInServer>(s);
    EXPECT_TRUE(server_->start());
  }
  gameserver::StandInServer* operator->() const { return server_.get(); }
  // Stops the server now (the game's connections closed first, so that it does not wait out their
  // keep-alive).
  void stop() { server_.reset(); }

 private:
  std::unique_ptr<gameserver::StandInServer> server_;
};

}  // namespace tw
