/*
 * Registers a test class on the native backend whose methods mostly just write down a description
 * of their own call. The descriptions go into one state object shared by the registered closures,
 * and the static lastCall hands the latest one back and clears it. A caller therefore makes one
 * call, then reads lastCall to learn which method ran and with what arguments. Other methods
 * return fixed text, echo their argument, return the activity object or throw, to cover the
 * different results a host call can have.
 */
#include "engine/host/native_test_host.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "eng/host/native/native_host_backend.h"
#include "engine/host/host_call_cases.h"

namespace tw {

namespace {

using eng::HostArgs;
using eng::NativeHostObject;
using eng::NativeHostValue;
using Texts = std::vector<std::string>;

// Shared by the closures registered below. The mutex guards last; activity is set once here and
// only read afterwards, so it needs no lock.
struct TestHostState {
  std::mutex mutex;
  // The latest call's description, or empty when nothing was noted since lastCall was last read.
  std::string last;
  // Carries the test host's class name, which instance calls on that class require of their
  // object.
  std::shared_ptr<NativeHostObject> activity = std::make_shared<NativeHostObject>(kTestHostClass);

  void note(std::string call) {
    std::lock_guard<std::mutex> lock(mutex);
    last = std::move(call);
  }
};

// Throws when there is no argument i or when it isn't a string.
std::string text(const HostArgs& args, std::size_t i) { return std::get<std::string>(args.at(i)); }

// The count in front keeps an empty array ("0:") apart from an array with one empty string ("1:").
// The texts "a" and "b" give "2:a|b".
std::string joined(const Texts& texts) {
  std::string out = std::to_string(texts.size()) + ":";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "|" : "") + texts[i];
  return out;
}

}  // namespace

void registerNativeTestHost(eng::NativeHostBackend& backend) {
  // The closures each keep a copy of this pointer, so the state lives on after this function
  // returns, for as long as one of them is registered. Registering again starts with a new state.
  auto state = std::make_shared<TestHostState>();
  const char* c = kTestHostClass;
  // Records the call under its description and returns nothing.
  auto noting = [state](std::function<std::string(const HostArgs&)> describe) {
    // Both captures are copies, because the returned closure runs after noting and its parameter
    // are gone.
    return [state, describe](const NativeHostObject*, const HostArgs& args) {
      state->note(describe(args));
      return NativeHostValue{};
    };
  };
  // For methods whose description is just their name. The closure keeps the pointer and not the
  // text, so name has to be a string literal or something else that lives as long.
  auto named = [&](const char* name) { return noting([name](const HostArgs&) { return std::string(name); }); };

  backend.registerStatic(c, "activityPointer", "()Ljava/lang/Object;",
                         [state](const NativeHostObject*, const HostArgs&) {
                           // When this call only fetches the object for an instance call, that
                           // method's own note replaces this one, so lastCall then reports the
                           // instance method.
                           state->note("activityPointer");
                           return NativeHostValue{std::nullopt, state->activity};
                         });
  backend.registerStatic(c, "lastCall", "()Ljava/lang/String;", [state](const NativeHostObject*, const HostArgs&) {
    // Reads and clears under one lock, and doesn't note itself, as that would overwrite the
    // answer. After a ping the first lastCall gives "ping" and the second gives "".
    std::lock_guard<std::mutex> lock(state->mutex);
    return NativeHostValue{std::exchange(state->last, std::string()), nullptr};
  });
  backend.registerStatic(c, "ping", "()V", named("ping"));
  backend.registerStatic(c, "takeInt", "(I)V",
                         noting([](const HostArgs& a) { return "takeInt " + std::to_string(std::get<int>(a[0])); }));
  // Spelled out as words, since std::to_string would turn a bool into 1 or 0.
  backend.registerStatic(c, "takeBool", "(Z)V", noting([](const HostArgs& a) {
                           return std::string("takeBool ") + (std::get<bool>(a[0]) ? "true" : "false");
                         }));
  backend.registerStatic(c, "takeOne", "(Ljava/lang/String;)V",
                         noting([](const HostArgs& a) { return "takeOne " + text(a, 0); }));
  backend.registerStatic(c, "takeTwo", "(Ljava/lang/String;Ljava/lang/String;)V",
                         noting([](const HostArgs& a) { return "takeTwo " + text(a, 0) + "|" + text(a, 1); }));
  backend.registerStatic(
      c, "takeThree", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
      noting([](const HostArgs& a) { return "takeThree " + text(a, 0) + "|" + text(a, 1) + "|" + text(a, 2); }));
  // The signature says Object[], but the argument arrives as a vector of strings.
  backend.registerStatic(c, "takeArray", "([Ljava/lang/Object;)V",
                         noting([](const HostArgs& a) { return "takeArray " + joined(std::get<Texts>(a[0])); }));
  backend.registerStatic(c, "getOSversion", "()Ljava/lang/String;", [state](const NativeHostObject*, const HostArgs&) {
    state->note("getOSversion");
    return NativeHostValue{"test-os", nullptr};
  });
  backend.registerStatic(c, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                         [state](const NativeHostObject*, const HostArgs& a) {
                           state->note("echo");
                           return NativeHostValue{text(a, 0), nullptr};
                         });
  // Declared to return a string yet returns an empty NativeHostValue, unlike echo, which returns a
  // text even when that text is empty.
  backend.registerStatic(c, "nothing", "()Ljava/lang/String;", named("nothing"));
  // Noted before the throw, so that lastCall can show the method was really entered. The return
  // type is written out because a body that only throws would be deduced as void.
  backend.registerStatic(c, "boom", "()V", [state](const NativeHostObject*, const HostArgs&) -> NativeHostValue {
    state->note("boom");
    throw eng::NativeHostException("boom");
  });
  backend.registerStatic(c, "boomText", "()Ljava/lang/String;",
                         [state](const NativeHostObject*, const HostArgs&) -> NativeHostValue {
                           state->note("boomText");
                           throw eng::NativeHostException("boomText");
                         });
  // Registered although HostSignature::parse refuses "(J)V", so the method exists while its
  // signature can't be passed.
  backend.registerStatic(c, "takeLong", "(J)V", named("takeLong"));

  // From here on the methods need an object. Their closures ignore the receiver, so checking its
  // class is left to the backend.
  backend.registerMethod(c, "showAd", "()V", named("showAd"));
  backend.registerMethod(c, "setScore", "(I)V",
                         noting([](const HostArgs& a) { return "setScore " + std::to_string(std::get<int>(a[0])); }));
  backend.registerMethod(c, "togglePushAlert", "(Z)V", noting([](const HostArgs& a) {
                           return std::string("togglePushAlert ") + (std::get<bool>(a[0]) ? "true" : "false");
                         }));
  backend.registerMethod(c, "Buy", "(Ljava/lang/String;)V",
                         noting([](const HostArgs& a) { return "Buy " + text(a, 0); }));
  backend.registerMethod(c, "pushMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                         noting([](const HostArgs& a) { return "pushMessage " + text(a, 0) + "|" + text(a, 1); }));
  backend.registerMethod(
      c, "onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
      noting([](const HostArgs& a) { return "onBackupData " + text(a, 0) + "|" + text(a, 1) + "|" + text(a, 2); }));
  backend.registerMethod(c, "onPost", "([Ljava/lang/Object;)V",
                         noting([](const HostArgs& a) { return "onPost " + joined(std::get<Texts>(a[0])); }));
  backend.registerMethod(c, "getGameVersion", "()Ljava/lang/String;",
                         [state](const NativeHostObject*, const HostArgs&) {
                           state->note("getGameVersion");
                           return NativeHostValue{"9.8.7", nullptr};
                         });
  backend.registerMethod(c, "self", "()Ljava/lang/Object;", [state](const NativeHostObject*, const HostArgs&) {
    state->note("self");
    // The receiver comes in as a plain pointer, which can't be turned into an owning one, so the
    // shared activity is returned instead.
    return NativeHostValue{std::nullopt, state->activity};
  });
  backend.registerMethod(c, "instanceBoom", "()V",
                         [state](const NativeHostObject*, const HostArgs&) -> NativeHostValue {
                           state->note("instanceBoom");
                           throw eng::NativeHostException("instanceBoom");
                         });
}

}  // namespace tw
