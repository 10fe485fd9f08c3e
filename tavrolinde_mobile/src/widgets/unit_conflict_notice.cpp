/*
 * Builds two labels and a link button once, then fills or hides them in render, which runs again
 * when the business type or the language changes. Both callbacks first store their new value in a
 * member and then call render, so it works from the members alone. The layout follows shown_
 * through the size hints. A click on the button sends the router to the stock list, searched for
 * the clashing value.
 */
#include "tavrolinde_mobile/src/widgets/unit_conflict_notice.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

// Encoding keeps a value with reserved characters inside the single q parameter: "A&B 1" becomes
// "A%26B%201". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
void openConflictingUnit(Router &router, const UnitIdentityConflict &conflict) {
  router.replace(QStringLiteral("/home/inventory/used-stock?q=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(conflict.value)));
}

UnitConflictNotice::UnitConflictNotice(ProviderContainer &container, Router &router, UnitIdentityConflict conflict,
                                       bool bengali, QWidget *parent)
    : QWidget(parent), conflict_(std::move(conflict)), bengali_(bengali) {
  setObjectName(QStringLiteral("unit-conflict-notice"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  TextStyle headlineStyle = kitTextTheme().bodyMedium;
  headlineStyle.size = 14;
  TextStyle detailStyle = kitTextTheme().bodySmall;
  detailStyle.size = 12;
  // Both labels start empty; render gives them their words once a vertical that shows the note is
  // known.
  headline_ = entryText(QString(), headlineStyle, ColorToken::fg, QStringLiteral("unit-conflict-headline"), this);
  detail_ = entryText(QString(), detailStyle, ColorToken::fgMuted, QStringLiteral("unit-conflict-detail"), this);
  open_ = new QPushButton(this);
  // Reads conflict_, not the parameter, which was moved from in the initializer list.
  open_->setObjectName(QStringLiteral("unit-conflict-open-") + conflict_.unitId);
  open_->setProperty("variant", QStringLiteral("text"));
  // Keeps Enter in a surrounding dialog from pressing this button.
  open_->setAutoDefault(false);
  open_->setCursor(Qt::PointingHandCursor);
  open_->setIcon(themedIcon(QStringLiteral("arrow-up-right"), ColorToken::accent, open_));
  open_->setIconSize(QSize(16, 16));
  column->addWidget(headline_);
  column->addWidget(detail_);
  column->addWidget(open_, 0, Qt::AlignLeft);
  // The router is held by reference and must outlive the notice. The connection itself ends with
  // the notice, which is its context object.
  connect(open_, &QPushButton::clicked, this, [&router, this] { openConflictingUnit(router, conflict_); });
  watch(this, container, businessTypeProvider, [this](BusinessVertical vertical) {
    vertical_ = vertical;
    render();
  });
  // The host tells the language it opened in; a switch made while the note shows turns it to the new one.
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    render();
  });
}

// Texts are written only while the note shows, so one that becomes visible again gets its wording
// from the current vertical and language in the same pass.
void UnitConflictNotice::render() {
  const BusinessVertical vertical = vertical_;
  shown_ = vertical == BusinessVertical::gadget || vertical == BusinessVertical::motors;
  headline_->setVisible(shown_);
  detail_->setVisible(shown_);
  open_->setVisible(shown_);
  if (shown_) {
    const UnitConflictCopy copy = formatUnitIdentityConflict(conflict_, vertical, bengali_);
    headline_->setText(copy.headline);
    detail_->setText(copy.detail);
    open_->setText(trEnBn(bengali_, QStringLiteral("Open that unit"), QStringLiteral("ওই ইউনিটটি দেখুন")));
  }
  // The size hints depend on shown_, so the parent layout has to be told to ask for them again.
  updateGeometry();
}

// Both hints fall to zero together; a non-zero minimum would still hold space open for a hidden
// note.
QSize UnitConflictNotice::sizeHint() const { return shown_ ? QWidget::sizeHint() : QSize(0, 0); }
QSize UnitConflictNotice::minimumSizeHint() const { return shown_ ? QWidget::minimumSizeHint() : QSize(0, 0); }

}  // namespace tavro
