#include "tavrolinde_shared/src/widgets/pick_field.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tavro {

namespace pick_field_detail {

constexpr int kHeight = 62;
constexpr int kOutlineTop = 6;  // the label sits on the outline's top edge
constexpr int kRadius = 8;
constexpr int kTrailingSize = 40;

QFont labelFont() { return TextStyle{12, 400, QColor(), 1.5, appFontFamilies()}.font(); }
QFont valueFont() { return TextStyle{16, 400, QColor(), 1.5, appFontFamilies()}.font(); }

}  // namespace pick_field_detail

PickField::PickField(PickFieldProps props, QWidget *parent) : QWidget(parent) {
  // A screen reader hears a button named by the field's label, told the value (or what to pick), that opens the
  // picker as a click or an activate key does.
  announceAsButton(this, [this] { tap(); });
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  trailing_ = new QToolButton(this);
  trailing_->setProperty(kVariantProperty, QStringLiteral("icon"));
  trailing_->setIconSize({18, 18});
  trailing_->setAutoRaise(true);
  trailing_->setFocusPolicy(Qt::NoFocus);
  connect(trailing_, &QToolButton::clicked, this, [this] {
    if (showsClearButton()) {
      const auto clear = props_.onClear;
      clear();
    } else {
      tap();
    }
  });
  ViraroziColors::watch(this, [this](const ViraroziColors &) { apply(); });
  setProps(std::move(props));
}

void PickField::setProps(PickFieldProps props) {
  props_ = std::move(props);
  apply();
}

bool PickField::hasValue() const { return !trimText(props_.value).isEmpty(); }

bool PickField::showsClearButton() const { return hasValue() && static_cast<bool>(props_.onClear); }

QString PickField::shownText() const { return hasValue() ? props_.value : props_.placeholder; }

void PickField::apply() {
  const bool clear = showsClearButton();
  const QString clearKey = props_.clearKey.isEmpty() ? QStringLiteral("pick-field-clear") : props_.clearKey;
  trailing_->setObjectName(clear ? clearKey : QStringLiteral("pick-field-icon"));
  trailing_->setToolTip(clear ? props_.clearTooltip : QString());
  trailing_->setAccessibleName(clear ? props_.clearTooltip : QString());
  trailing_->setIcon(clear ? themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this)
                           : (props_.icon.isEmpty() ? QIcon() : themedIcon(props_.icon, ColorToken::fgMuted, this)));
  // The plain icon belongs to the field: a press on it opens the picker like any other.
  trailing_->setAttribute(Qt::WA_TransparentForMouseEvents, !clear);
  trailing_->setVisible(clear || !props_.icon.isEmpty());
  // Without a caption, what it shows (the value, or what to pick) is its name.
  setAccessibleName(props_.label.isEmpty() ? shownText() : props_.label);
  setAccessibleDescription(props_.label.isEmpty() ? QString() : shownText());
  update();
}

QSize PickField::sizeHint() const { return {240, pick_field_detail::kHeight}; }

void PickField::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int top = pick_field_detail::kOutlineTop;
  const int boxHeight = height() - top;
  trailing_->setGeometry(width() - pick_field_detail::kTrailingSize - 8,
                         top + (boxHeight - pick_field_detail::kTrailingSize) / 2, pick_field_detail::kTrailingSize,
                         pick_field_detail::kTrailingSize);
}

QRect PickField::textRect() const {
  const int right = trailing_->isVisible() ? trailing_->x() - 4 : width() - 16;
  return {16, pick_field_detail::kOutlineTop, std::max(0, right - 16), height() - pick_field_detail::kOutlineTop};
}

void PickField::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);

  const QFontMetrics labelMetrics(pick_field_detail::labelFont());
  const int labelWidth = props_.label.isEmpty() ? 0 : labelMetrics.horizontalAdvance(props_.label) + 8;
  const QRectF box = QRectF(0.5, pick_field_detail::kOutlineTop + 0.5, width() - 1, height() - pick_field_detail::kOutlineTop - 1);
  QPainterPath outline;
  outline.addRoundedRect(box, pick_field_detail::kRadius, pick_field_detail::kRadius);
  painter.save();
  if (labelWidth > 0) {
    // A gap in the top edge for the label.
    QRegion clip(rect());
    clip -= QRegion(8, 0, labelWidth, pick_field_detail::kOutlineTop * 2 + 1);
    painter.setClipRegion(clip);
  }
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::focusRing : ColorToken::border), hasFocus() ? 2 : 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
  painter.restore();

  if (labelWidth > 0) {
    painter.setFont(pick_field_detail::labelFont());
    painter.setPen(colors.get(ColorToken::fgMuted));
    painter.drawText(QRect(12, 0, labelWidth, pick_field_detail::kOutlineTop * 2 + 2), Qt::AlignCenter, props_.label);
  }
  painter.setFont(pick_field_detail::valueFont());
  painter.setPen(colors.get(hasValue() ? ColorToken::fg : ColorToken::fgMuted));
  const QRect text = textRect();
  painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, text.width()));
}

void PickField::mousePressEvent(QMouseEvent *event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PickField::mouseReleaseEvent(QMouseEvent *event) {
  const bool inside = rect().contains(event->position().toPoint());
  if (std::exchange(pressed_, false) && inside && event->button() == Qt::LeftButton) tap();
  event->accept();
}

void PickField::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    tap();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PickField::tap() {
  if (!props_.onTap) return;
  const auto onTap = props_.onTap;
  onTap();
}

}  // namespace tavro
