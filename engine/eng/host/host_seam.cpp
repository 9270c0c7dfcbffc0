/*
 * Routes each host call to the backend in use. An installed backend wins; otherwise a native one
 * is made on demand. Both pointers are guarded by one mutex, which is held only while they are
 * read or swapped. Calls pass through invoke(), which checks the arguments against the parsed
 * signature before the backend sees them.
 */
#include "eng/host/host_seam.h"

#include <mutex>

#include "eng/host/native/native_host_backend.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {

std::mutex g_mutex;
std::shared_ptr<NativeHostBackend> g_native;
std::shared_ptr<HostBackend> g_installed;
// Both backends are made fresh for every test.
void ensureResetHook() {
  registerResetHookOnce(&g_mutex, [] { HostSeam::reset(); });
}

}  // namespace

std::shared_ptr<HostBackend> HostSeam::backend() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_installed) return g_installed;
  // Tested and created under the lock, so two threads cannot each make a registry.
  if (!g_native) {
    g_native = std::make_shared<NativeHostBackend>();
    ensureResetHook();
  }
  return g_native;
}

void HostSeam::setBackend(std::unique_ptr<HostBackend> backend) {
  // Declared outside the locked block so that the old backend is destroyed after the mutex is
  // released; a destructor that came back into the seam would otherwise deadlock.
  std::shared_ptr<HostBackend> old;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    old = std::move(g_installed);
    g_installed = std::move(backend);
  }
  ensureResetHook();
}

NativeHostBackend& HostSeam::native() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_native) {
    g_native = std::make_shared<NativeHostBackend>();
    ensureResetHook();
  }
  return *g_native;
}

void HostSeam::reset() {
  // These locals take both backends out under the lock and drop them after it, for the same reason
  // as in setBackend().
  std::shared_ptr<HostBackend> installed;
  std::shared_ptr<NativeHostBackend> native;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    installed = std::move(g_installed);
    native = std::move(g_native);
  }
}

bool HostSeam::hasStatic(const std::string& className, const std::string& name, const std::string& signature) {
  // The signature is not parsed here, so a method taking a long can be found although callStatic()
  // would refuse it.
  return backend()->find({className, name, signature, true});
}

bool HostSeam::hasMethod(const std::string& className, const std::string& name, const std::string& signature) {
  return backend()->find({className, name, signature, false});
}

HostResult HostSeam::callStatic(const std::string& className, const std::string& name, const std::string& signature,
                                const HostArgs& args) {
  return invoke({className, name, signature, true}, nullptr, args);
}

HostResult HostSeam::callMethod(const HostRef& self, const std::string& className, const std::string& name,
                                const std::string& signature, const HostArgs& args) {
  if (!self) {
    log("host: %s.%s called on no object", className.c_str(), name.c_str());
    return {HostStatus::BadCall, std::nullopt, nullptr};
  }
  return invoke({className, name, signature, false}, self.get(), args);
}

HostResult HostSeam::callOnActivity(const std::string& className, const std::string& name, const std::string& signature,
                                    const HostArgs& args) {
  HostResult activity = callStatic(className, "activityPointer", "()Ljava/lang/Object;");
  // A failure of the lookup keeps its own status, such as Threw; only a successful call that
  // returned null becomes NotFound.
  if (!activity.ok()) return {activity.status, std::nullopt, nullptr};
  if (!activity.object) return {HostStatus::NotFound, std::nullopt, nullptr};
  return callMethod(activity.object, className, name, signature, args);
}

HostResult HostSeam::invoke(const HostMethod& method, const HostObject* self, const HostArgs& args) {
  std::optional<HostSignature> signature = HostSignature::parse(method.signature);
  if (!signature || !signature->accepts(args)) {
    // A mismatch would hand the host arguments of the wrong type: refuse instead.
    log("host: arguments do not fit %s.%s %s", method.className.c_str(), method.name.c_str(), method.signature.c_str());
    return {HostStatus::BadCall, std::nullopt, nullptr};
  }
  // The temporary shared_ptr lives until the call returns, and the mutex is already free, so the
  // host may call back into the seam.
  return backend()->call(method, *signature, self, args);
}

}  // namespace eng
