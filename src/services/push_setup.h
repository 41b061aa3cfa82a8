#pragma once
// The push-notification start-up: registers with the push SDK when its scene starts and asks the
// player for permission. Nothing is done with notifications or with the answer. `PushSetup` passes
// the application's identifier (setting pushApplicationIdentifier); `analyse` passes a placeholder
// in its place (setting analysePushApplicationIdentifier).

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/push.h"

namespace cw {

class PushStartup : public Component {
 public:
  void Start() override;
  void Update() override;  // the SDK's answers arrive here, on the game thread

  static void HandleNotificationOpened(const PushOpenedResult& result);
  void HandlePushPromptResponse(bool accepted);

 protected:
  explicit PushStartup(const char* identifierSetting) : identifierSetting_(identifierSetting) {}

 private:
  const char* identifierSetting_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the prompt's answer is tied to it
};

class PushSetup : public PushStartup {
 public:
  PushSetup() : PushStartup("pushApplicationIdentifier") {}
  static void Register(Registry& r);
};

class analyse : public PushStartup {
 public:
  analyse() : PushStartup("analysePushApplicationIdentifier") {}
  static void Register(Registry& r);
};

}  // namespace cw
