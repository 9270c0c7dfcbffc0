// tumbleward-server: the stand-in game server, until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "stand_in_server.h"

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
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    gameserver::StandInServer server(*settings);
    if (!server.start()) {
      std::fprintf(stderr, "tumbleward-server: cannot listen on %s:%d\n", settings->bindAddress.c_str(),
                   settings->port);
      return 1;
    }
    std::printf("tumbleward-server: listening on %s\n", server.address().c_str());
    std::fflush(stdout);
    std::thread waiter([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    server.wait();
    waiter.join();
    std::printf("tumbleward-server: stopped after %lld requests\n",
                static_cast<long long>(server.log().requestCount()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumbleward-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
