// The widget classes of vehicle_tone_badge.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QLabel>
#include <QString>

namespace tavro {

// The shade a badge's text is drawn in over a tone's tint or beside its outline: the strong one of the tone,
// which reads at 4.5:1 on the page where the plain tone (the dark theme's deep blue and red) reads at about 2:1.
ColorToken vehicleBadgeTextToken(ColorToken tone);

class VehicleToneBadge final : public QLabel {
  Q_OBJECT

 public:
  VehicleToneBadge(const QString &text, ColorToken tone, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ColorToken tone_;
};

}  // namespace tavro
