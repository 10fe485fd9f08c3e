/*
 * Shows the cashier what changed in stock when a held or recovered cart was brought back, and what
 * could not be restored. The banner reads two container values, the stock warnings and the restore
 * shortfall, and rebuilds its whole body when either of them or the language changes. It is
 * visible while at least one has something to tell, and dismissing clears both. The text helpers
 * turn one entry into one sentence, and the bullet and shortfall builders take their parent and
 * key prefix from the caller, so they do not depend on the banner.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_stale_stock_banner_p.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace stale_stock_detail {

// The amount comes in minor units, and the locale passed to the formatter follows the language of
// the sentence around it.
QString droppedDiscountText(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  const QString amount = Money(minor).format(options);
  return bn ? QStringLiteral("কার্ট হোল্ড করার সময় %1 কার্ট ছাড় রাখা হয়নি। এখনও প্রযোজ্য হলে ছাড়টি আবার দিন।").arg(amount)
            : QStringLiteral("The cart discount of %1 was not kept when the cart was held. Give it again if it still applies.").arg(amount);
}

// Gives, for example, "Soap ×3 — not brought back: batch B12 is no longer in stock". An empty
// batch number is treated like a missing one, so the sentence never shows a blank where the number
// belongs. The quantity follows the language's digits, but the batch number is left as it is.
QString droppedLineText(const RestoreShortfall::DroppedLine &line, bool bn) {
  const QString qty = QStringLiteral(" ×") + toBengaliDigits(QString::number(line.qty), bn);
  const QString batch = line.batchNo && !line.batchNo->isEmpty() ? *line.batchNo : QString();  // as printed on the box
  if (bn) {
    return line.productName + qty + QStringLiteral(" — ফেরত আনা যায়নি: ") +
           (batch.isEmpty() ? QStringLiteral("এর ব্যাচ আর স্টকে নেই") : QStringLiteral("ব্যাচ ") + batch + QStringLiteral(" আর স্টকে নেই"));
  }
  return line.productName + qty + QStringLiteral(" — not brought back: ") +
         (batch.isEmpty() ? QStringLiteral("its batch is no longer in stock")
                          : QStringLiteral("batch ") + batch + QStringLiteral(" is no longer in stock"));
}

// The shortfall holds only the unit's id, so the name comes from the cart line that carries it. If
// no line does, for instance after the cashier has removed it, the id itself is shown. An empty
// IMEI counts as missing and gives way to the serial number; with neither, the name stands alone.
QString unitText(const QString &unitId, const Cart &cart, bool bn) {
  QString name = unitId;
  for (const CartLine &line : cart.lines) {
    if (line.unitId != unitId) continue;
    const std::optional<QString> identity = line.imei && !line.imei->isEmpty() ? line.imei : line.serialNo;
    name = line.product.name;
    if (identity && !identity->isEmpty()) name += QStringLiteral(" (") + *identity + QLatin1Char(')');
    break;
  }
  return name + trEnBn(bn, QStringLiteral(" — this unit is no longer in stock: remove or replace it"),
                       QStringLiteral(" — এই ইউনিটটি আর স্টকে নেই: সরিয়ে দিন বা বদলে নিন"));
}

// A warning for 5 needed and 2 available reads "Soap — need 5, have 2".
QString warningText(const StaleStockWarning &warning, bool bn) {
  if (bn) {
    return warning.productName + QStringLiteral(" — লাগবে ") + toBengaliDigits(QString::number(warning.needed), true) +
           QStringLiteral(", আছে ") + toBengaliDigits(QString::number(warning.available), true);
  }
  return warning.productName + QStringLiteral(" — need ") + QString::number(warning.needed) + QStringLiteral(", have ") +
         QString::number(warning.available);
}

}  // namespace stale_stock_detail

using namespace stale_stock_detail;

// The returned line is a child of the given parent, which owns it; the caller only has to place it
// in a layout. The key names the line, and the key with "-text" names its label.
QWidget *posBulletLine(QWidget *parent, const QString &text, const QString &key) {
  auto *line = new QWidget(parent);
  line->setObjectName(key);
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto *bullet = new QLabel(QStringLiteral("•  "), line);
  bullet->setFont(kitFont(kitTextTheme().bodyMedium));
  row->addWidget(bullet, 0, Qt::AlignTop);
  auto *label = new QLabel(line);
  label->setObjectName(key + QStringLiteral("-text"));
  // Product names are data: without this, QLabel's automatic detection could read one containing
  // tags as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodyMedium));
  label->setText(text);
  row->addWidget(label, 1);
  return line;
}

// Appends to the given column and adds nothing for an empty shortfall. Dropped lines are keyed by
// position and units by their id, so the prefix "pos-stale-stock-" gives
// "pos-stale-stock-dropped-0" for the first dropped line.
void addRestoreShortfallLines(QVBoxLayout *column, QWidget *parent, ProviderContainer &container,
                              const RestoreShortfall &shortfall, bool bengali, const QString &keyPrefix) {
  for (int i = 0; i < shortfall.droppedLines.size(); ++i) {
    column->addWidget(posBulletLine(parent, droppedLineText(shortfall.droppedLines.at(i), bengali),
                                    keyPrefix + QStringLiteral("dropped-%1").arg(i)));
  }
  if (shortfall.droppedCartDiscountMinor > 0) {
    column->addWidget(posBulletLine(parent, droppedDiscountText(shortfall.droppedCartDiscountMinor, bengali),
                                    keyPrefix + QStringLiteral("dropped-discount")));
  }
  if (shortfall.unitsNotInStock.isEmpty()) return;
  // The cart is read once, only when there are units to name. The lines do not follow later cart
  // changes until the caller builds them again.
  const Cart cart = container.read(posCartProvider);
  for (const QString &unitId : shortfall.unitsNotInStock) {
    column->addWidget(posBulletLine(parent, unitText(unitId, cart, bengali), keyPrefix + QStringLiteral("unit-") + unitId));
  }
}

PosStaleStockBanner::PosStaleStockBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-stale-stock-banner"));
  // Makes Qt paint the style sheet's background and bottom border on this plain widget.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#pos-stale-stock-banner { background: %1; border-bottom: 1px solid %2; }"
                          " QLabel { color: %3; }")
        .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning),
             cssColor(colors, ColorToken::warningStrong));
  });
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  watch(this, container_, posStaleStockWarningsProvider, [this](const auto &) { refresh(); });
  watch(this, container_, posRestoreShortfallProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  // Shows what the providers already hold at construction. It has to follow the creation of the
  // layout, because refresh puts the body into it.
  refresh();
}

void PosStaleStockBanner::refresh() {
  const QList<StaleStockWarning> warnings = container_.read(posStaleStockWarningsProvider);
  const RestoreShortfall shortfall = container_.read(posRestoreShortfallProvider);
  // The dismiss button sits inside this body, and its click changes the values that lead back
  // here. deleteLater keeps the button alive until its own signal has finished, and hiding the old
  // body first keeps it from showing beside the new one.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  const bool any = !warnings.isEmpty() || !shortfall.isEmpty();
  setVisible(any);
  if (!any) return;
  const bool bn = isBengaliContext(this);
  body_ = new QWidget(this);
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(16, 8, 8, 10);
  column->setSpacing(4);
  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  auto *icon = new QLabel(body_);
  icon->setPixmap(themedPixmap(QString::fromLatin1(icons::product), ColorToken::warning, 18, body_));
  head->addWidget(icon);
  // Any stock warning rules out both special titles, so a recovered draft with warnings gets the
  // general "stock has changed" heading. The draft title is tested first and therefore also covers
  // a draft that lost only its discount.
  const bool draft = warnings.isEmpty() && shortfall.fromDraft;
  const bool discountOnly = warnings.isEmpty() && shortfall.droppedLines.isEmpty() && shortfall.unitsNotInStock.isEmpty();
  auto *title = new QLabel(draft          ? trEnBn(bn, QStringLiteral("Recovered sale — some goods could not come back"),
                                                   QStringLiteral("পুনরুদ্ধার করা বিক্রি — কিছু পণ্য ফেরত আনা যায়নি"))
                           : discountOnly ? trEnBn(bn, QStringLiteral("Held cart — its discount was not kept"),
                                                   QStringLiteral("রাখা কার্ট — এর ছাড় রাখা হয়নি"))
                                          : trEnBn(bn, QStringLiteral("Held cart — stock has changed"),
                                                   QStringLiteral("রাখা কার্টের স্টক পরিবর্তিত হয়েছে")),
                           body_);
  title->setObjectName(QStringLiteral("pos-stale-stock-title"));
  title->setFont(kitFont(kitTextTheme().bodyMedium, 600));
  title->setWordWrap(true);
  head->addWidget(title, 1);
  auto *dismiss = new QToolButton(body_);
  dismiss->setObjectName(QStringLiteral("pos-stale-stock-dismiss"));
  dismiss->setIcon(themedIcon(QString::fromLatin1(icons::close), ColorToken::warningStrong, body_));
  dismiss->setToolTip(trEnBn(bn, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
  dismiss->setAutoRaise(true);
  dismiss->setCursor(Qt::PointingHandCursor);
  ProviderContainer *c = &container_;
  connect(dismiss, &QToolButton::clicked, this, [c] {
    // Both values are cleared because either one alone would keep the banner up. The cart is not
    // touched, so its lines remain as they were restored.
    c->set(posStaleStockWarningsProvider, QList<StaleStockWarning>{});
    c->set(posRestoreShortfallProvider, RestoreShortfall{});
  });
  head->addWidget(dismiss, 0, Qt::AlignTop);
  column->addLayout(head);
  for (const StaleStockWarning &warning : warnings) {
    // Keyed by batch rather than product, so two short batches of one product get separate names.
    column->addWidget(posBulletLine(body_, warningText(warning, bn), QStringLiteral("pos-stale-stock-item-") + warning.batchId));
  }
  addRestoreShortfallLines(column, body_, container_, shortfall, bn, QStringLiteral("pos-stale-stock-"));
  layout()->addWidget(body_);
}

}  // namespace tavro
