/*
 * Answers host calls from a map of handlers, so callers of the seam can run without a JVM. call()
 * copies the handler out and appends a record under the lock, runs the handler unlocked, then
 * writes the final status back into that record. One mutex guards both the map and the record
 * list.
 */
#include "eng/host/native/native_host_backend.h"

#include "eng/log.h"

namespace eng {

NativeHostBackend::NativeHostBackend() = default;

// The static flag is part of the key, so a static and an instance method with equal name and
// signature keep separate handlers.
NativeHostBackend::Key NativeHostBackend::keyOf(const HostMethod& method) {
  return {method.className, method.name, method.signature, method.isStatic};
}

void NativeHostBackend::registerStatic(const std::string& className, const std::string& name,
                                       const std::string& signature, NativeHostHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[keyOf({className, name, signature, true})] = std::move(handler);
}

void NativeHostBackend::registerMethod(const std::string& className, const std::string& name,
                                       const std::string& signature, NativeHostHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[keyOf({className, name, signature, false})] = std::move(handler);
}

void NativeHostBackend::unregister(const HostMethod& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.erase(keyOf(method));
}

void NativeHostBackend::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.clear();
}

std::vector<HostCallRecord> NativeHostBackend::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void NativeHostBackend::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

bool NativeHostBackend::find(const HostMethod& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlers_.count(keyOf(method)) > 0;
}

HostResult NativeHostBackend::call(const HostMethod& method, const HostSignature& signature, const HostObject* self,
                                   const HostArgs& args) {
  NativeHostHandler handler;
  std::size_t record = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handlers_.find(keyOf(method));
    // Copied rather than referenced, because the handler may be replaced or unregistered while it
    // runs.
    if (found != handlers_.end()) handler = found->second;
    record = calls_.size();
    // Appended before the handler runs, so calls nested inside it are listed after this one; until
    // finish() the status reads NotFound.
    calls_.push_back({method, args, HostStatus::NotFound});
  }
  auto finish = [&](HostResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock was released in between, so clearCalls() may have shortened the list.
    if (record < calls_.size()) calls_[record].status = result.status;
    return result;
  };
  if (!handler) return finish({HostStatus::NotFound, std::nullopt, nullptr});
  const auto* object = dynamic_cast<const NativeHostObject*>(self);
  // Class paths must match exactly; a null self or an object of another backend fails the cast and
  // ends here too.
  if (!method.isStatic && (!object || object->className() != method.className)) {
    log("host: %s.%s called on an object of another class", method.className.c_str(), method.name.c_str());
    return finish({HostStatus::BadCall, std::nullopt, nullptr});
  }
  NativeHostValue value;
  try {
    // The handler runs unlocked: it may call back into the seam or register handlers.
    value = handler(method.isStatic ? nullptr : object, args);
  } catch (const std::exception& e) {
    log("host: %s.%s threw: %s", method.className.c_str(), method.name.c_str(), e.what());
    return finish({HostStatus::Threw, std::nullopt, nullptr});
  }
  HostResult result{HostStatus::Ok, std::nullopt, nullptr};
  // Only the part the signature declares is passed on; for other result kinds the handler's value
  // is dropped and the status is still Ok.
  if (signature.result() == HostResultKind::String) result.text = std::move(value.text);
  if (signature.result() == HostResultKind::Object) result.object = std::move(value.object);
  return finish(std::move(result));
}

}  // namespace eng
