/*
 * Shows a past sale in a draggable sheet and leads on to its refund or void page.
 * openSaleDetailSheet shows the sheet, waits for the user's choice and then pushes the matching
 * route. The sheet draws at once from the sale it was given, then watches the full detail and, for
 * a saved customer, the customer record. Either watch stores its value and calls rebuild(), which
 * empties and refills the refund badge and the scrolling body, while the head stays as first
 * built. Until the detail arrives, whatever depends on lines or payments is left out.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_detail_sheet_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_row_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_detail_item_row_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions_p.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets_p.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QFrame *detailDivider(QWidget *parent, int inset = 0) {
  auto *line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setContentsMargins(inset, 0, inset, 0);
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle));
  });
  return line;
}

// A label at the left, muted; the value at the right, at most two lines.
QWidget *keyValueRow(const QString &label, const QString &value, bool emphasised, std::optional<ColorToken> tone,
                     const char *key, QWidget *parent) {
  // Both the row and its value label get an object name from the same key, the label with "-value"
  // added, so either can be found by name.
  auto *row = new QWidget(parent);
  row->setObjectName(QString::fromLatin1(key));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(12);
  // An empty weight leaves the text style's own weight in place; only emphasised rows, such as the
  // total, override it.
  auto *left = saleActionText(label, emphasised ? kitTextTheme().titleSmall : kitTextTheme().bodyMedium, ColorToken::fgMuted, row,
                              emphasised ? std::optional<int>(QFont::DemiBold) : std::nullopt);
  layout->addWidget(left, 0, Qt::AlignTop);
  auto *right = saleActionText(value, emphasised ? kitTextTheme().titleMedium : kitTextTheme().bodyMedium,
                               tone.value_or(ColorToken::fg), row, emphasised ? std::optional<int>(QFont::Bold) : std::nullopt);
  right->setObjectName(QString::fromLatin1(key) + QStringLiteral("-value"));
  right->setAlignment(Qt::AlignRight | Qt::AlignTop);
  right->setWordWrap(true);
  // Two lines of text plus 2 pixels of slack; a longer value is cut off and does not push the rows
  // below it down.
  right->setMaximumHeight(right->fontMetrics().lineSpacing() * 2 + 2);
  layout->addWidget(right, 1);
  return row;
}

// Expects the positive amount to be taken off: the sign is put in front of the text and not worked
// out from the number.
QString minusMoney(qint64 minor, const QString &locale) { return QStringLiteral("− ") + salesMoneyText(minor, locale); }

}  // namespace

QString salePaymentLabel(PaymentProvider provider, bool bengali) {
  // There is no default case, so a compiler with switch warnings on can point out a new provider.
  // The case "other", like a value outside the enum, falls through to the label at the end.
  switch (provider) {
    case PaymentProvider::cash: return trEnBn(bengali, QStringLiteral("Cash"), QStringLiteral("ক্যাশ"));
    case PaymentProvider::bkash: return trEnBn(bengali, QStringLiteral("bKash"), QStringLiteral("বিকাশ"));
    case PaymentProvider::nagad: return trEnBn(bengali, QStringLiteral("Nagad"), QStringLiteral("নগদ"));
    case PaymentProvider::card: return trEnBn(bengali, QStringLiteral("Card"), QStringLiteral("কার্ড"));
    case PaymentProvider::onAccount: return trEnBn(bengali, QStringLiteral("On account (due)"), QStringLiteral("বাকি (খাতা)"));
    case PaymentProvider::other: break;
  }
  return trEnBn(bengali, QStringLiteral("Unknown"), QStringLiteral("অজানা"));
}

QString salePaymentIcon(PaymentProvider provider) {
  // Follows the same pattern as salePaymentLabel, so a new provider needs a case in both; without
  // one it gets the receipt icon.
  switch (provider) {
    case PaymentProvider::cash: return QStringLiteral("cash-stack");
    case PaymentProvider::bkash:
    case PaymentProvider::nagad: return QStringLiteral("phone");
    case PaymentProvider::card: return QStringLiteral("credit-card");
    case PaymentProvider::onAccount: return QStringLiteral("file-earmark-text");
    case PaymentProvider::other: break;
  }
  return QStringLiteral("receipt");
}

// A coroutine that stays suspended while the sheet is open. The sale is taken by value so that it
// lives in the coroutine's frame, but the container is a reference and has to outlive the sheet.
QCoro::Task<void> openSaleDetailSheet(QWidget *context, ProviderContainer &container, Router *router, Sale sale) {
  // The router may be destroyed while the sheet is open; QPointer then turns null, where a raw
  // pointer would dangle.
  QPointer<Router> target(router);
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.6;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.92;
  // Named first: g++ 12 destroys a capturing lambda made inside a co_await expression twice.
  DraggableContentBuilder<SaleDetailAction> builder = [&container, sale](ModalRoute<SaleDetailAction> &route,
                                                                         DraggableSheetController *scroll) -> QWidget * {
    // The two callbacks end the route differently: the first dismisses it without a choice, the
    // second closes it with the chosen action, which becomes the awaited result. Both hold the
    // route by reference, so the sheet must not use them once the route is gone.
    return new SaleDetailSheet(
        container, sale, scroll, [&route] { route.dismiss(); }, [&route](SaleDetailAction chosen) { route.close(chosen); },
        route.context());
  };
  QCoro::Task<std::optional<SaleDetailAction>> shown =
      showAdaptiveDraggableSheet<SaleDetailAction>(context, std::move(builder), options);
  const std::optional<SaleDetailAction> action = co_await std::move(shown);
  // With no choice made, or with the router gone, there is nowhere to go and the task simply ends.
  if (!action || !target) co_return;
  const QString suffix = *action == SaleDetailAction::refund ? QStringLiteral("/refund") : QStringLiteral("/void");
  // For sale number "1042" and a refund the path is "/home/sales/1042/refund". The sale passed
  // along is the one the sheet was opened with, not the copy loaded with the detail.
  target->push(QStringLiteral("/home/sales/") + sale.saleNo + suffix, sale);
}

SaleDetailSheet::SaleDetailSheet(ProviderContainer &container, Sale sale, DraggableSheetController *scroll,
                                 std::function<void()> onClose, std::function<void(SaleDetailAction)> onAction,
                                 QWidget *parent)
    : QWidget(parent),
      container_(container),
      sale_(std::move(sale)),
      onClose_(std::move(onClose)),
      onAction_(std::move(onAction)) {
  setObjectName(QStringLiteral("sale-detail-sheet"));
  // Read once for the head, whose texts are not renewed; rebuild() asks again each time it runs.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 12, 12, 0);
  outer->setSpacing(4);

  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  auto *number = saleActionText(trEnBn(bn, QStringLiteral("Sale #"), QStringLiteral("বিক্রয় #")) + sale_.saleNo,
                                kitTextTheme().titleLarge, ColorToken::fg, this, QFont::Bold);
  number->setObjectName(QStringLiteral("sale-detail-number"));
  head->addWidget(number);
  // Voiding is judged from the sale passed in, as the head is built only once. The refund state
  // can change when the detail arrives, so its badge has a slot of its own below.
  if (sale_.status == SaleStatus::voided) {
    auto *badge = new SalesStatusBadge(trEnBn(bn, QStringLiteral("Voided"), QStringLiteral("বাতিল")), SalesStatusTone::danger, this);
    badge->setObjectName(QStringLiteral("sale-detail-voided-badge"));
    head->addWidget(badge);
  }
  head->addStretch(1);
  auto *close = new QToolButton(this);
  close->setObjectName(QStringLiteral("sale-detail-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  close->setAutoRaise(true);
  close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  connect(close, &QToolButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  head->addWidget(close, 0, Qt::AlignTop);
  outer->addLayout(head);
  auto *time = saleActionText(formatDhakaDateTime(sale_.createdAt, bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English)),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  time->setObjectName(QStringLiteral("sale-detail-time"));
  outer->addWidget(time);
  // A separate widget, so that rebuild() can empty, refill or hide the badge without touching the
  // rest of the head.
  refundBadgeSlot_ = new QWidget(this);
  auto *badgeRow = new QHBoxLayout(refundBadgeSlot_);
  badgeRow->setContentsMargins(0, 2, 0, 2);
  outer->addWidget(refundBadgeSlot_);
  outer->addWidget(detailDivider(this));

  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("sale-detail-scroll"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_ = new QWidget(area);
  body_->setObjectName(QStringLiteral("sale-detail-body"));
  // The scroll area and its body would otherwise paint a background of their own over the sheet's;
  // the viewport's automatic fill is turned off below for the same reason.
  area->setStyleSheet(QStringLiteral("#sale-detail-scroll, #sale-detail-body { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  auto *bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 8, 8, 16);
  bodyLayout->setSpacing(6);
  area->setWidget(body_);
  outer->addWidget(area, 1);
  // The controller is optional. When there is one it has to know the scroll area, so this waits
  // until the area exists and holds its body.
  if (scroll) scroll->attach(area);

  // While loading, or after a failure, there is no value: detail_ is emptied and the body falls
  // back on the sale given at the start. body_ and the badge slot must exist before this call,
  // because the callback fills both.
  watch(this, container_, saleDetailProvider(sale_.id), [this](const AsyncValue<SaleDetail> &value) {
    detail_ = value.hasValue() ? std::optional<SaleDetail>(value.value()) : std::nullopt;
    rebuild();
  });
  // Walk-in sales have no customer to look up, so nothing is watched for them.
  if (sale_.customerId && !sale_.customerId->isEmpty()) {
    watch(this, container_, customerDetailProvider(*sale_.customerId), [this, bn](const AsyncValue<CustomerDetailSnapshot> &value) {
      // Cleared when there is no value, in which case buildBody shows a general "Saved customer"
      // text instead.
      customer_ = value.hasValue() ? receiptPartyText(value.value().customer.displayName(bn), value.value().customer.phone) : std::nullopt;
      rebuild();
    });
  }
  // Covers the case where neither watch has called back yet, so the sheet never opens blank; if
  // one has, the body is filled already and a second build would be wasted work.
  if (!body_->layout()->count()) rebuild();
}

QSize SaleDetailSheet::sizeHint() const { return {560, 760}; }

// Draws the changing parts anew from sale_, detail_ and customer_. Old widgets are cleared before
// new ones are added, so repeated calls do not pile up rows, and the loaded detail wins over the
// original sale wherever it is present.
void SaleDetailSheet::rebuild() {
  const bool bn = isBengaliContext(this);
  const Sale &shown = detail_ ? detail_->sale : sale_;
  clearSaleActionLayout(refundBadgeSlot_->layout());
  std::optional<QString> refund;
  // A sale passed in as voided has its badge in the head already and gets none here. Otherwise the
  // status decides first: a completed sale with 5000 refunded is "Partially refunded", and one
  // with nothing refunded has no badge.
  if (sale_.status != SaleStatus::voided) {
    if (shown.status == SaleStatus::refunded) {
      refund = trEnBn(bn, QStringLiteral("Refunded"), QStringLiteral("ফেরত"));
    } else if (shown.status == SaleStatus::completed && shown.refundedAmountMinor > 0) {
      refund = trEnBn(bn, QStringLiteral("Partially refunded"), QStringLiteral("আংশিক ফেরত"));
    }
  }
  if (refund) {
    auto *badge = new SalesStatusBadge(*refund, SalesStatusTone::warning, refundBadgeSlot_);
    badge->setObjectName(QStringLiteral("sale-detail-refund-badge"));
    refundBadgeSlot_->layout()->addWidget(badge);
    static_cast<QHBoxLayout *>(refundBadgeSlot_->layout())->addStretch(1);
  }
  // Hiding the empty slot also removes its margins, so no gap is left above the divider.
  refundBadgeSlot_->setVisible(refund.has_value());
  // The cast holds because the constructor gave body_ a QVBoxLayout; replacing that layout with
  // another kind would break it.
  auto *layout = static_cast<QVBoxLayout *>(body_->layout());
  clearSaleActionLayout(layout);
  buildBody(layout);
}

// Appends from top to bottom and removes nothing, so it relies on rebuild() having emptied the
// layout.
void SaleDetailSheet::buildBody(QVBoxLayout *layout) {
  const bool bn = isBengaliContext(this);
  const QString locale = salesNumberLocale(this);
  const Sale &shown = detail_ ? detail_->sale : sale_;
  // The two copies of the sale can disagree, and the larger refunded amount is shown: 5000 in the
  // sale passed in and 0 in the detail gives 5000.
  const qint64 refunded = std::max(sale_.refundedAmountMinor, shown.refundedAmountMinor);
  // A customer is named by name and phone, never by the program's id for them.
  const QString customer = !shown.customerId || shown.customerId->isEmpty()
                               ? trEnBn(bn, QStringLiteral("Walk-in"), QStringLiteral("ওয়াক-ইন"))
                               : customer_.value_or(trEnBn(bn, QStringLiteral("Saved customer"), QStringLiteral("সংরক্ষিত গ্রাহক")));
  layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), customer, false, std::nullopt,
                                "sale-detail-customer", body_));
  // Left out when no cashier is recorded. Unlike the customer, a cashier without a name is shown
  // by id.
  if (shown.cashierUserId && !shown.cashierUserId->isEmpty()) {
    layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Cashier"), QStringLiteral("ক্যাশিয়ার")),
                                  shown.cashierName.value_or(*shown.cashierUserId), false, std::nullopt, "sale-detail-cashier", body_));
  }
  // Empty until the detail has loaded, which leaves out the caption and the panel instead of
  // showing an empty box.
  const QList<SaleItem> items = detail_ ? detail_->items : QList<SaleItem>();
  if (!items.isEmpty()) {
    auto *caption = saleActionText(trEnBn(bn, QStringLiteral("Line items"), QStringLiteral("লাইন আইটেম")), kitTextTheme().labelLarge,
                                   ColorToken::fgMuted, body_, QFont::DemiBold);
    caption->setContentsMargins(0, 8, 0, 2);
    layout->addWidget(caption);
    auto *panel = new QWidget(body_);
    panel->setObjectName(QStringLiteral("sale-detail-lines"));
    panel->setAttribute(Qt::WA_StyledBackground);
    bindStyleSheet(panel, [](const ViraroziColors &colors) {
      return QStringLiteral("#sale-detail-lines { background: %1; border-radius: 12px; }").arg(cssColor(colors, ColorToken::surfaceSunken));
    });
    auto *lines = new QVBoxLayout(panel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // One Setup serves the whole list: the fields set here are the same for every line, and the
    // loop replaces only the item. SaleDetailItemRow finishes reading it inside its constructor,
    // so the reuse does no harm.
    SaleDetailItemRow::Setup setup;
    setup.numberLocale = locale;
    // read() takes the value once and does not subscribe, so a change in this setting shows at the
    // next rebuild and not by itself.
    setup.isPharmacy = !container_.read(isNonViraroziProvider);
    setup.bengali = bn;
    setup.showsWarranty = container_.read(showsLineWarrantyProvider);
    setup.saleCreatedAt = shown.createdAt;
    for (int i = 0; i < items.size(); ++i) {
      if (i > 0) {
        // The line sits in a wrapper whose 12-pixel side margins match those of the item rows, so
        // it lines up with their text. It is added before every item but the first, so none trails
        // at the end.
        auto *divider = new QWidget(panel);
        auto *dividerRow = new QHBoxLayout(divider);
        dividerRow->setContentsMargins(12, 0, 12, 0);
        dividerRow->addWidget(detailDivider(divider));
        lines->addWidget(divider);
      }
      setup.item = items.at(i);
      lines->addWidget(new SaleDetailItemRow(setup, panel));
    }
    layout->addWidget(panel);
    layout->addSpacing(6);
  }
  // Before the lines have loaded the list is empty, and the stored subtotal is all there is to
  // work from; the figures are derived again at the rebuild that brings the detail.
  const SaleDiscountDisplay discount = deriveSaleDiscountDisplay(items, shown.subtotalMinor);
  layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Subtotal"), QStringLiteral("সাবটোটাল")),
                                salesMoneyText(discount.grossMinor, locale), false, std::nullopt, "sale-detail-subtotal", body_));
  if (discount.lineDiscountMinor > 0) {
    layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Line discount"), QStringLiteral("লাইন ছাড়")),
                                  minusMoney(discount.lineDiscountMinor, locale), false, ColorToken::danger,
                                  "sale-detail-line-discount", body_));
  }
  // This discount is held on the sale itself and is shown apart from the line discounts above; a
  // sale may have both, one or neither.
  if (shown.discountMinor > 0) {
    layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ছাড়")), minusMoney(shown.discountMinor, locale),
                                  false, ColorToken::danger, "sale-detail-discount", body_));
  }
  layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")), salesMoneyText(shown.vatMinor, locale),
                                false, std::nullopt, "sale-detail-vat", body_));
  layout->addWidget(detailDivider(body_));
  layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট")), salesMoneyText(shown.totalMinor, locale),
                                true, std::nullopt, "sale-detail-total", body_));
  // A total of 15000 with 5000 refunded leaves a net of 10000. The floor of 0 keeps a refund
  // larger than the total from showing as negative money.
  if (refunded > 0) {
    layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Refunded so far"), QStringLiteral("এ পর্যন্ত ফেরত")),
                                  minusMoney(refunded, locale), false, ColorToken::warning, "sale-detail-refunded", body_));
    layout->addWidget(keyValueRow(trEnBn(bn, QStringLiteral("Net after refund"), QStringLiteral("ফেরতের পর নিট")),
                                  salesMoneyText(std::max<qint64>(0, shown.totalMinor - refunded), locale), true, std::nullopt,
                                  "sale-detail-net", body_));
  }
  // Payments come with the detail only, and each gets a row of its own, so a sale paid in two ways
  // shows two amounts.
  if (detail_ && !detail_->payments.isEmpty()) {
    layout->addSpacing(6);
    for (const SalePayment &payment : detail_->payments) {
      auto *row = new QWidget(body_);
      row->setObjectName(QStringLiteral("sale-detail-payment"));
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(0, 2, 0, 2);
      line->setSpacing(8);
      auto *glyph = new QLabel(row);
      glyph->setPixmap(themedPixmap(salePaymentIcon(payment.provider), ColorToken::fgMuted, 16, row));
      line->addWidget(glyph);
      line->addWidget(saleActionText(salePaymentLabel(payment.provider, bn), kitTextTheme().bodyMedium, ColorToken::fg, row), 1);
      line->addWidget(saleActionText(salesMoneyText(payment.amountMinor, locale), kitTextTheme().bodyMedium, ColorToken::fg, row,
                                     QFont::DemiBold));
      layout->addWidget(row);
    }
  }
  layout->addSpacing(10);
  // Reprinting and sharing are given the whole detail, so their buttons wait until it has loaded.
  if (detail_) {
    layout->addWidget(new SaleReprintButton(container_, *detail_, body_));
    layout->addWidget(new SaleShareActions(container_, *detail_, body_));
  }
  // Follows the status and not the refunded amount, so a partly refunded sale that is still
  // completed keeps its buttons. A voided sale gets neither the notice nor the buttons.
  if (shown.status == SaleStatus::refunded) {
    layout->addWidget(new SaleRefundedNotice(body_));
  } else if (shown.status != SaleStatus::voided) {
    // The clock is read here, so the void window is judged afresh at each rebuild. The lambdas
    // capture this, which holds because the row sits under body_ and goes away with the sheet.
    layout->addWidget(new SaleActionRow(
        shown, *container_.read(clockProvider), [this] { if (onAction_) onAction_(SaleDetailAction::voidSale); },
        [this] { if (onAction_) onAction_(SaleDetailAction::refund); }, body_));
  }
  // Keeps the rows together at the top when the content is shorter than the scroll area.
  layout->addStretch(1);
}

}  // namespace tavro
