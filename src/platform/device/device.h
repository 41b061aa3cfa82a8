#pragma once
// The phone as the game sees it: the system language's English name, the application identifier,
// opening an address, quitting, target frame rate and vertical sync.

#include <functional>
#include <string>

namespace cw {

class Journal;

class Device {
 public:
  explicit Device(Journal& journal);

  // "Russian" for ru_RU.UTF-8, "French" for fr_FR; from LC_ALL, LC_MESSAGES, LANG in that order.
  static std::string LanguageFromEnvironment();
  static std::string LanguageFromLocale(const std::string& locale);

  const std::string& systemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
  const std::string& applicationIdentifier() const { return applicationIdentifier_; }
  void SetApplicationIdentifier(std::string id) { applicationIdentifier_ = std::move(id); }

  // Only the schemes the game uses; anything else is refused (false). Journaled as "url".
  // With an opener set (the desktop window) the address is handed to it, never to a shell.
  bool OpenURL(const std::string& address);
  void SetOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
  static bool IsAllowedAddress(const std::string& address);

  void Quit(int code = 0);
  std::function<void(int)> onQuit;

  int targetFrameRate = -1;
  int vSyncCount = 1;

 private:
  Journal& journal_;
  std::string systemLanguage_;
  std::string applicationIdentifier_ = "com.creakwood.game";
  std::function<void(const std::string&)> opener_;
};

}  // namespace cw
