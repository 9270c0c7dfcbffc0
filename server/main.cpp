// tumbleward-server: the stand-in game server, until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "stand_in_server.h"

// Runs the server from reading the settings to the stop message. It exits with 0 after help or a
// normal stop, 2 for bad settings, and 1 when listening fails or an exception is caught.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(gameserver::ServerSettings::usage(), stdout);
    return 0;
  }
  std::string error;
  std::optional<gameserver::ServerSettings> settings = gameserver::ServerSettings::parse(args, error);
  if (!settings) {
    std::fprintf(stderr, "tumbleward-server: %s\n%s", error.c_str(), gameserver::ServerSettings::usage());
    return 2;
  }

  // The signals are taken by one waiting thread, so the answering threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit the mask, so this comes before the server is built. A signal that arrives
  // before the waiter exists stays pending until sigwait() picks it up.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    gameserver::StandInServer server(*settings);
    // The record may hold earlier runs' requests: the stop message counts this run's.
    const long long recordedBefore = static_cast<long long>(server.log().requestCount());
    if (!server.start()) {
      if (server.bindError() == EADDRINUSE)
        std::fprintf(stderr,
                     "tumbleward-server: port %d on %s is already taken (another tumbleward-server?); "
                     "choose another with --port or TUMBLEWARD_SERVER_PORT\n",
                     settings->port, settings->bindAddress.c_str());
      else
        std::fprintf(stderr, "tumbleward-server: cannot listen on %s:%d (%s)\n", settings->bindAddress.c_str(),
                     settings->port, std::strerror(server.bindError()));
      return 1;
    }
    std::printf("tumbleward-server: listening on %s\n", server.address().c_str());
    // Into a pipe or file, stdout is written in blocks, so without the flush a script waiting for
    // the address would see nothing yet.
    std::fflush(stdout);
    // This thread turns the signal into stop() while the main thread sits in wait(). It refers to
    // server, so it is joined before server goes out of scope.
    std::thread waiter([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    server.wait();
    waiter.join();
    const long long recorded = static_cast<long long>(server.log().requestCount()) - recordedBefore;
    std::printf("tumbleward-server: stopped after %lld request%s in this run\n", recorded, recorded == 1 ? "" : "s");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumbleward-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
