/*
 * Shows one payment as a receipt and offers to send it to the supplier. The payment comes from a
 * provider keyed by its id: the screen watches that provider, and each change schedules a rebuild
 * that reads the current value again and picks one of three pages (receipt, error or loading).
 * Retry only invalidates the provider, and the new page then arrives through the same watch. The
 * header stays in place while the page below it is replaced. A payment that was reversed, or is
 * itself a reversal, gets an explanation where the sending actions would be.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen_p.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

SupplierPaymentVoucherScreen::SupplierPaymentVoucherScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("supplier-voucher-screen"));
  // The language is taken from the parent when there is one, and it has to be known before the
  // header and the first page are built, since both use it.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  QToolButton *back = paperBackButton(QStringLiteral("supplier-voucher-back"), router_, this);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Payment voucher"), QStringLiteral("পেমেন্ট ভাউচার")), QString(), {}, back, this);
  stack_ = paperPageStack(this, header);
  const QPointer<SupplierPaymentVoucherScreen> self(this);
  // The callback ignores the value it is given, because rebuild() reads the provider itself. It
  // holds the screen weakly, so a change that arrives after the screen is gone does nothing.
  watch(this, container_, supplierPaymentVoucherProvider(id_), [self](const auto &) {
    if (self) self->scheduleRebuild();
  });
  // The first page is drawn directly, from whatever state the provider is in now, instead of
  // waiting for a change.
  rebuild();
  // A language switched while the voucher is open: it is told again in it, where it was scrolled, nothing
  // asked of the server again.
  watchPaperLanguage(this, bengali_, [this, header] {
    // The header isn't part of what rebuild() replaces, so its title is changed separately.
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("Payment voucher"), QStringLiteral("পেমেন্ট ভাউচার")));
    rebuildPaperInPlace(content_, [this] { rebuild(); });
  });
}

void SupplierPaymentVoucherScreen::scheduleRebuild() { rebuildPaperLater(this, rebuildPending_, &SupplierPaymentVoucherScreen::rebuild); }

// Replaces the whole page according to the provider's state. It keeps nothing from the page
// before, so it can be called at any time after the constructor has made stack_.
void SupplierPaymentVoucherScreen::rebuild() {
  const bool bn = bengali_;
  const AsyncValue<SupplierPaymentVoucherDto> value = container_.read(supplierPaymentVoucherProvider(id_));
  QWidget *page = nullptr;
  // A voucher already read stays on screen during a reload, even if the last try failed. Once a
  // failure is final, the error page takes over although an older value is still held. So value +
  // error + loading shows the receipt, value + error without loading shows the error, and an error
  // with no value shows the error in either case.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) {
    page = buildBody(value.value(), this);
  } else if (value.hasError()) {
    bool noClient = false;
    QString message;
    try {
      // The error is stored as an exception pointer, so throwing it again is the way to learn its
      // type. The handlers run from the particular types to the general one, because the first
      // that matches wins. An exception of some other kind leaves the message empty and the page
      // shows its title alone.
      std::rethrow_exception(value.error());
    } catch (const SupplierPaymentVoucherNoClient &) {
      noClient = true;
    } catch (const ApiErrorException &error) {
      message = humanErrorText(ErrorValue(error.error()), bn);
    } catch (const std::exception &error) {
      message = humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn);
    } catch (...) {
    }
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load voucher"), QStringLiteral("ভাউচার লোড করা যায়নি"));
    // The missing client is told as being offline, in fixed words; the other failures use the text
    // worked out above.
    setup.message = noClient ? trEnBn(bn, QStringLiteral("You need to be online."), QStringLiteral("অনলাইনে থাকতে হবে।")) : message;
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    // The retry action captures the container and a copy of the id rather than the screen, so it
    // does not depend on the screen's members. The container has to outlive the page.
    ProviderContainer *owner = &container_;
    const QString id = id_;
    setup.action = [owner, id] { owner->invalidate(supplierPaymentVoucherProvider(id)); };
    setup.tone = EmptyTone::danger;
    page = new EmptyState(setup, this);
    page->setObjectName(QStringLiteral("supplier-voucher-error"));
  } else {
    page = paperLoadingPage(QStringLiteral("supplier-voucher-loading"), this);
  }
  showPaperPage(stack_, content_, page);
}

// Builds the receipt from top to bottom: the card with number, amount, facts and supplier link,
// then the section for sending. It only reads the voucher, so a changed payment needs a new body.
QWidget *SupplierPaymentVoucherScreen::buildBody(const SupplierPaymentVoucherDto &voucher, QWidget *parent) {
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  const PaperBody body = paperBody(QStringLiteral("supplier-voucher-body"), parent);
  TonePanel *content = body.content;
  QVBoxLayout *column = body.column;

  const PaperCard voucherCard = paperCard(QStringLiteral("supplier-voucher-card"), 8, content);
  TonePanel *card = voucherCard.card;
  QVBoxLayout *cardColumn = voucherCard.column;
  cardColumn->addWidget(paperLabel(voucher.paymentNo, theme.titleMedium, ColorToken::fg, QStringLiteral("supplier-voucher-payment-no"), card, QFont::DemiBold));
  cardColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("The receipt for this one payment — no ledger."), QStringLiteral("এই একটি পেমেন্টের রসিদ — কোনো খতিয়ান নয়।")),
                                   theme.bodySmall, ColorToken::fgMuted, {}, card));
  // This is true only for a payment that was taken back later. An entry that is itself a reversal
  // is recognised further down by reversalOfPaymentId.
  const bool reversed = voucher.reversedAt.has_value();
  auto *amountBox = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, card);
  auto *amountColumn = new QVBoxLayout(amountBox);
  amountColumn->setContentsMargins(14, 10, 14, 10);
  amountColumn->setSpacing(2);
  amountColumn->addWidget(paperLabel(reversed ? trEnBn(bn, QStringLiteral("Amount, since reversed"), QStringLiteral("পরিমাণ — পরে ফেরত নেওয়া হয়েছে"))
                                              : trEnBn(bn, QStringLiteral("Amount paid"), QStringLiteral("পরিশোধিত অর্থ")),
                                     theme.bodySmall, ColorToken::fgMuted, QStringLiteral("supplier-voucher-amount-label"), amountBox));
  QLabel *amount = paperLabel(paperMoney(voucher.amountMinor, bn), theme.headlineSmall, reversed ? ColorToken::fgMuted : ColorToken::fg,
                              QStringLiteral("supplier-voucher-amount"), amountBox, QFont::Bold);
  // The amount stays readable but struck through, so that the receipt of a reversed payment can't
  // be taken for a valid one. Changing a copy of the label's font keeps its size and weight.
  if (reversed) {
    QFont font = amount->font();
    font.setStrikeOut(true);
    amount->setFont(font);
  }
  amountColumn->addWidget(amount);
  cardColumn->addWidget(amountBox);
  QString paidOn = QStringLiteral("—");
  // paidAt counts seconds since 1970 in UTC. Zero or a negative number is treated as no date and
  // leaves the dash; without this test a 0 would be printed as a day in January 1970.
  if (voucher.paidAt >= 1) paidOn = formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(voucher.paidAt, Qt::UTC), locale());
  // An invoice number that is present but empty counts as none, so the row then says the money was
  // an advance instead of staying blank.
  const QString against = voucher.invoiceNo && !voucher.invoiceNo->isEmpty() ? *voucher.invoiceNo
                                                                             : trEnBn(bn, QStringLiteral("Advance / on account"), QStringLiteral("অগ্রিম / হিসাবে জমা"));
  cardColumn->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Paid to"), QStringLiteral("যাকে দেওয়া হয়েছে")), voucher.supplierName, QStringLiteral("supplier-voucher-supplier"), card));
  cardColumn->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Paid on"), QStringLiteral("পরিশোধের তারিখ")), paidOn, QStringLiteral("supplier-voucher-paid-on"), card));
  cardColumn->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Method"), QStringLiteral("মাধ্যম")), supplierPaymentMethodLabel(voucher.method, bn),
                                         QStringLiteral("supplier-voucher-method"), card));
  cardColumn->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Reference"), QStringLiteral("রেফারেন্স")), voucher.reference.value_or(QStringLiteral("—")),
                                         QStringLiteral("supplier-voucher-reference"), card));
  cardColumn->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Against invoice"), QStringLiteral("যে চালানের বিপরীতে")), against, QStringLiteral("supplier-voucher-invoice"), card));
  // Without a supplier id there is no page to open, so the button is left out.
  if (!voucher.supplierId.isEmpty()) {
    auto *open = new QPushButton(themedIcon(QStringLiteral("person-vcard"), ColorToken::accent, card), trEnBn(bn, QStringLiteral("Open supplier"), QStringLiteral("সরবরাহকারী দেখুন")), card);
    open->setObjectName(QStringLiteral("supplier-voucher-open-supplier"));
    open->setProperty("variant", QStringLiteral("text"));
    const QPointer<Router> target(router_);
    // The id is encoded so that it remains one path segment: "a/b" becomes "a%2Fb" and does not
    // add a level to the route.
    const QString location = QStringLiteral("/home/purchasing/suppliers/") + encodeUriComponent(voucher.supplierId);
    // The click uses its own weak router pointer and the finished location, so it needs neither
    // the voucher nor the members of the screen.
    connect(open, &QPushButton::clicked, this, [target, location] { pushLater(target, location); });
    cardColumn->addWidget(open, 0, Qt::AlignLeft);
  }
  column->addWidget(card);

  column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Send this voucher to the supplier"), QStringLiteral("সরবরাহকারীকে এই ভাউচার পাঠান")), theme.titleSmall, ColorToken::fg,
                               QStringLiteral("supplier-voucher-send-heading"), content, QFont::DemiBold));
  // Both fields must be empty for the sending actions to appear. A payment with only reversedAt
  // set, or only reversalOfPaymentId set, gets the explanation below instead.
  if (!voucher.reversedAt && !voucher.reversalOfPaymentId) {
    column->addWidget(new SendSupplierDocActions(container_, supplierPaymentVoucherShareProvider, id_, supplierVoucherCopy(), QStringLiteral("send-supplier-voucher"),
                                                 voucher.supplierPhone, voucher.supplierEmail, QStringList{voucher.paymentNo}, content));
  } else {
    const QString blocked =
        reversed ? trEnBn(bn,
                          QStringLiteral("This payment was reversed, so it cannot be sent as a payment notice — the supplier would be told they were paid. Send "
                                         "the reversal voucher instead."),
                          QStringLiteral("এই পেমেন্ট ফেরত নেওয়া হয়েছে, তাই এটি পরিশোধের খবর হিসেবে পাঠানো যাবে না — সরবরাহকারী ভাববেন টাকা পেয়েছেন। এর বদলে ফেরত ভাউচারটি পাঠান।"))
                 : trEnBn(bn, QStringLiteral("This document is a reversal, not a payment. There is no payment notice to send for it."),
                          QStringLiteral("এই কাগজটি একটি ফেরত এন্ট্রি, পেমেন্ট নয়। এর জন্য পাঠানোর মতো কোনো পরিশোধের খবর নেই।"));
    column->addWidget(paperLabel(blocked, theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("supplier-voucher-send-blocked"), content));
  }
  return closePaperBody(body);
}

}  // namespace tavro
