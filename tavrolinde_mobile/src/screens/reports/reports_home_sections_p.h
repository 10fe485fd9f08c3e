// The widget classes of reports_home_sections.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/reports_home_sections.h"
#include "tavrolinde_mobile/src/state/reports.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace tavro {

// The rounded track 8 high with its filled part: the share clamped to 0..1 of the width, in whole pixels
// (a part under one pixel is not drawn).
class ReportsPaymentTrack final : public QWidget {
  Q_OBJECT

 public:
  ReportsPaymentTrack(double share, ColorToken tone, QWidget *parent = nullptr);
  static constexpr int kHeight = 8;
  // The painted width of the filled part for a track `width` wide.
  static int fillWidth(double share, int width);
  double share() const { return share_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double share_;
  ColorToken tone_;
};

}  // namespace tavro
