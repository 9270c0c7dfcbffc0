// View listener of the mail box.
#pragma once

class ManagerMail;

class ManagerMailDelegate {
 public:
  virtual ~ManagerMailDelegate() = default;
  // The mail box changed.
  virtual void updateView(ManagerMail* /*manager*/) {}
};
