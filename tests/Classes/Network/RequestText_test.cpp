/*
 * Runs a table of inputs through the three RequestText escapers, then checks how
 * GameServerSettings picks the server and picture addresses. Each row gives one input and the
 * exact result for JSON, a form value and an address part, so it shows where the three rules
 * differ. The address test changes process-wide environment variables and a kept override, so its
 * steps depend on their order.
 */
#include "Network/RequestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Network/GameServerSettings.h"
#include "eng/reset_hooks.h"

namespace {

struct EscapeCase {
  std::string in;
  std::string json;
  std::string form;
  std::string address;
};

TEST(RequestTextTest, EscapesEachKindOfValue) {
  // The input a&b=c+d%e separates the rules: JSON leaves it alone, a form value keeps the =, and
  // an address part encodes that too. Dots are encoded in an address only when they are the whole
  // part.
  const std::vector<EscapeCase> cases = {
      {"77", "77", "77", "77"},
      {"heart_buy_1", "heart_buy_1", "heart_buy_1", "heart_buy_1"},
      {"1.99", "1.99", "1.99", "1.99"},
      {"a\"b", "a\\\"b", "a\"b", "a%22b"},
      {"a\\b", "a\\\\b", "a\\b", "a%5Cb"},
      {"../x", "../x", "../x", "..%2Fx"},
      {"..", "..", "..", "%2E%2E"},
      {".", ".", ".", "%2E"},
      {"a&b=c+d%e", "a&b=c+d%e", "a%26b=c%2Bd%25e", "a%26b%3Dc%2Bd%25e"},
      {"x y?#", "x y?#", "x y?#", "x%20y%3F%23"},
      {"~-_.", "~-_.", "~-_.", "~-_."},
      {std::string("\n\t\x01\x1f", 4), "\\n\\t\\u0001\\u001F", std::string("\n\t\x01\x1f", 4), "%0A%09%01%1F"},
      {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "%C3%A9"},
      {"", "", "", ""},
  };
  for (const EscapeCase& k : cases) {
    EXPECT_EQ(RequestText::jsonEscaped(k.in), k.json) << k.in;
    EXPECT_EQ(RequestText::formValue(k.in), k.form) << k.in;
    EXPECT_EQ(RequestText::addressPart(k.in), k.address) << k.in;
  }
}

TEST(GameServerSettingsTest, EnvironmentThenSetAddresses) {
  ::setenv("TUMBLEWARD_SERVER_URL", "http://game.example:81/", 1);
  ::unsetenv("TUMBLEWARD_PICTURE_URL");
  EXPECT_EQ(GameServerSettings::serverAddress(), "http://game.example:81");
  // With no picture variable set, the picture address follows the server address, trailing slash
  // removed.
  EXPECT_EQ(GameServerSettings::pictureAddress(), "http://game.example:81");
  ::setenv("TUMBLEWARD_PICTURE_URL", "http://pictures.example", 1);
  EXPECT_EQ(GameServerSettings::pictureAddress(), "http://pictures.example");
  // A set address beats the environment, but only for the server.
  GameServerSettings::setServerAddress("http://127.0.0.1:5/");
  EXPECT_EQ(GameServerSettings::serverAddress(), "http://127.0.0.1:5");
  EXPECT_EQ(GameServerSettings::pictureAddress(), "http://pictures.example");
  // A new run reads the environment again.
  eng::resetAllSingletons();
  EXPECT_EQ(GameServerSettings::serverAddress(), "http://game.example:81");
  ::unsetenv("TUMBLEWARD_SERVER_URL");
  ::unsetenv("TUMBLEWARD_PICTURE_URL");
  // No reset comes before this read, so an address taken from the environment must not be kept
  // between calls.
  EXPECT_EQ(GameServerSettings::serverAddress(), "http://127.0.0.1:8765");
  EXPECT_EQ(GameServerSettings::pictureAddress(), "http://127.0.0.1:8765");
}

}  // namespace
