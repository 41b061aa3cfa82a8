#pragma once
// The present icon that offers the rewarded advert. At its start it probes the network; a device
// that is offline has its icon removed, any answer of a server leaves it in place.
//
// Settings: probeAddress (the page to GET), probeTimeoutSeconds (default 10).

#include <optional>

#include "platform/engine.h"
#include "platform/net.h"

namespace cw {

class IcoPresent : public Component {
 public:
  static void Register(Registry& r);

  void Start() override;
  void Update() override;  // polls the probe, never waiting for it
  void OnDestroy() override;
  void ShowRewad();

 private:
  std::optional<int> probe_;  // the request, while it runs
};

}  // namespace cw
