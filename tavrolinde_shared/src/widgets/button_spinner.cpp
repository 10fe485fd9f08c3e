#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

namespace tavro {

ButtonSpinner::ButtonSpinner(int side, std::optional<ColorToken> color, QWidget *parent)
    : QWidget(parent), side_(side), color_(color), turn_(new QVariantAnimation(this)) {
  setFixedSize(side_, side_);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // An indeterminate ring: one turn a second, drawn as a three-quarter arc, only while visible.
  turn_->setStartValue(0.0);
  turn_->setEndValue(360.0);
  turn_->setDuration(1000);
  turn_->setLoopCount(-1);
  connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  ViraroziColors::watch(this, [this](const ViraroziColors &) { update(); });
}

ColorToken ButtonSpinner::colorToken() const { return color_.value_or(ColorToken::accentFg); }

QColor ButtonSpinner::ringColor() const { return ViraroziColors::of(this).get(colorToken()); }

void ButtonSpinner::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  turn_->start();
}

void ButtonSpinner::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  turn_->stop();
}

void ButtonSpinner::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(ringColor(), kStrokeWidth);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const qreal inset = kStrokeWidth / 2;
  const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  const int start = static_cast<int>(-turn_->currentValue().toDouble() * 16);
  painter.drawArc(ring, start, 270 * 16);
}

}  // namespace tavro
