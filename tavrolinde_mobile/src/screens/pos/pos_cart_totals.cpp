/*
 * Draws the block of money rows by throwing the old rows away and building a new set each time
 * something it shows changes. The constructor subscribes to the cart, the cart discount, the
 * promotions' staleness and the language, and each of these leads to the same rebuild, which reads
 * the current state from the container itself instead of using the value it was handed. Taps never
 * touch the rows: the discount dialog and the clear button change state in the container, and the
 * new figures come back through the watches. The free functions above the class supply the plain
 * rows and the texts that depend on rates or dates.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_cart_totals_p.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace cart_totals_detail {

// Appends one label and amount row to the column. The key names the row and, with "-amount" added,
// its figure: "pos-totals-vat" gives "pos-totals-vat-amount", so both can be found by object name.
void moneyRow(QWidget *parent, QVBoxLayout *column, const QString &key, const QString &label, const QString &amount) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->addWidget(posLabel(row, label, true, true));
  line->addStretch(1);
  QLabel *value = posLabel(row, amount, false, true);
  value->setObjectName(key + QStringLiteral("-amount"));
  value->setFont(kitFont(kitTextTheme().bodySmall, QFont::Medium));
  line->addWidget(value);
  column->addWidget(row);
}

// The VAT label: the rate when every taxed line used the same one, else the word alone, as the receipt
// prints it.
QString vatLabel(const Cart &cart, bool bn) {
  // A set, so equal rates count once. Lines at 1500, 1500 and 0 basis points leave one rate, which
  // is named; 1500 and 500 leave two, and the label is the bare word. A line without its own rate
  // counts at the cart's default, and zero-rated lines are ignored.
  QSet<qint64> rates;
  for (const CartLine &line : cart.lines) {
    const qint64 rate = line.vatRateBps.value_or(cart.defaultVatRateBps);
    if (rate > 0) rates.insert(rate);
  }
  const QString word = trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট"));
  if (rates.size() == 1) return word + QLatin1Char(' ') + receipt_layout::fmtVatRate(*rates.cbegin());
  // With no taxed line, as in an empty cart, the cart's default rate is named.
  if (rates.isEmpty()) return word + QLatin1Char(' ') + receipt_layout::fmtVatRate(cart.defaultVatRateBps);
  return word;
}

// Said under the totals while the till prices with a list of promotions older than its last read.
QString stalePromotionsText(const PromotionsStaleness &stale, bool bn) {
  // A read time below 1 stands for a list that was never read, so there is no date to show.
  if (stale.readAtMs < 1) {
    return trEnBn(bn, QStringLiteral("Promotions could not be read: none apply until the till reaches the server."),
                  QStringLiteral("প্রমোশন পড়া যায়নি: সার্ভারের সাথে যুক্ত না হওয়া পর্যন্ত কোনো প্রমোশন প্রযোজ্য নয়।"));
  }
  const QString when = formatDhakaDateTime(QDateTime::fromMSecsSinceEpoch(stale.readAtMs, QTimeZone::utc()),
                                           bn ? QLocale(QLocale::Bengali) : QLocale(QLocale::English));
  return bn ? QStringLiteral("প্রমোশন তালিকা %1-এর: হালনাগাদ করা যায়নি, দাম সেই তালিকা ধরে।").arg(when)
            : QStringLiteral("Promotions as of %1: the list could not be refreshed, prices follow it.").arg(when);
}

// Runs on after the tap that started it, so the widget comes as a guarded pointer, held by value
// in the coroutine, while the container is a plain reference and must outlive the dialog. A dialog
// that ends without a result leaves the discount as it was.
QCoro::Task<void> openCartDiscount(QPointer<QWidget> context, ProviderContainer &container) {
  const std::optional<PosDiscountDialogResult> result = co_await showPosDiscountDialog(context, container);
  if (result) applyPosDiscountResult(container, *result);
}

}  // namespace cart_totals_detail

// No direct call to rebuild is needed here: a watch also reports the value it finds first, and
// that draws the first rows.
PosCartTotals::PosCartTotals(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 4, 12, 4);
  column_->setSpacing(0);
  watch(this, container_, posCartProvider, [this](const Cart &) { rebuild(); });
  watch(this, container_, cartDiscountProvider, [this](const CartDiscountState &) { rebuild(); });
  watch(this, container_, promotionsStalenessProvider,
        [this](const AsyncValue<std::optional<PromotionsStaleness>> &) { rebuild(); });
  watchLocale(this, [this] { rebuild(); });
}

void PosCartTotals::rebuild() {
  using namespace cart_totals_detail;
  // A button of the old rows may be the one whose tap led here: let it finish before it goes.
  while (QLayoutItem *item = column_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // Deletion waits for the event loop, so until then the old row is still a child of this
      // block. Hidden at once, it isn't painted among the new rows.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the layout item, and deleting it doesn't delete the widget it held.
    delete item;
  }
  const bool bn = isBengaliContext(this);
  const Cart cart = container_.read(posCartProvider);
  const std::optional<CartDiscount> discount = container_.read(cartDiscountProvider).discount;
  const auto money = [bn](qint64 minor) { return posMoney(minor, bn); };

  moneyRow(this, column_, QStringLiteral("pos-totals-subtotal"), trEnBn(bn, QStringLiteral("Subtotal"), QStringLiteral("উপ-মোট")),
           money(cart.subtotal().minor()));
  if (cart.lineDiscountTotal().minor() > 0) {
    moneyRow(this, column_, QStringLiteral("pos-totals-line-discount"),
             trEnBn(bn, QStringLiteral("Line discount"), QStringLiteral("লাইন ছাড়")),
             QStringLiteral("- ") + money(cart.lineDiscountTotal().minor()));
  }

  // This row is built even without a discount, because it carries the button that adds one.
  auto *discountRow = new QWidget(this);
  discountRow->setObjectName(QStringLiteral("pos-totals-discount"));
  auto *line = new QHBoxLayout(discountRow);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  auto *button = new QToolButton(discountRow);
  button->setObjectName(QStringLiteral("pos-cart-discount-btn"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIcon(themedIcon(discount ? QStringLiteral("tag") : QStringLiteral("percent"), ColorToken::accent, this));
  button->setText(discount ? trEnBn(bn, QStringLiteral("Discount: "), QStringLiteral("ছাড়: ")) + discount->formatForDisplay()
                           : trEnBn(bn, QStringLiteral("Add discount"), QStringLiteral("ছাড় যোগ করুন")));
  button->setEnabled(!cart.lines.isEmpty());
  button->setAutoRaise(true);
  button->setMinimumHeight(32);
  bindTextColor(button, ColorToken::accent);
  // The dialog gets the block as its context, not the button: a cart change while it is open
  // rebuilds the rows and deletes the button.
  QPointer<QWidget> self(this);
  connect(button, &QToolButton::clicked, this, [this, self] {
    fireAndForget(cart_totals_detail::openCartDiscount(self, container_), QStringLiteral("cart discount"));
  });
  line->addWidget(button);
  if (discount) {
    auto *clear = new QToolButton(discountRow);
    clear->setObjectName(QStringLiteral("pos-cart-discount-clear"));
    clear->setIcon(themedIcon(QStringLiteral("x-circle"), ColorToken::fgMuted, this));
    clear->setToolTip(trEnBn(bn, QStringLiteral("Clear discount"), QStringLiteral("ছাড় মুছুন")));
    clear->setAutoRaise(true);
    clear->setMinimumSize(32, 32);
    connect(clear, &QToolButton::clicked, this, [this] { container_.notifier(cartDiscountProvider).clear(); });
    line->addWidget(clear);
  }
  line->addStretch(1);
  // The cart's amount is tested as well as the discount state, so a reduction the cart still
  // carries is shown even when no discount is set. With a discount set, the figure appears even at
  // zero.
  if (discount || cart.discountAmount().minor() > 0) {
    QLabel *amount = posLabel(discountRow, QStringLiteral("- ") + money(cart.discountAmount().minor()), false, true);
    amount->setObjectName(QStringLiteral("pos-totals-discount-amount"));
    amount->setFont(kitFont(kitTextTheme().bodySmall, QFont::Medium));
    line->addWidget(amount);
  }
  column_->addWidget(discountRow);

  if (cart.promoDiscount().minor() > 0) {
    moneyRow(this, column_, QStringLiteral("pos-totals-promotions"), trEnBn(bn, QStringLiteral("Promotions"), QStringLiteral("প্রমোশন")),
             QStringLiteral("- ") + money(cart.promoDiscount().minor()));
  }
  const AsyncValue<std::optional<PromotionsStaleness>> stale = container_.read(promotionsStalenessProvider);
  // Two layers must both be filled: the async read must hold a value, and that value must name a
  // stale list. Otherwise no note is added.
  if (stale.hasValue() && stale.value()) {
    QLabel *note = posLabel(this, stalePromotionsText(*stale.value(), bn), false, true);
    note->setObjectName(QStringLiteral("pos-totals-promotions-stale"));
    note->setWordWrap(true);
    setTextTone(note, ColorToken::warning);
    column_->addWidget(note);
  }
  // A default rate keeps the row visible even when the VAT comes to zero. With a default of 0, the
  // row appears once a line's own rate brings in some VAT.
  if (cart.defaultVatRateBps != 0 || cart.vat().minor() != 0) {
    moneyRow(this, column_, QStringLiteral("pos-totals-vat"), vatLabel(cart, bn), money(cart.vat().minor()));
  }
  auto *divider = new QFrame(this);
  // Of the 12 pixels, 5 are margin below and 1 is the line, which leaves 6 above it.
  divider->setFixedHeight(12);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { border: none; border-bottom: 1px solid %1; margin-bottom: 5px; }").arg(cssColor(colors, ColorToken::border));
  });
  column_->addWidget(divider);
  auto *totalRow = new QWidget(this);
  totalRow->setObjectName(QStringLiteral("pos-totals-total"));
  auto *totalLine = new QHBoxLayout(totalRow);
  totalLine->setContentsMargins(0, 4, 0, 4);
  QLabel *label = posLabel(totalRow, trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট")));
  setTextTone(label, ColorToken::accent);
  totalLine->addWidget(label);
  totalLine->addStretch(1);
  QLabel *total = posLabel(totalRow, money(cart.total().minor()));
  total->setObjectName(QStringLiteral("pos-totals-total-amount"));
  total->setFont(kitFont(kitTextTheme().titleLarge, QFont::Bold));
  setTextTone(total, ColorToken::accent);
  totalLine->addWidget(total);
  column_->addWidget(totalRow);
}

}  // namespace tavro
