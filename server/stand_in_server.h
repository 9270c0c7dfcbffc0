// The stand-in game server: the game's API, the version file, backup upload and download, purchase
// reports and the picture service, over HTTP; every request it receives is recorded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "backup_store.h"
#include "request_log.h"
#include "server_settings.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gameserver {

class StandInServer {
 public:
  // Path of the game's API; a command is posted to this path, "/" and its name.
  static constexpr const char* kApiPath = "/Obel/index.php/request/api";
  static constexpr const char* kVersionPath = "/ZVR/get_version.php";
  static constexpr const char* kBackupUploadPath = "/ZVR/player_backup.php";
  static constexpr const char* kBackupDownloadPrefix = "/ZVR/UserBackupData/";
  static constexpr const char* kPurchasePath = "/ZVR/inapp_info.php";
  // Largest body taken, of any kind (form, multipart or raw).
  static constexpr std::size_t kPayloadLimit = 16 * 1024 * 1024;

  // Opens the record and the backup folder; throws std::runtime_error when either cannot be opened.
  explicit StandInServer(ServerSettings settings);
  // Stops listening and waits for the requests in progress.
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  // Binds the address and port of the settings and starts answering on a thread of its own; false
  // when the port cannot be bound.
  bool start();
  // Stops answering (from any thread); idempotent.
  void stop();
  // Blocks until the server has stopped.
  void wait();
  // The bound port (the chosen one when the settings ask for 0); 0 before start().
  int port() const { return port_; }
  // The errno of the last start() that could not bind (EADDRINUSE: the port is taken); 0 otherwise.
  int bindError() const { return bindError_; }
  // "http://<bind address>:<port>".
  std::string address() const;

  const RequestLog& log() const { return log_; }
  const BackupStore& backups() const { return backups_; }
  const ServerSettings& settings() const { return settings_; }

 private:
  void answer(const httplib::Request& req, httplib::Response& res);
  void answerApi(const httplib::Request& req, httplib::Response& res);
  void answerUpload(const httplib::Request& req, httplib::Response& res);
  void answerDownload(const httplib::Request& req, httplib::Response& res);
  void answerPurchase(const httplib::Request& req, httplib::Response& res);
  void record(const httplib::Request& req, httplib::Response& res);

  ServerSettings settings_;
  RequestLog log_;
  BackupStore backups_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
  int port_;
  // The listening socket, -1 before start().
  int socket_;
  int bindError_;
};

}  // namespace gameserver
