#pragma once
// The advertising-and-services subsystem's component types and its process-wide state (the SDK
// stand-ins are one per process, as the real ones are).

namespace cw {

class Registry;

void RegisterServicesComponents(Registry& r);
void ResetServicesClassFields();

}  // namespace cw
