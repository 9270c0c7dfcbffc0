/*
 * Tracks the latest application constructed; destroying an older one leaves the pointer to a newer
 * one alone.
 */
#include "eng/application.h"

namespace eng {

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
  if (instance_ == this) instance_ = nullptr;
}

Application* Application::instance() { return instance_; }

}  // namespace eng
