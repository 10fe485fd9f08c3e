// The widget classes of vehicle_intake_parts.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_parts.h"

#include <QWidget>

namespace tavro {

// One step's view. It is built from the wizard's values; refresh() brings it in line with them again after
// a change it did not make itself (an answer of the server, a change of the signed-in user).
class VehicleIntakeStepView : public QWidget {
  Q_OBJECT

 public:
  explicit VehicleIntakeStepView(QWidget *parent = nullptr) : QWidget(parent) {}
  virtual void refresh() {}
};

}  // namespace tavro
