// Settings of the stand-in game server: command-line flags over environment over defaults.
#pragma once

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

  // Reads the environment, then the flags of args (without the program name). An unknown flag or a
  // bad number gives nothing and a message in error.
  static std::optional<ServerSettings> parse(const std::vector<std::string>& args, std::string& error);
  // One line per flag, for --help.
  static const char* usage();
};

}  // namespace gameserver
