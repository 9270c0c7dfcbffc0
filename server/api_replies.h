// What the stand-in server answers to each command of the game's API.
#pragma once

#include <json/value.h>

#include <string>

namespace gameserver {

class ApiReplies {
 public:
  // True for the commands of the game's API (the last segment of the command address).
  static bool isCommand(const std::string& command);
  // The "data" member of the reply to command; request is the posted JSON object (null when the
  // post carried none), versionText the game version the server announces.
  static Json::Value dataFor(const std::string& command, const Json::Value& request, const std::string& versionText);
  // The reply envelope {"status":status,"message":message,"data":data} as compact JSON text.
  static std::string envelope(int status, const std::string& message, const Json::Value& data);
};

}  // namespace gameserver
