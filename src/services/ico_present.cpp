/*
 * Starts one network probe, polls it once per update, and destroys the icon's object if no
 * response came. The handle is held only while the request runs, so Update does nothing after the
 * answer and OnDestroy cancels just an unfinished request. ShowRewad is independent of the probe
 * and only raises a global flag.
 */
#include "services/ico_present.h"

#include <charconv>
#include <cmath>

#include "platform/device.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
long TimeoutMs(const Settings& settings) {
  const std::string text = settings.Get("probeTimeoutSeconds", "10");
  double seconds = 10;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Trailing text is refused too, since from_chars stops at it and still reports success: "2.5"
  // gives 2500 ms, "5s" and "-3" give 10000, and "900" is capped to 600000.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds <= 0) seconds = 10;
  return static_cast<long>(std::min(seconds, 600.0) * 1000);
}
}  // namespace

void IcoPresent::Register(Registry& r) { r.Add<IcoPresent>("IcoPresent").Op("ShowRewad", &IcoPresent::ShowRewad); }

void IcoPresent::Start() {
  HttpProbe::Options options;
  options.address = engine().settings().Get("probeAddress");
  options.totalTimeoutMs = TimeoutMs(engine().settings());
  options.connectTimeoutMs = std::min(options.connectTimeoutMs, options.totalTimeoutMs);
  probe_ = engine().probes().Begin(options);
  engine().journal().Record("probe", {{"event", "request"}});
}

void IcoPresent::Update() {
  if (!probe_) return;
  const std::optional<ProbeAnswer> answer = engine().probes().Poll(*probe_);
  if (!answer) return;
  // Cleared before the Destroy below, so OnDestroy does not cancel a finished request.
  probe_.reset();
  if (!answer->response) {
    engine().journal().Record("probe", {{"event", "network error"}, {"error", answer->error}});
    engine().Destroy(&gameObject());
  } else {
    engine().journal().Record("probe", {{"event", "response"}, {"status", answer->status}});
  }
}

void IcoPresent::OnDestroy() {
  if (probe_) engine().probes().Cancel(*probe_);
  probe_.reset();
}

void IcoPresent::ShowRewad() { VariblesGlobal::ShowADrewad = true; }

}  // namespace cw
