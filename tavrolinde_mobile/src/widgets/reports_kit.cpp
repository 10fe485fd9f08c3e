/*
 * Turns paisa, typed amounts and epoch seconds into exact values or display text, and builds the
 * labels, header, divider and buttons that pages put around them. The functions keep no state: the
 * caller passes the parent of each new widget, and the language comes as a flag or is read from
 * that parent. The back control's tooltip then follows the language by itself, while a button's
 * busy look changes only when reportsBusyButton is called again.
 */
#include "tavrolinde_mobile/src/widgets/reports_kit.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace tavro {

QLabel *reportsLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                     std::optional<int> weight) {
  return plainTextLabel(text, style, tone, parent, weight);
}

QString reportsMoney(qint64 minor, bool bn, bool alwaysDecimals) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  if (alwaysDecimals) options.showDecimal = true;
  return Money(minor, Currency::bdt).format(options);
}

// Takes a leading minus off, parses the rest as a magnitude and negates the result, so "-12.50"
// gives -1250 and a negative amount rounds as the mirror image of the positive one. A minus alone,
// or one followed by a second sign as in "--5" or "-+5", gives none before the parser sees it.
std::optional<qint64> reportsExactPaisa(QStringView text) {
  const QString t = trimText(text);
  if (!t.startsWith(QLatin1Char('-'))) return takaInputToPaisa(t);
  const QStringView rest = QStringView(t).mid(1);
  if (rest.isEmpty() || rest.front() == u'+' || rest.front() == u'-') return std::nullopt;
  const std::optional<qint64> magnitude = takaInputToPaisa(rest);
  if (!magnitude) return std::nullopt;
  return -*magnitude;
}

QString reportsDhakaClock(qint64 epochSeconds) {
  // Adding 6 × 3600 = 21600 seconds and formatting as UTC keeps the device's own time zone out of
  // the result: epoch 0 reads "06:00", and 64800 (18:00 UTC) reads "00:00" of the next day.
  return QDateTime::fromSecsSinceEpoch(epochSeconds + 21'600, Qt::UTC).toString(QStringLiteral("HH:mm"));
}

QWidget *reportsPageHeader(const QString &title, Router *router, const QString &fallback, const QList<QWidget *> &actions,
                           QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *back = new QToolButton(parent);
  back->setObjectName(QStringLiteral("reports-page-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  watchLocale(back, [back] { back->setToolTip(trEnBn(back, QStringLiteral("Back"), QStringLiteral("ফিরে যান"))); });
  // The click handler holds the router weakly, so a press after the router is gone does nothing.
  QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, back, [target, fallback] {
    if (!target) return;
    if (target->canPop()) {
      target->pop();
    } else {
      target->go(fallback);
    }
  });
  return new BusinessPageHeader(title, QString(), actions, back, parent);
}

QWidget *reportsDivider(QWidget *parent) {
  auto *rule = new QWidget(parent);
  rule->setAttribute(Qt::WA_StyledBackground);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget { background: %1; }").arg(cssColor(colors, ColorToken::border));
  });
  return rule;
}

// The spinner is made at the first busy call, found again by its object name and afterwards only
// shown or hidden, so repeated calls never stack a second one. Calling with busy false on a button
// that was never busy creates nothing.
void reportsBusyButton(QPushButton *button, bool busy, const QString &text) {
  button->setEnabled(!busy);
  button->setText(text);
  auto *spinner = button->findChild<ButtonSpinner *>(QStringLiteral("reports-busy-spinner"));
  if (busy && !spinner) {
    spinner = new ButtonSpinner(16, std::nullopt, button);
    spinner->setObjectName(QStringLiteral("reports-busy-spinner"));
    // Centres the 16-pixel spinner on the button's hinted height, once, when it is made: a hint of
    // 40 gives y = 12, and one under 16 is held at 0.
    spinner->move(14, qMax(0, (button->sizeHint().height() - 16) / 2));
  }
  if (spinner) spinner->setVisible(busy);
}

QPushButton *reportsButton(const QString &name, const QString &text, const QString &variant, QWidget *parent,
                           const QString &icon) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setProperty("variant", variant);
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  // Inside a dialog an auto-default button could be pressed by Enter from another field.
  button->setAutoDefault(false);
  if (!icon.isEmpty()) {
    button->setIcon(themedIcon(icon, variant == QLatin1String("filled") ? ColorToken::accentFg : ColorToken::accent, button));
  }
  return button;
}

void reportsSnack(QWidget *page, const QString &message) {
  showAppSnackBarOn(page, message);
}

}  // namespace tavro
