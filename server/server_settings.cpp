/*
 * Builds one checked ServerSettings from defaults, environment variables and command-line flags.
 * Each layer overwrites the one before: the struct's defaults, then non-empty variables, then
 * flags in the order given. Numbers stay text until all layers are in, so only the winning value
 * is checked, and a bad variable does no harm when a flag replaces it. On failure parse() returns
 * nothing and leaves a message in error.
 */
#include "server_settings.h"

#include <charconv>
#include <cstdlib>

namespace gameserver {

namespace {

// The whole text must be one decimal number from low to high: "80x" fails the end check, while an
// empty text, a leading space or an overflow fails in from_chars. out is written only on success.
bool toInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// An empty variable counts as unset, so it cannot blank a default. A flag can, because parse()
// stores its value as given.
void fromEnvironment(const char* name, std::string& out) {
  const char* value = std::getenv(name);
  if (value && *value) out = value;
}

}  // namespace

const char* ServerSettings::usage() {
  return "usage: tumbleward-server [flags]\n"
         "  --bind ADDRESS       listen address (TUMBLEWARD_SERVER_BIND, default 127.0.0.1)\n"
         "  --port N             port, 0 for any free one (TUMBLEWARD_SERVER_PORT, default 8765)\n"
         "  --database FILE      SQLite record of requests (TUMBLEWARD_SERVER_DATABASE,\n"
         "                       default tumbleward-server.sqlite)\n"
         "  --version-text TEXT  body of the version file (TUMBLEWARD_GAME_VERSION, default 1.0.0)\n"
         "  --backup-dir DIR     uploaded backups (TUMBLEWARD_SERVER_BACKUPS,\n"
         "                       default tumbleward-server-backups)\n"
         "  --threads N          request threads (default 64)\n"
         "  --request-deadline S longest time for one whole request to arrive (default 20)\n"
         "  --keep-alive S       longest idle time between requests on a connection (default 5)\n"
         "  --record-limit MIB   size at which the record drops its oldest requests (default 256)\n";
}

std::optional<ServerSettings> ServerSettings::parse(const std::vector<std::string>& args, std::string& error) {
  ServerSettings s;
  // Defaults become text in the units of their flags, so they pass through the same checks as user
  // input: 20000 ms becomes "20" here and 20000 again below.
  std::string port = std::to_string(s.port);
  std::string threads = std::to_string(s.threads);
  std::string deadline = std::to_string(s.requestDeadlineMs / 1000);
  std::string keepAlive = std::to_string(s.keepAliveIdleMs / 1000);
  std::string recordLimit = std::to_string(s.recordLimitBytes >> 20);
  fromEnvironment("TUMBLEWARD_SERVER_BIND", s.bindAddress);
  fromEnvironment("TUMBLEWARD_SERVER_PORT", port);
  fromEnvironment("TUMBLEWARD_SERVER_DATABASE", s.databasePath);
  fromEnvironment("TUMBLEWARD_GAME_VERSION", s.versionText);
  fromEnvironment("TUMBLEWARD_SERVER_BACKUPS", s.backupFolder);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Points at a field of s or at one of the texts above, so one assignment serves every flag. A
    // repeated flag overwrites the earlier value.
    std::string* target = flag == "--bind"               ? &s.bindAddress
                          : flag == "--port"             ? &port
                          : flag == "--database"         ? &s.databasePath
                          : flag == "--version-text"     ? &s.versionText
                          : flag == "--backup-dir"       ? &s.backupFolder
                          : flag == "--threads"          ? &threads
                          : flag == "--request-deadline" ? &deadline
                          : flag == "--keep-alive"       ? &keepAlive
                          : flag == "--record-limit"     ? &recordLimit
                                                         : nullptr;
    if (!target) {
      error = "unknown flag " + flag;
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like: "--port --threads" sets the
    // port text to "--threads", which toInt() refuses later.
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    *target = args[++i];
  }
  if (!toInt(port, 0, 65535, s.port)) {
    error = "bad port " + port;
    return std::nullopt;
  }
  if (!toInt(threads, 1, 1024, s.threads)) {
    error = "bad thread count " + threads;
    return std::nullopt;
  }
  int seconds = 0;
  if (!toInt(deadline, 1, 3600, seconds)) {
    error = "bad request deadline " + deadline;
    return std::nullopt;
  }
  // The cap of 3600 seconds keeps the product at 3,600,000 or less, well inside an int.
  s.requestDeadlineMs = seconds * 1000;
  if (!toInt(keepAlive, 1, 3600, seconds)) {
    error = "bad keep-alive time " + keepAlive;
    return std::nullopt;
  }
  s.keepAliveIdleMs = seconds * 1000;
  int mebibytes = 0;
  if (!toInt(recordLimit, 1, 1 << 20, mebibytes)) {
    error = "bad record limit " + recordLimit;
    return std::nullopt;
  }
  // Widened before the shift: the largest limit, 1 << 20 MiB, is 2^40 bytes, which a 32-bit int
  // cannot hold.
  s.recordLimitBytes = std::int64_t{mebibytes} << 20;
  return s;
}

}  // namespace gameserver
