// Listener of the game-server client: told when a request it sent has been handled.
#pragma once

class ManagerGameServer;

class ManagerGameServerDelegate {
 public:
  virtual ~ManagerGameServerDelegate() {}
  // Request id has been handled; ok is false only for a backup download that brought nothing.
  virtual void reciveGameServer(ManagerGameServer* server, int id, bool ok) {}
};
