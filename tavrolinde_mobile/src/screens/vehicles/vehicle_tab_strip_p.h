// The widget classes of vehicle_tab_strip.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tab_strip.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <functional>

namespace tavro {

class VehicleTabButton final : public QPushButton {
  Q_OBJECT

 public:
  VehicleTabButton(const QString &text, QWidget *parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace tavro
