// A rounded panel painted in two colour tokens (fill and outline). Painted rather than styled: a style sheet
// on a container resets the palettes of the labels inside it, which the themed text colours rely on.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QColor>
#include <QFrame>

#include <optional>

class QLabel;
class QPainter;

namespace tavro {

class TonePanel : public QFrame {
 public:
  TonePanel(ColorToken fill, std::optional<ColorToken> outline, int radius = 10, QWidget *parent = nullptr);
  void setTones(ColorToken fill, std::optional<ColorToken> outline);
  ColorToken fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ColorToken fill_;
  std::optional<ColorToken> outline_;
  int radius_;
};

// Paints `area` as a tone panel of `radius` in those colours paints itself (its corners from a tile kept for the
// radius, colours and pixel ratio), for rows that paint their patches, pills and discs themselves.
void paintTonePanel(QPainter &painter, const QRect &area, int radius, const QColor &fill, const std::optional<QColor> &outline,
                    qreal pixelRatio);

// Keeps a label's text colour on a token through its own style sheet, which holds inside sheets and dialogs
// whose styled containers reset the palettes of the labels in them.
void bindLabelColor(QLabel *label, ColorToken token);

}  // namespace tavro
