// Settings of the stand-in game server: command-line flags over environment over defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

struct ServerSettings {
  // Address to listen on (--bind, TUMBLEWARD_SERVER_BIND); loopback unless asked otherwise.
  std::string bindAddress = "127.0.0.1";
  // Port (--port, TUMBLEWARD_SERVER_PORT); 0 takes any free port.
  int port = 8765;
  // SQLite file of the request record (--database, TUMBLEWARD_SERVER_DATABASE).
  std::string databasePath = "tumbleward-server.sqlite";
  // Body of the version file (--version-text, TUMBLEWARD_GAME_VERSION, the stand-in host's own).
  std::string versionText = "1.0.0";
  // Folder of the uploaded backups (--backup-dir, TUMBLEWARD_SERVER_BACKUPS).
  std::string backupFolder = "tumbleward-server-backups";
  // Threads answering requests (--threads); each open connection holds one while it lasts.
  int threads = 64;
  // Longest time one whole request may take to arrive, headers and body, from the connection's
  // start or the first byte of a later request (--request-deadline, in seconds; default 20).
  int requestDeadlineMs = 20000;
  // Longest idle time of a kept connection between two requests (--keep-alive, in seconds;
  // default 5).
  int keepAliveIdleMs = 5000;
  // Size at which the record drops its oldest requests (--record-limit, in MiB; default 256).
  std::int64_t recordLimitBytes = std::int64_t{256} << 20;

  // Reads the environment, then the flags of args (without the program name). An unknown flag or a
  // bad number gives nothing and a message in error.
  static std::optional<ServerSettings> parse(const std::vector<std::string>& args, std::string& error);
  // One line per flag, for --help.
  static const char* usage();
};

}  // namespace gameserver
