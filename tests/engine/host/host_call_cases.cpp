/*
 * A table of calls to host methods, with the runner that makes and checks them. A row names the
 * class, method, signature and arguments, then the status, text, object and recorded call it
 * expects. For each row the runner asks whether the method exists, makes the call, compares the
 * result and reads back what the host recorded. The rows cover static and instance calls, thrown
 * exceptions, failed lookups and calls refused before they reach the host.
 */
#include "engine/host/host_call_cases.h"

#include <gtest/gtest.h>

#include "eng/host/host_seam.h"

namespace tw {

namespace {

using eng::HostStatus;
using Texts = std::vector<std::string>;

// No such class exists on the host, so looking it up must end in NotFound rather than a pending
// exception.
constexpr const char* kMissingClass = "com/velmora/tumbleward/NoSuchActivity";
// Holds UTF-8 sequences of two, three and four bytes. The four-byte one needs a surrogate pair in
// a Java string, and JNI's modified UTF-8 writes it differently, so a plain byte copy would not
// survive the round trip.
const std::string kWide = "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC";  // é ✓ 😀 日本
// The explicit length keeps all three bytes; built from the literal alone, the string would end at
// the NUL and hold only "a".
const std::string kWithNul("a\0b", 3);

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<HostCallCase>& hostCallCases() {
  const char* c = kTestHostClass;
  static const std::vector<HostCallCase> cases = {
      // static methods, each argument kind
      {"static no arguments", false, c, "ping", "()V", {}, HostStatus::Ok, {}, false, "ping"},
      {"static int", false, c, "takeInt", "(I)V", {-42}, HostStatus::Ok, {}, false, "takeInt -42"},
      {"static boolean", false, c, "takeBool", "(Z)V", {true}, HostStatus::Ok, {}, false, "takeBool true"},
      {"static one string",
       false,
       c,
       "takeOne",
       "(Ljava/lang/String;)V",
       {std::string("item5")},
       HostStatus::Ok,
       {},
       false,
       "takeOne item5"},
      {"static two strings",
       false,
       c,
       "takeTwo",
       "(Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("a"), std::string(kWide)},
       HostStatus::Ok,
       {},
       false,
       "takeTwo a|" + kWide},
      {"static three strings",
       false,
       c,
       "takeThree",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("http://x/ZVR/player_backup.php"), std::string("/w/userbackup.dat"), std::string("")},
       HostStatus::Ok,
       {},
       false,
       "takeThree http://x/ZVR/player_backup.php|/w/userbackup.dat|"},
      {"static array of strings",
       false,
       c,
       "takeArray",
       "([Ljava/lang/Object;)V",
       {Texts{"one", kWide, ""}},
       HostStatus::Ok,
       {},
       false,
       "takeArray 3:one|" + kWide + "|"},
      {"static empty array",
       false,
       c,
       "takeArray",
       "([Ljava/lang/Object;)V",
       {Texts{}},
       HostStatus::Ok,
       {},
       false,
       "takeArray 0:"},
      {"static string result",
       false,
       c,
       "getOSversion",
       "()Ljava/lang/String;",
       {},
       HostStatus::Ok,
       "test-os",
       false,
       "getOSversion"},
      {"string round trip",
       false,
       c,
       "echo",
       "(Ljava/lang/String;)Ljava/lang/String;",
       {std::string(kWide)},
       HostStatus::Ok,
       kWide,
       false,
       "echo"},
      {"string with a NUL",
       false,
       c,
       "echo",
       "(Ljava/lang/String;)Ljava/lang/String;",
       {std::string(kWithNul)},
       HostStatus::Ok,
       kWithNul,
       false,
       "echo"},
      {"null string result",
       false,
       c,
       "nothing",
       "()Ljava/lang/String;",
       {},
       HostStatus::Ok,
       std::nullopt,
       false,
       "nothing"},
      {"static object result",
       false,
       c,
       "activityPointer",
       "()Ljava/lang/Object;",
       {},
       HostStatus::Ok,
       {},
       true,
       "activityPointer"},
      // instance methods on the activity
      {"instance no arguments", true, c, "showAd", "()V", {}, HostStatus::Ok, {}, false, "showAd"},
      {"instance int", true, c, "setScore", "(I)V", {1234567}, HostStatus::Ok, {}, false, "setScore 1234567"},
      {"instance boolean",
       true,
       c,
       "togglePushAlert",
       "(Z)V",
       {false},
       HostStatus::Ok,
       {},
       false,
       "togglePushAlert false"},
      {"instance one string",
       true,
       c,
       "Buy",
       "(Ljava/lang/String;)V",
       {std::string("heart_buy_0")},
       HostStatus::Ok,
       {},
       false,
       "Buy heart_buy_0"},
      {"instance two strings",
       true,
       c,
       "pushMessage",
       "(Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("title"), std::string("body")},
       HostStatus::Ok,
       {},
       false,
       "pushMessage title|body"},
      {"instance three strings",
       true,
       c,
       "onBackupData",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("u"), std::string("f"), std::string("id")},
       HostStatus::Ok,
       {},
       false,
       "onBackupData u|f|id"},
      {"instance array of strings",
       true,
       c,
       "onPost",
       "([Ljava/lang/Object;)V",
       {Texts{"x", "y"}},
       HostStatus::Ok,
       {},
       false,
       "onPost 2:x|y"},
      {"instance string result",
       true,
       c,
       "getGameVersion",
       "()Ljava/lang/String;",
       {},
       HostStatus::Ok,
       "9.8.7",
       false,
       "getGameVersion"},
      {"instance object result", true, c, "self", "()Ljava/lang/Object;", {}, HostStatus::Ok, {}, true, "self"},
      // throwing methods: the exception is cleared, nothing else changes
      {"static throws", false, c, "boom", "()V", {}, HostStatus::Threw, {}, false, "boom"},
      {"string method throws",
       false,
       c,
       "boomText",
       "()Ljava/lang/String;",
       {},
       HostStatus::Threw,
       std::nullopt,
       false,
       "boomText"},
      {"instance throws", true, c, "instanceBoom", "()V", {}, HostStatus::Threw, {}, false, "instanceBoom"},
      // missing classes and methods read as not found
      {"missing class", false, kMissingClass, "ping", "()V", {}, HostStatus::NotFound, {}, false, ""},
      {"missing static method", false, c, "noSuchMethod", "()V", {}, HostStatus::NotFound, {}, false, ""},
      {"missing instance method", true, c, "noSuchMethod", "()V", {}, HostStatus::NotFound, {}, false, ""},
      {"wrong signature", false, c, "ping", "(I)V", {7}, HostStatus::NotFound, {}, false, ""},
      {"instance method looked up as static", false, c, "showAd", "()V", {}, HostStatus::NotFound, {}, false, ""},
      {"static method looked up on the object", true, c, "ping", "()V", {}, HostStatus::NotFound, {}, false, ""},
      // calls the seam refuses before they reach the host
      {"arguments do not fit", false, c, "takeInt", "(I)V", {std::string("7")}, HostStatus::BadCall, {}, false, ""},
      {"too few arguments",
       false,
       c,
       "takeTwo",
       "(Ljava/lang/String;Ljava/lang/String;)V",
       {std::string("a")},
       HostStatus::BadCall,
       {},
       false,
       ""},
      {"kind the seam does not pass", false, c, "takeLong", "(J)V", {}, HostStatus::BadCall, {}, false, ""},
  };
  return cases;
}

// Runs the rows in table order against one host. A failed EXPECT lets the row go on, but a failed
// ASSERT returns from this function and skips the remaining rows. The optional afterEach is called
// once a row's checks are done, so a caller can add its own.
void runHostCallCases(const std::function<void(const HostCallCase&)>& afterEach) {
  using eng::HostSeam;
  for (const HostCallCase& k : hostCallCases()) {
    // Adds the row's name to any failure below, since all rows share the same lines.
    SCOPED_TRACE(k.name);
    eng::HostResult result;
    bool found = false;
    if (k.onActivity) {
      // Instance calls need the object itself. The result stays in scope until the call that uses
      // its object has returned.
      eng::HostResult activity = HostSeam::callStatic(kTestHostClass, "activityPointer", "()Ljava/lang/Object;");
      ASSERT_TRUE(activity.ok() && activity.object);
      // Reading the record also empties it. Without this, a row such as "missing instance method"
      // would find "activityPointer" where it expects nothing.
      HostSeam::callStatic(kTestHostClass, "lastCall", "()Ljava/lang/String;");  // forget activityPointer
      found = HostSeam::hasMethod(k.className, k.method, k.signature);
      result = HostSeam::callMethod(activity.object, k.className, k.method, k.signature, k.args);
    } else {
      found = HostSeam::hasStatic(k.className, k.method, k.signature);
      result = HostSeam::callStatic(k.className, k.method, k.signature, k.args);
    }
    EXPECT_EQ(eng::toString(result.status), eng::toString(k.status));
    // A refused call says nothing about the method: takeInt exists although a text argument is
    // refused. For the other statuses the lookup must agree with the call, and a method that
    // throws counts as found.
    if (k.status != HostStatus::BadCall) {
      EXPECT_EQ(found, k.status != HostStatus::NotFound);
    }
    // Both sides are optional, so a null string from the host is told apart from an empty one.
    EXPECT_EQ(result.text, k.text);
    EXPECT_EQ(result.object != nullptr, k.object);
    // For a row that throws, this also shows that the exception was cleared, since the host
    // answers another call. For a refused one, the empty record shows that the host never saw it.
    eng::HostResult last = HostSeam::callStatic(kTestHostClass, "lastCall", "()Ljava/lang/String;");
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.text.value_or(""), k.lastCall);
    // Calling an empty std::function would throw, so a caller may pass one to mean no extra check.
    if (afterEach) afterEach(k);
  }
}

}  // namespace tw
