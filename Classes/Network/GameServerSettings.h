// Where the game server and the picture service are: scheme, host and port, without a trailing
// separator. Read from TUMBLEWARD_SERVER_URL and TUMBLEWARD_PICTURE_URL (the picture service
// defaults to the game server, the game server to the stand-in's http://127.0.0.1:8765).
#pragma once

#include <string>

class GameServerSettings {
 public:
  // The game server's address, e.g. "http://127.0.0.1:8765".
  static std::string serverAddress();
  // The picture service's address.
  static std::string pictureAddress();
  // Replace the addresses for the rest of the run (tests); a trailing "/" is dropped.
  static void setServerAddress(const std::string& address);
  static void setPictureAddress(const std::string& address);
};
