/*
 * Runs the chapter-1 opening: one component walks the view to the bench and clears the screen on
 * arrival, the other slides a curtain half and puts up the chapter title. They share no direct
 * calls; PromoStart creates the curtain and later destroys it, whatever the halves have reached by
 * then.
 */
#include "sequences/promo_start.h"

#include <cmath>

#include "common/countdown.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kArrived = 2.0f;
constexpr float kCurtainEdge = 4.0f;  // UI units from the resting place
}  // namespace

void PromoStart::Start() {
  navMeshAgent = gameObject().GetComponent<NavMeshAgent>();
  if (!navMeshAgent) return Halt("no NavMeshAgent on its object");
  GameObject* bench = Need("benchCushion782q1");
  if (!bench) return;
  toPos = bench->transform().position();
  navMeshAgent->SetDestination(toPos);
  // Set only after the agent and the bench are found, so an intro that halts above never turns the
  // overlay on.
  VariblesGlobal::tCanvasBlood = 1;
  mCanvasBlack = CreateOnCanvas(engine(), "UI/CanvasBlack", "CanvasBlack");
}

void PromoStart::Update() {
  // The goal is the bench's position at start, and a distance of exactly 2 counts as arrived.
  if (Distance(toPos, transform().position()) > kArrived) return;
  VariblesGlobal::tCanvasBlood = 0;
  if (GameObject* curtain = mCanvasBlack.get()) engine().Destroy(curtain);
  engine().Destroy(&gameObject());
}

// Replaces any `Speed` from the data. The division is between integers: a height of 1000 gives 33,
// not 33.3.
void CanvasBlack::Start() {
  // Whole pixels per second, as the curtain was tuned on phones.
  Speed = static_cast<float>(static_cast<int>(engine().input().screenSize().y) / 30);
}

void CanvasBlack::Update() {
  if (CountDownToZero(TimeChapter, engine().deltaTime()) && !StateChapter) CreateChapter();
  auto* rect = rect_.Of(&gameObject());
  if (!rect) return Halt("no RectTransform on its object");
  if (std::abs(rect->anchoredPosition.y) > kCurtainEdge) {
    const float step = Speed * engine().deltaTime();
    // With y at 5 and a step of 18 the half lands on 0 rather than -13. With small steps it simply
    // stops at the first value within 4, such as 3.8.
    float& y = rect->anchoredPosition.y;
    // A long frame stops the half at its resting place instead of carrying it past for good.
    if (Parametr == 1) y = (y > 0 && y - step < 0) ? 0 : y - step;
    // The mirror case, rising from below 0. Any other `Parametr` leaves the half where it is, and
    // beyond the edge only the timer brings the title.
    if (Parametr == 2) y = (y < 0 && y + step > 0) ? 0 : y + step;
    return;
  }
  if (!StateChapter) CreateChapter();
}

// The flag is set first, so a half whose attempt fails does not try again.
void CanvasBlack::CreateChapter() {
  StateChapter = true;
  // Both halves ask for the title; one on screen is enough.
  if (engine().Find("Chapter1")) return;
  GameObject* title = engine().Instantiate("UI/Chapter1");
  if (!title) return;
  title->SetName("Chapter1");
  GameObject* curtain = Need("CanvasBlack");
  if (curtain) title->SetParent(curtain, false);
}

void PromoStart::Register(Registry& r) { r.Add<PromoStart>("PromoStart").State("toPos", &PromoStart::toPos).State("mCanvasBlack", &PromoStart::mCanvasBlack); }

void CanvasBlack::Register(Registry& r) {
  r.Add<CanvasBlack>("CanvasBlack")
      .Field("Parametr", &CanvasBlack::Parametr)
      .Field("Speed", &CanvasBlack::Speed)
      .Field("PositionTop", &CanvasBlack::PositionTop)
      .Field("PositionBottom", &CanvasBlack::PositionBottom)
      .Field("StateChapter", &CanvasBlack::StateChapter)
      .Field("TimeChapter", &CanvasBlack::TimeChapter);
}

}  // namespace cw
