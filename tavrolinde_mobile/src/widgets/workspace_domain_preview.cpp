/*
 * Shows one of two things, depending on whether the slug is empty: a hint in a child label, or the
 * full address painted by the widget itself in two fonts and colours. Each change of slug or
 * language goes through `refresh`, which switches between the two and updates height and
 * accessible name. Size hints and painting test the same emptiness, so the three have to change
 * together.
 */
#include "tavrolinde_mobile/src/widgets/workspace_domain_preview.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace tavro {

WorkspaceDomainPreview::WorkspaceDomainPreview(const QString &slug, BusinessVertical vertical, QWidget *parent)
    : QWidget(parent), slug_(slug), vertical_(vertical), hint_(new LineCappedLabel(2, ColorToken::fgSubtle, this)) {
  setObjectName(QStringLiteral("workspace-domain-preview"));
  // The widget's own font serves the hint and the domain; the slug uses `slugFont`, which is
  // heavier, so the two parts of an address are measured separately.
  setFont(kitFont(kitTextTheme().bodySmall));
  hint_->setObjectName(QStringLiteral("workspace-domain-hint"));
  hint_->setFont(font());
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(hint_);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  refresh();
  watchLocale(this, [this] { refresh(); });
  repaintOnThemeChange(this);
}

void WorkspaceDomainPreview::setSlug(const QString &slug) {
  slug_ = slug;
  refresh();
}

QString WorkspaceDomainPreview::domain() const { return webAppDomainFor(businessVerticalWireName(vertical_)); }

QString WorkspaceDomainPreview::fullText() const {
  if (!slug_.isEmpty()) return slug_ + QLatin1Char('.') + domain();
  return trEnBn(this, QStringLiteral("Your workspace address — e.g. myshop (from myshop.") + domain() + QLatin1Char(')'),
                QStringLiteral("আপনার ওয়ার্কস্পেস ঠিকানা — যেমন: myshop (myshop.") + domain() +
                    QStringLiteral(" থেকে)"));
}

QFont WorkspaceDomainPreview::slugFont() const { return kitFont(kitTextTheme().bodySmall, 600); }

// Returns the address as it fits the present width, empty while the hint shows. `paintEvent` draws
// what this returns.
QString WorkspaceDomainPreview::shownAddressLine() const {
  if (slug_.isEmpty()) return {};
  const QFontMetrics slugMetrics(slugFont());
  const QFontMetrics restMetrics(font());
  const QString rest = QLatin1Char('.') + domain();
  if (slugMetrics.horizontalAdvance(slug_) + restMetrics.horizontalAdvance(rest) <= width()) return fullText();
  // Too long: cut the slug first, then the domain, ending in an ellipsis.
  const int slugRoom = width() - restMetrics.horizontalAdvance(rest);
  if (slugRoom > slugMetrics.horizontalAdvance(QStringLiteral("…"))) {
    return fitText(slugMetrics, slug_, slugRoom) + rest;
  }
  return fitText(restMetrics, fullText(), std::max(0, width()));
}

void WorkspaceDomainPreview::refresh() {
  hint_->setVisible(slug_.isEmpty());
  hint_->setText(slug_.isEmpty() ? fullText() : QString());
  // The address line is painted here, not by the hidden hint: without a height of its own the layout this
  // sits in would give it none.
  setMinimumHeight(slug_.isEmpty() ? 0 : fontMetrics().lineSpacing());
  // Painted text is not seen by assistive tools, so the whole address is given here, even when the
  // drawn one is cut.
  setAccessibleName(fullText());
  updateGeometry();
  update();
}

// Asks for the width of the uncut address, slug and domain each in its own font.
QSize WorkspaceDomainPreview::sizeHint() const {
  if (slug_.isEmpty()) return hint_->sizeHint();
  return {QFontMetrics(slugFont()).horizontalAdvance(slug_) + fontMetrics().horizontalAdvance(QLatin1Char('.') + domain()),
          fontMetrics().lineSpacing()};
}

// A width of zero lets a layout make the widget narrower than its text, which is then cut to fit.
QSize WorkspaceDomainPreview::minimumSizeHint() const { return {0, fontMetrics().lineSpacing()}; }

// The hint's height depends on how it wraps; the address is one line at any width.
int WorkspaceDomainPreview::heightForWidth(int width) const {
  return slug_.isEmpty() ? hint_->heightForWidth(width) : fontMetrics().lineSpacing();
}

void WorkspaceDomainPreview::paintEvent(QPaintEvent *) {
  if (slug_.isEmpty()) return;
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  const QString line = shownAddressLine();
  const QString rest = QLatin1Char('.') + domain();
  const QRect box(0, 0, width(), fontMetrics().lineSpacing());
  // The ending tells which way the line was cut: one that still ends with the domain is split
  // there and drawn in two colours.
  if (!line.endsWith(rest)) {
    // Only part of the slug fits: the cut text is all in the muted colour.
    painter.setPen(colors.get(ColorToken::fgMuted));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, line);
    return;
  }
  const QString slugPart = line.left(line.size() - rest.size());
  painter.setFont(slugFont());
  painter.setPen(colors.get(ColorToken::accent));
  painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, slugPart);
  // The domain starts where the slug ends, so this must use the font the slug was drawn in.
  const int x = QFontMetrics(slugFont()).horizontalAdvance(slugPart);
  painter.setFont(font());
  painter.setPen(colors.get(ColorToken::fgMuted));
  painter.drawText(box.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, rest);
}

}  // namespace tavro
