#pragma once
// The consent screen ("Policy"): the question about personalised advertising, the partners list and
// the explanation after a refusal, one panel visible at a time. It also reads the save document
// first in the process.
//
// Scene keys: Panel1, Panel2, Panel3.

#include "platform/engine.h"

namespace cw {

class UI_policy : public Component {
 public:
  ObjectRef Panel1;
  ObjectRef Panel2;
  ObjectRef Panel3;

  static void Register(Registry& r);
  void Start() override;

  void btnShowParntners();
  void btnPanel2Back();
  void btnYes();
  void btnNo();
  void btnPanel3Agree();
  void btnPanel3Back();
  void btnPolicyWeb();

 private:
  void ShowQuestion();
};

}  // namespace cw
