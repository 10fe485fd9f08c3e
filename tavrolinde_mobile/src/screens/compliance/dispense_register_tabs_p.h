// The widgets behind dispense_register_tabs.h (DispenseRegisterTab), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// One register tab (the two differ in their texts and keys only).
class DispenseRegisterTab final : public QWidget {
  Q_OBJECT

 public:
  DispenseRegisterTab(DispenseRegisterKind kind, std::function<void()> refresh, QWidget *parent = nullptr);
  void showValue(const AsyncValue<RxRegisterSnapshot> &value);
  RegisterBody *body() const { return body_; }

 private:
  QWidget *rowOf(const RxRegisterEntry &entry);

  DispenseRegisterKind kind_;
  std::function<void()> refresh_;
  RegisterBody *body_;
};

}  // namespace tavro
