/*
 * Passes an agent's requests on to the navigation world, which does the path planning and the
 * steering. An agent joins the world when enabled and leaves it when disabled or destroyed; in
 * between, world_ points to it, and outside that time requests are refused and queries give zero
 * or false. The path flags are shared with the world, which is a friend of the class.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/journal.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/navigation/navigation_world.h"

namespace cw {

// Covers an agent destroyed while still registered, which would leave the world holding a dangling
// pointer.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() { services().world<NavigationWorld>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->RemoveAgent(*this);
}

namespace {
// Detour is never handed a NaN; the refusal is logged so a bad caller shows up.
bool FiniteOrLogged(const NavMeshAgent& agent, const char* what, Vec3 p) {
  if ((std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return true;
  agent.services().Log(std::string("NavMeshAgent on '") + agent.gameObject().name() + "': " + what +
                     " refused a non-finite point");
  return false;
}
}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
  // The point is tested first, so a bad one is logged even when the agent has no world.
  return FiniteOrLogged(*this, "SetDestination", target) && world_ && world_->RequestDestination(*this, target);
}

void NavMeshAgent::SetStopped(bool stopped) {
  // Repeating the current state does nothing, so calling this each frame neither brakes again nor
  // plans the path anew.
  if (stopped == stopped_) return;
  if (stopped) {
    stopped_ = true;
    if (world_) world_->HaltAgent(*this);
  } else {
    stopped_ = false;
    // Plans afresh from where the agent now stands to the kept destination. After ResetPath there
    // is no path to resume, so the agent stays put.
    if (hasPath_ && world_) world_->RequestDestination(*this, destination_);
  }
}

// Leaves the stopped flag and the last destination as they are.
void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  arrived_ = false;
  if (world_) world_->HaltAgent(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
  return FiniteOrLogged(*this, "Warp", position) && world_ && world_->WarpAgent(*this, position);
}

// Zero also stands for an agent without a world or a path, so it does not by itself mean arrival;
// check hasPath as well.
float NavMeshAgent::remainingDistance() const { return world_ ? world_->RemainingDistance(*this) : 0.0f; }

Vec3 NavMeshAgent::velocity() const { return world_ ? world_->AgentVelocity(*this) : Vec3(0); }

bool NavMeshAgent::isOnNavMesh() const { return world_ && world_->AgentOnMesh(*this); }

// The bounds hold radius to 0 to 10 and height to 0 to 20 in the data. The State entries have a
// getter and no setter, so they show live values and are not settings; ResetPath can be called
// from a click binding.
void RegisterNavigationComponents(Registry& r) {
  r.Add<NavMeshAgent>("NavMeshAgent")
      .SteersObject()
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius, Bounds{0, kMaxAgentRadius})
      .Field("height", &NavMeshAgent::height, Bounds{0, kMaxAgentHeight})
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .State("destination", [](const NavMeshAgent& a) { return a.destination(); })
      .State("isStopped", [](const NavMeshAgent& a) { return a.isStopped(); })
      .State("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
      .State("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace cw
