#include "tavrolinde_mobile/src/widgets/business_page_header.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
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
    new FlowLayout(8, 8, this);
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
  repaintOnThemeChange(this);
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { update(); });
}

void BusinessPageHeader::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.fillRect(rect(), shellGlassColor(colors));
  painter.fillRect(QRect(0, height() - 1, width(), 1), colors.get(ColorToken::borderSubtle));
}

}  // namespace tavro
