#include "tavrolinde_mobile/src/widgets/business_page_header.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace page_header_detail {

// The actions at the end of the header: on one row where there is room, wrapped onto more rows where the
// title leaves too little.
class HeaderActions final : public QWidget {
 public:
  explicit HeaderActions(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("business-page-header-actions"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    (new FlowLayout(8, 8, this))->setCentredRows(true);
  }

  QSize sizeHint() const override {
    int width = 0;
    int height = 0;
    int shown = 0;
    for (int i = 0; i < layout()->count(); ++i) {
      QLayoutItem *item = layout()->itemAt(i);
      if (item->widget() && item->widget()->isHidden()) continue;
      const QSize hint = item->sizeHint();
      width += hint.width();
      height = std::max(height, hint.height());
      ++shown;
    }
    return {width + std::max(0, shown - 1) * 8, height};
  }
  QSize minimumSizeHint() const override { return layout()->minimumSize(); }
};

bool iconOnly(const QToolButton *button) {
  return !button->icon().isNull() && (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

// The icon buttons of the bar: the leading one, and each among the actions, those an action holds inside it too
// (an export button beside its ring); not the parts of a field or a drop-down (a search field's clear button).
QList<QToolButton *> barIcons(QWidget *header) {
  QList<QToolButton *> icons;
  for (QToolButton *button : header->findChildren<QToolButton *>()) {
    const QWidget *holder = button->parentWidget();
    if (qobject_cast<const QLineEdit *>(holder) || qobject_cast<const QAbstractSpinBox *>(holder) ||
        qobject_cast<const QComboBox *>(holder) || qobject_cast<const QTabBar *>(holder)) {
      continue;
    }
    if (iconOnly(button)) icons.append(button);
  }
  return icons;
}

// Every icon button of the bar is a square target of one side whoever made it, at least 40, as large as the
// largest of them (the style makes the kit's icon buttons taller), so that the back arrow and every action icon,
// each placed at its row's top, stand on one middle line.
void fitBarTargets(const QList<QToolButton *> &icons) {
  int side = 40;
  for (QToolButton *button : icons) {
    button->ensurePolished();
    side = std::max({side, button->minimumHeight(), button->minimumSizeHint().height()});
  }
  for (QToolButton *button : icons) button->setMinimumSize(button->minimumSize().expandedTo(QSize(side, side)));
}

}  // namespace page_header_detail

QColor shellGlassColor(const ViraroziColors &colors) {
  QColor surface = colors.get(ColorToken::surface);
  const auto &flags = AccessibilityFlags::instance();
  if (!flags.reducedMotion() && !flags.highContrast()) surface.setAlphaF(colors.brightness() == Brightness::dark ? 0.42 : 0.58);
  return surface;
}

QString shellGlassCss(const ViraroziColors &colors) {
  const QColor c = shellGlassColor(colors);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

BusinessPageHeader::BusinessPageHeader(const QString &title, const QString &subtitle, const QList<QWidget *> &actions,
                                       QAbstractButton *leading, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("business-page-header"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(24, 16, 24, 16);
  row->setSpacing(12);
  if (leading) {
    leading->setParent(this);
    row->addWidget(leading, 0, Qt::AlignTop);
  }
  auto *texts = new QVBoxLayout();
  texts->setSpacing(4);
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("business-page-header-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  title_->setFont(kitFont(kitTextTheme().headlineMedium, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  texts->addWidget(title_);
  if (!subtitle.isEmpty()) {
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setObjectName(QStringLiteral("business-page-header-subtitle"));
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setWordWrap(true);
    subtitle_->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(subtitle_, ColorToken::fgMuted);
    texts->addWidget(subtitle_);
  }
  row->addLayout(texts, 1);
  if (!actions.isEmpty()) {
    auto *actionRow = new page_header_detail::HeaderActions(this);
    for (QWidget *action : actions) {
      action->setParent(actionRow);
      actionRow->layout()->addWidget(action);
    }
    row->addWidget(actionRow, 0, Qt::AlignTop);
  }
  page_header_detail::fitBarTargets(page_header_detail::barIcons(this));
  repaintOnThemeChange(this);
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { update(); });
}

bool BusinessPageHeader::event(QEvent *event) {
  // The style that sizes the kit's icon buttons may come with the window the header is shown in (or a theme
  // switched): the bar's targets are made one side again once it is known.
  if (event->type() == QEvent::Show || event->type() == QEvent::StyleChange) {
    page_header_detail::fitBarTargets(page_header_detail::barIcons(this));
  }
  return QWidget::event(event);
}

QImage BusinessPageHeader::blurredBackdrop() {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QPoint at = mapTo(window(), QPoint(0, 0));
  if (!backdrop_.isNull() && backdrop_.size() == size() && backdropAt_ == at && backdropColours_ == colors.map().get()) return backdrop_;
  QImage behind(size(), QImage::Format_ARGB32_Premultiplied);
  behind.fill(colors.get(ColorToken::bg));
  {
    // Each page beneath paints what it draws itself (its children, this header among them, are left out; a
    // palette's ground is not forced on a widget that does not fill it), the window's first, over the theme's
    // ground, so the stack reads as it shows.
    QList<QWidget *> chain;
    for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) chain.prepend(w);
    QPainter painter(&behind);
    for (QWidget *w : std::as_const(chain)) {
      const QPoint offset = mapTo(w, QPoint(0, 0));
      w->render(&painter, -offset, QRegion(QRect(offset, size())), QWidget::RenderFlags());
    }
  }
  // A Gaussian of sigma 30 read as a scale down to a tenth, a box over its neighbours and a smooth scale back.
  constexpr int kStep = 10;
  QImage small = behind.scaled(std::max(1, width() / kStep), std::max(1, height() / kStep), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
  QImage boxed = small;
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      int r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int sx = std::clamp(x + dx, 0, small.width() - 1), sy = std::clamp(y + dy, 0, small.height() - 1);
          const QRgb p = small.pixel(sx, sy);
          r += qRed(p), g += qGreen(p), b += qBlue(p), a += qAlpha(p), ++n;
        }
      }
      boxed.setPixel(x, y, qRgba(r / n, g / n, b / n, a / n));
    }
  }
  backdrop_ = boxed.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  backdropAt_ = at;
  backdropColours_ = colors.map().get();
  return backdrop_;
}

void BusinessPageHeader::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QColor glass = shellGlassColor(colors);
  // Only a see-through glass shows what lies behind it (high contrast and reduced motion make it opaque).
  if (glass.alpha() < 255) painter.drawImage(0, 0, blurredBackdrop());
  painter.fillRect(rect(), glass);
  painter.fillRect(QRect(0, height() - 1, width(), 1), colors.get(ColorToken::borderSubtle));
}

}  // namespace tavro
