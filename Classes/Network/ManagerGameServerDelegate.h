// Listener of the game-server client: told when a request has been handled.
#pragma once

class ManagerGameServer;

class ManagerGameServerDelegate {
 public:
  virtual ~ManagerGameServerDelegate() = default;
  // Request `id` has been handled (ok true when sent); does nothing by default.
  virtual void reciveGameServer(ManagerGameServer* server, int id, bool ok) {}
};
