// The stand-in game server on a free loopback port, its record and backups under a given folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "stand_in_server.h"

namespace tw {

class LocalServer {
 public:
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

 private:
  std::unique_ptr<gameserver::StandInServer> server_;
};

}  // namespace tw
