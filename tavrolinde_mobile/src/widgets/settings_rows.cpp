#include "tavrolinde_mobile/src/widgets/settings_rows.h"

#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QtMath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

namespace settings_rows_detail {

// The card itself, painted rather than styled: a style sheet here would override the colours its rows
// bind for their own texts.
class CardBody final : public QWidget {
 public:
  explicit CardBody(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings-section-body"));
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    // Drawn once per size and colours and then copied: many cards of a page (and every result card of the
    // search) share a size, and filling a large rounded shape with smooth edges costs more than the copy.
    const ViraroziColors &colors = ViraroziColors::of(this);
    const QColor border = colors.get(ColorToken::border);
    const QColor fill = colors.get(ColorToken::surface);
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("settings-card-body:%1x%2@%3:%4:%5")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(border.rgba(), 0, 16)
                            .arg(fill.rgba(), 0, 16);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
      picture = QPixmap(QSize(qCeil(width() * ratio), qCeil(height() * ratio)));
      picture.setDevicePixelRatio(ratio);
      picture.fill(Qt::transparent);
      QPainter drawing(&picture);
      drawing.setRenderHint(QPainter::Antialiasing);
      drawing.setPen(QPen(border, 1));
      drawing.setBrush(fill);
      drawing.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
      drawing.end();
      QPixmapCache::insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
  }
};

// A row's wrapped text, which keeps the heights it has worked out per width. A layout asks a wrapped label
// for its height at the same width many times over (for the preferred and the least height, at every level
// of the cards around it), and each answer would otherwise lay the whole text out again: a search that shows
// or hides result cards asks it of every card on each keystroke.
class RowText final : public QLabel {
 public:
  RowText(const QString &text, QWidget *parent) : QLabel(text, parent) {}

  int heightForWidth(int width) const override {
    // What the height depends on; any change to it forgets the heights kept so far.
    if (text() != measuredText_ || font() != measuredFont_ || contentsMargins() != measuredMargins_ || margin() != measuredMargin_ ||
        indent() != measuredIndent_ || wordWrap() != measuredWrap_) {
      heights_.clear();
      measuredText_ = text();
      measuredFont_ = font();
      measuredMargins_ = contentsMargins();
      measuredMargin_ = margin();
      measuredIndent_ = indent();
      measuredWrap_ = wordWrap();
    }
    const auto kept = heights_.constFind(width);
    if (kept != heights_.constEnd()) return kept.value();
    const int height = QLabel::heightForWidth(width);
    // A window dragged wider and narrower asks for many widths: only the last few are worth keeping.
    if (heights_.size() >= 8) heights_.clear();
    heights_.insert(width, height);
    return height;
  }

 private:
  mutable QHash<int, int> heights_;
  mutable QString measuredText_;
  mutable QFont measuredFont_;
  mutable QMargins measuredMargins_;
  mutable int measuredMargin_ = 0;
  mutable int measuredIndent_ = -1;
  mutable bool measuredWrap_ = false;
};

}  // namespace settings_rows_detail

SettingsSectionCard::SettingsSectionCard(std::optional<QString> title, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("settings-section-card"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  if (title && !title->isEmpty()) {
    auto *heading = new QLabel(title->toUpper(), this);
    heading->setObjectName(QStringLiteral("settings-section-title"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    heading->setFont(font);
    heading->setContentsMargins(4, 0, 4, 0);
    // Muted, not subtle: the subtle shade reads at about 4:1 on the dark page, under the 4.5:1 a text needs.
    bindTextColor(heading, ColorToken::fgMuted);
    column->addWidget(heading);
  }
  auto *card = new settings_rows_detail::CardBody(this);
  auto *rows = new QVBoxLayout(card);
  rows->setContentsMargins(1, 1, 1, 1);
  rows->setSpacing(0);
  for (int i = 0; i < children.size(); ++i) {
    if (i > 0) {
      auto *holder = new QWidget(card);
      auto *indent = new QHBoxLayout(holder);
      indent->setContentsMargins(16, 0, 16, 0);
      auto *divider = new QFrame(holder);
      divider->setObjectName(QStringLiteral("settings-section-divider"));
      divider->setFixedHeight(1);
      bindStyleSheet(divider, [](const ViraroziColors &colors) {
        return QStringLiteral("QFrame { background-color: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle));
      });
      indent->addWidget(divider);
      rows->addWidget(holder);
    }
    children[i]->setParent(card);
    rows->addWidget(children[i]);
  }
  column->addWidget(card);
}

SettingsNavRow::SettingsNavRow(const QString &icon, const QString &title, const QString &subtitle,
                               std::function<void()> onTap, bool destructive, QWidget *parent)
    : QWidget(parent), icon_(icon), onTap_(std::move(onTap)), destructive_(destructive), fade_(new QVariantAnimation(this)) {
  // A screen reader hears a button it can press, as a click or an activate key presses it (first: what the row
  // says of itself below is then said by that button).
  announceAsButton(this, [this] {
    if (onTap_) onTap_();
  });
  setObjectName(QStringLiteral("settings-nav-row"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setMinimumHeight(48);
  setAccessibleName(title);
  setAccessibleDescription(subtitle);
  fade_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    hoverLevel_ = value.toReal();
    update();
  });

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 12, 8);
  row->setSpacing(12);
  auto *iconBox = new QLabel(this);
  iconBox->setObjectName(QStringLiteral("settings-nav-row-icon"));
  iconBox->setFixedSize(32, 32);
  iconBox->setAlignment(Qt::AlignCenter);
  ViraroziColors::watch(iconBox, [iconBox, icon, destructive](const ViraroziColors &) {
    iconBox->setPixmap(themedIcon(icon, destructive ? ColorToken::danger : ColorToken::accent, iconBox).pixmap(18, 18));
  });
  bindStyleSheet(iconBox, [destructive](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background-color: %1; border-radius: 8px; }")
        .arg(cssColor(colors, destructive ? ColorToken::dangerSubtle : ColorToken::accentSubtle));
  });
  row->addWidget(iconBox, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout();
  texts->setSpacing(2);
  title_ = new settings_rows_detail::RowText(title, this);
  title_->setObjectName(QStringLiteral("settings-nav-row-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  title_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  // A destructive row's title in the strong shade: the dark theme's plain danger is a fill colour, too dark to read on the row.
  bindTextColor(title_, destructive ? ColorToken::dangerStrong : ColorToken::fg);
  texts->addWidget(title_);
  if (!subtitle.isEmpty()) {
    auto *sub = new settings_rows_detail::RowText(subtitle, this);
    sub->setObjectName(QStringLiteral("settings-nav-row-subtitle"));
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    sub->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(sub, ColorToken::fgMuted);
    texts->addWidget(sub);
  }
  row->addLayout(texts, 1);
  chevron_ = new QLabel(this);
  chevron_->setObjectName(QStringLiteral("settings-nav-row-chevron"));
  row->addWidget(chevron_, 0, Qt::AlignVCenter);
  ViraroziColors::watch(chevron_, [this](const ViraroziColors &) { paintChevron(); });
  repaintOnThemeChange(this);
}

void SettingsNavRow::paintChevron() {
  chevron_->setProperty("tone", hovered_ ? QStringLiteral("accent") : QStringLiteral("subtle"));
  chevron_->setPixmap(
      themedIcon(QStringLiteral("chevron-right"), hovered_ ? ColorToken::accent : ColorToken::fgSubtle, this).pixmap(16, 16));
}

void SettingsNavRow::setHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  paintChevron();
  fade_->stop();
  const int duration = Motion::resolveMs(120);
  if (duration == 0) {
    hoverLevel_ = hovered ? 1 : 0;
    update();
    return;
  }
  fade_->setDuration(duration);
  fade_->setStartValue(hoverLevel_);
  fade_->setEndValue(hovered ? 1.0 : 0.0);
  fade_->start();
}

void SettingsNavRow::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  setHovered(true);
}

void SettingsNavRow::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  setHovered(false);
}

void SettingsNavRow::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  focused_ = true;
  update();
}

void SettingsNavRow::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  focused_ = false;
  update();
}

void SettingsNavRow::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void SettingsNavRow::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SettingsNavRow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (hoverLevel_ > 0) {
    QColor fill = colors.get(ColorToken::surfaceSunken);
    fill.setAlphaF(fill.alphaF() * hoverLevel_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 10, 10);
  }
  if (focused_) {
    painter.setPen(QPen(colors.get(ColorToken::focusRing), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 10, 10);
  }
}

}  // namespace tavro
