// A stand-in server on a free loopback port with its record and backups in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "stand_in_server.h"

namespace tw {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    folder = std::filesystem::temp_directory_path() /
             ("tw-server-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    restartWith([](gameserver::ServerSettings&) {});
  }
  // Stops the server and starts it again on a free port, with the test's settings changed.
  void restartWith(const std::function<void(gameserver::ServerSettings&)>& change) {
    server.reset();
    gameserver::ServerSettings s;
    s.port = 0;
    s.databasePath = (folder / "record.sqlite").string();
    s.backupFolder = (folder / "backups").string();
    s.versionText = "2.4.1";
    change(s);
    server = std::make_unique<gameserver::StandInServer>(s);
    ASSERT_TRUE(server->start());
  }
  void TearDown() override {
    server.reset();
    std::filesystem::remove_all(folder);
  }
  // A client of the server on loopback.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", server->port());
    c.set_read_timeout(10, 0);
    return c;
  }

  std::filesystem::path folder;
  std::unique_ptr<gameserver::StandInServer> server;
};

}  // namespace tw
