#include "ui/ui_policy.h"

#include "common/ui_support.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"

namespace cw {

void UI_policy::Register(Registry& r) {
  r.Add<UI_policy>("UI_policy")
      .Field("Panel1", &UI_policy::Panel1)
      .Field("Panel2", &UI_policy::Panel2)
      .Field("Panel3", &UI_policy::Panel3)
      .Op("btnShowParntners", &UI_policy::btnShowParntners)
      .Op("btnPanel2Back", &UI_policy::btnPanel2Back)
      .Op("btnYes", &UI_policy::btnYes)
      .Op("btnNo", &UI_policy::btnNo)
      .Op("btnPanel3Agree", &UI_policy::btnPanel3Agree)
      .Op("btnPanel3Back", &UI_policy::btnPanel3Back)
      .Op("btnPolicyWeb", &UI_policy::btnPolicyWeb);
}

void UI_policy::Start() {
  SaveLoadG::LoadData();
  ShowQuestion();
}

// Panels switch in the order the operations give, so exactly one is visible afterwards.
void UI_policy::ShowQuestion() {
  ShowObject(Panel1, true);
  ShowObject(Panel2, false);
  ShowObject(Panel3, false);
}

void UI_policy::btnShowParntners() {
  ShowObject(Panel1, false);
  ShowObject(Panel2, true);
  ShowObject(Panel3, false);
}

void UI_policy::btnPanel2Back() { ShowQuestion(); }

void UI_policy::btnYes() {
  VariblesGlobal::AdmobNPA = 0;
  SaveLoadG::SaveData();
  engine().LoadScene("main");
}

void UI_policy::btnNo() {
  VariblesGlobal::AdmobNPA = 1;
  SaveLoadG::SaveData();
  ShowObject(Panel3, true);
  ShowObject(Panel2, false);
  ShowObject(Panel1, false);
}

void UI_policy::btnPanel3Agree() { engine().LoadScene("main"); }

void UI_policy::btnPanel3Back() { ShowQuestion(); }

// The screen's own button carried no address; it opens the same privacy-policy page as the menu.
void UI_policy::btnPolicyWeb() { OpenPrivacyPolicy(engine()); }

}  // namespace cw
