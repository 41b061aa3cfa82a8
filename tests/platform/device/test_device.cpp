/*
 * Checks how the device picks a language name from a locale string or the environment, and which
 * addresses it agrees to open. The environment test changes variables of the whole process, so
 * their order of setting matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/journal.h"
#include "platform/device/device.h"

namespace cw {
namespace {

// The part before the underscore decides; "C", "POSIX" and an empty locale mean English, and an
// unlisted code gives "Unknown".
TEST(Device, LanguageFromTheLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"ru_RU.UTF-8", "Russian"}, {"fr_FR", "French"}, {"de", "German"}, {"ja_JP.eucJP", "Japanese"},
      {"tr_TR.UTF-8@x", "Turkish"}, {"C", "English"}, {"POSIX", "English"}, {"xx_YY", "Unknown"}, {"", "English"}};
  for (auto [locale, name] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;
}

TEST(Device, EnvironmentOrderIsLcAllThenMessagesThenLang) {
  ::setenv("LANG", "es_ES.UTF-8", 1);
  ::setenv("LC_MESSAGES", "", 1);
  ::unsetenv("LC_ALL");
  // LC_MESSAGES is set but empty, which counts as unset, so LANG answers.
  EXPECT_EQ(Device::LanguageFromEnvironment(), "Spanish");
  ::setenv("LC_MESSAGES", "tr_TR", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), "Turkish");
  ::setenv("LC_ALL", "ja_JP", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), "Japanese");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "C.UTF-8", 1);
}

TEST(Device, OpensOnlyTheAddressesTheGameUses) {
  Journal journal;
  Device device(journal);
  std::vector<std::string> opened;
  // The replaced opener records addresses instead of launching them.
  device.SetOpener([&](const std::string& a) { opened.push_back(a); });
  EXPECT_TRUE(device.OpenURL("market://details?id=com.creakwood.game"));
  EXPECT_TRUE(device.OpenURL("https://creakwood.example/privacy"));
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(device.OpenURL("https://x.example/a b; rm -rf ~"));
  EXPECT_FALSE(device.OpenURL("javascript:alert(1)"));
  // Refused addresses reach neither the opener nor the journal.
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(journal.OfKind("url").size(), 2u);
}

}  // namespace
}  // namespace cw
