/*
 * Paints a text as a QR code centred on a white rounded tile. The modules are worked out from the
 * text again at each paint, and a text that yields none leaves the tile blank.
 */
#include "tavrolinde_mobile/src/widgets/pair_qr_view.h"

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>
#include <utility>

namespace tavro {

PairQrView::PairQrView(QString text, int side, QWidget *parent) : QWidget(parent), text_(std::move(text)), side_(side) {
  setObjectName(QStringLiteral("device-pair-qr"));
  setFixedSize(sizeHint());
}

void PairQrView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(rect()), 12, 12);
  painter.fillPath(tile, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const std::optional<QrModules> modules = qrModules(text_);
  if (!modules || modules->size == 0) return;
  // Whole pixels per module keep the code sharp for a camera.
  const int cell = qMax(1, side_ / modules->size);
  // With side 180 and 33 modules a cell is 5 pixels and the code 165, so in the 204-pixel widget
  // it starts at 19; what the division leaves over widens the white margin.
  const int drawn = cell * modules->size;
  const int left = (width() - drawn) / 2;
  const int top = (height() - drawn) / 2;
  for (int y = 0; y < modules->size; ++y) {
    for (int x = 0; x < modules->size; ++x) {
      if (modules->isDark(x, y)) painter.fillRect(left + x * cell, top + y * cell, cell, cell, Qt::black);
    }
  }
}

}  // namespace tavro
