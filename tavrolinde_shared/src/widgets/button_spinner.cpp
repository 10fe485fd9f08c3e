/*
 * Draws a turning ring whose animation asks for a repaint at each step and runs between the show
 * and hide events. When the ring stands in a button's icon place, it also filters that button's
 * events and moves itself whenever the size, font or style changes. The button must be its parent,
 * since placement is worked out from the parent.
 */
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariantAnimation>

#include <algorithm>

namespace tavro {

ButtonSpinner::ButtonSpinner(int side, std::optional<ColorToken> color, QWidget *parent)
    : QWidget(parent), side_(side), color_(color), turn_(new QVariantAnimation(this)) {
  setFixedSize(side_, side_);
  // Presses on the ring reach the button under it.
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
  // The caption may have changed while the ring was hidden, so its place is worked out again.
  if (inIconPlace_) placeAtIcon();
  turn_->start();
}

void ButtonSpinner::showInIconPlace(QPushButton *button, ButtonSpinner *spinner, bool busy, const QIcon &idleIcon) {
  // Set up once, however often the busy state changes.
  if (!spinner->inIconPlace_) {
    spinner->inIconPlace_ = true;
    button->installEventFilter(spinner);
    // A layout of the button's own would move the ring back to wherever it puts it (the far left) at the next
    // resize: the icon's place is kept here.
    if (QLayout *inside = button->layout()) inside->removeWidget(spinner);
  }
  if (busy) {
    QPixmap blank(button->iconSize());
    blank.fill(Qt::transparent);
    button->setIcon(QIcon(blank));
  } else {
    button->setIcon(idleIcon);
  }
  // Comes after the icon is set, as the style's contents rectangle is asked for with the current
  // icon.
  spinner->placeAtIcon();
  spinner->setVisible(busy);
}

bool ButtonSpinner::eventFilter(QObject *watched, QEvent *event) {
  if (inIconPlace_ && watched == parentWidget() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
    placeAtIcon();
  }
  return QWidget::eventFilter(watched, event);
}

void ButtonSpinner::placeAtIcon() {
  auto *button = qobject_cast<QPushButton *>(parentWidget());
  if (!button) return;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const int iconWidth = button->iconSize().width();
  const int caption = button->fontMetrics().horizontalAdvance(button->text());
  // Contents at x 10, 200 wide, with an 18 px icon and a 78 px caption give 10 + (200 - 100) / 2 =
  // 60. A caption too wide for the button starts at the contents' left edge.
  const int left = contents.x() + std::max(0, (contents.width() - (iconWidth + 4 + caption)) / 2);
  move(left + (iconWidth - side_) / 2, contents.y() + (contents.height() - side_) / 2);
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
  // The pen is centred on its path, so half its width is taken off each side to keep the stroke
  // inside the widget.
  const qreal inset = kStrokeWidth / 2;
  const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus turns the ring
  // clockwise, so 90 degrees gives -1440.
  const int start = static_cast<int>(-turn_->currentValue().toDouble() * 16);
  painter.drawArc(ring, start, 270 * 16);
}

}  // namespace tavro
