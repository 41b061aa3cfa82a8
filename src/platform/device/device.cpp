/*
 * Works out the system language from the locale variables, screens and opens addresses, and passes
 * a quit on. The language is read once, at construction, and stays until SetSystemLanguage
 * replaces it. Opening and quitting leave a journal entry first and then call a handler if one is
 * set, so the request is on record even with no handler.
 */
#include "platform/device/device.h"

#include <cstdlib>
#include <map>

#include "platform/core/journal.h"

namespace cw {

std::string Device::LanguageFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> kNames = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
      {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
      {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
      {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  // "ru_RU.UTF-8@euro" -> "ru"
  std::string code;
  for (char c : locale) {
    // The region is dropped, so pt_BR and pt-PT both become pt, and Portuguese.
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // The C and POSIX locales name no language and count as English; a code outside the table gives
  // Unknown instead.
  if (code.empty() || code == "c" || code == "posix") return "English";
  auto it = kNames.find(code);
  return it == kNames.end() ? "Unknown" : it->second;
}

std::string Device::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // The first non-empty variable decides, even if its language turns out Unknown; an empty
    // LC_ALL falls through to LC_MESSAGES.
    if (value && *value) return LanguageFromLocale(value);
  }
  return "English";
}

Device::Device(Journal& journal) : journal_(journal), systemLanguage_(LanguageFromEnvironment()) {}

bool Device::IsAllowedAddress(const std::string& address) {
  for (const char* scheme : {"market://", "https://", "http://"})
    if (address.rfind(scheme, 0) == 0) {
      // No control characters or spaces: an address, not a command line.
      for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
      return address.size() > std::string(scheme).size();
    }
  return false;
}

bool Device::OpenURL(const std::string& address) {
  if (!IsAllowedAddress(address)) {
    journal_.Record("log", {{"text", "refused to open address: " + address}});
    return false;
  }
  journal_.Record("url", {{"address", address}});
  // True means the address was accepted, not that it was opened: with no opener set, nothing more
  // happens.
  if (opener_) opener_(address);
  return true;
}

void Device::Quit(int code) {
  journal_.Record("quit", {{"code", code}});
  if (onQuit) onQuit(code);
}

}  // namespace cw
