/*
 * Builds a form's save bar: two optional lines of text above one full-width button that can show
 * an icon or a spinner before its label. All state comes in through `setProps`, which stores the
 * properties and pushes them to the child widgets in `apply`. The button paints its own label and
 * icon, and shares one rectangle between icon and spinner so that they occupy the same place.
 */
#include "tavrolinde_shared/src/widgets/app_save_bar.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace tavro {

namespace save_bar_detail {

QLabel *makeSmallLabel(QWidget *parent, const QString &key) {
  auto *label = new QLabel(parent);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The space below each line belongs to the line, so a hidden line leaves none.
  label->setContentsMargins(0, 0, 0, 8);
  QFont font(appFontFamilies());
  font.setPixelSize(12);
  label->setFont(font);
  label->hide();
  return label;
}

void setTextColor(QLabel *label, const QColor &color) {
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

}  // namespace save_bar_detail

SaveBarButton::SaveBarButton(QWidget *parent) : QPushButton(parent) {
  setProperty(kVariantProperty, QStringLiteral("filled"));
  setMinimumHeight(48);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spinner_ = new ButtonSpinner(kLeadSize, std::nullopt, this);
  // Clicks on the spinner reach the button beneath it.
  spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  spinner_->hide();
}

// The icon is dropped while busy, so it is never painted under the spinner. The position depends
// on the button's text, so the text has to be set before this call.
void SaveBarButton::setLead(const QIcon &icon, bool busy) {
  icon_ = busy ? QIcon() : icon;
  spinner_->setVisible(busy);
  spinner_->setGeometry(leadRect());
  update();
}

// Uses `isHidden` rather than `isVisible`, because a spinner that has been shown still reports
// itself as not visible until its window is on screen.
bool SaveBarButton::hasLead() const { return !spinner_->isHidden() || !icon_.isNull(); }

QRect SaveBarButton::leadRect() const {
  const int textWidth = fontMetrics().horizontalAdvance(text());
  const int total = kLeadSize + (text().isEmpty() ? 0 : kLeadGap + textWidth);
  // Centres lead, gap and text as one block. When the block is wider than the button the offset
  // would be negative, so it stops at 0 and the text is shortened during painting.
  const int left = std::max(0, (width() - total) / 2);
  return {left, (height() - kLeadSize) / 2, kLeadSize, kLeadSize};
}

QSize SaveBarButton::sizeHint() const {
  const int lead = hasLead() ? kLeadSize + kLeadGap : 0;
  return {lead + fontMetrics().horizontalAdvance(text()) + 48, 48};
}

// Deliberately independent of the label, so a long text cannot keep the bar from becoming narrow.
QSize SaveBarButton::minimumSizeHint() const { return {48, 48}; }

void SaveBarButton::resizeEvent(QResizeEvent *event) {
  QPushButton::resizeEvent(event);
  spinner_->setGeometry(leadRect());
}

void SaveBarButton::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString label = option.text;
  // Text and icon are removed from the option so that the style draws only the button itself; both
  // are then painted by hand at positions that match the spinner.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  const QRect lead = leadRect();
  if (!icon_.isNull()) {
    icon_.paint(&painter, lead, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  }
  const int textLeft = hasLead() ? lead.right() + 1 + kLeadGap : lead.left();
  const QRect textRect(textLeft, 0, std::max(0, width() - textLeft - 8), height());
  painter.setPen(option.palette.color(QPalette::ButtonText));
  const QString shown = fontMetrics().elidedText(label, Qt::ElideRight, textRect.width());
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

AppSaveBar::AppSaveBar(AppSaveBarProps props, QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(0);
  blockReason_ = save_bar_detail::makeSmallLabel(this, QStringLiteral("save-bar-block-reason"));
  dirtyHint_ = save_bar_detail::makeSmallLabel(this, QStringLiteral("save-bar-dirty-hint"));
  button_ = new SaveBarButton(this);
  layout->addWidget(blockReason_);
  layout->addWidget(dirtyHint_);
  layout->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] {
    // A press that slips through while busy (a queued click) is still ignored.
    if (props_.busy || !props_.onPressed) return;
    // The action runs from a copy because it may call `setProps`, which would replace the stored
    // callable while it is still executing.
    const auto action = props_.onPressed;
    action();
  });
  ViraroziColors::watch(this, [this](const ViraroziColors &colors) {
    // The reason stands on the bar's own surface; the dark danger tone does not read there, its strong step does.
    save_bar_detail::setTextColor(blockReason_, colors.get(readableTextToken(colors, ColorToken::danger, ColorToken::surface)));
    save_bar_detail::setTextColor(dirtyHint_, colors.get(ColorToken::fgMuted));
    update();
  });
  // Comes last because it writes to both labels and the button, which must exist by then.
  setProps(std::move(props));
}

void AppSaveBar::setProps(AppSaveBarProps props) {
  props_ = std::move(props);
  apply();
}

void AppSaveBar::apply() {
  blockReason_->setText(props_.blockReason.value_or(QString()));
  // Presence decides, not content: an empty reason that is set still shows its line.
  blockReason_->setVisible(props_.blockReason.has_value());
  // The hint needs both unsaved changes and a text; either one alone leaves it hidden.
  const bool showHint = props_.dirty && props_.dirtyHint.has_value();
  dirtyHint_->setText(showHint ? *props_.dirtyHint : QString());
  dirtyHint_->setVisible(showHint);
  button_->setObjectName(props_.buttonKey);
  button_->setText(props_.label);
  // Without an action the button is disabled even when nothing is running.
  button_->setEnabled(props_.onPressed && !props_.busy);
  button_->setLead(props_.icon, props_.busy);
}

void AppSaveBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.fillRect(rect(), colors.get(ColorToken::surface));
  // Drawn after the surface, which would otherwise cover this one-pixel line along the top edge.
  painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::border));
}

}  // namespace tavro
