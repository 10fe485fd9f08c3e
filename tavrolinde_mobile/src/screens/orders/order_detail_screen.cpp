/*
 * Shows one order in full and lets the user change its status, contact the customer, print the
 * instalment invoice and reach the courier card. The order's provider drives the screen: a change
 * in it, in the kind of shop or in the language calls rebuild(), which reads the provider and
 * replaces the whole scroll content. The courier card and the invoice button are carried over, so
 * work they have running goes on. changeStatus() lets one move run at a time through applying_,
 * which updateStatusButtons() mirrors onto the buttons, and ends an answered move by invalidating
 * the provider, so the new status arrives through rebuild().
 */
#include "tavrolinde_mobile/src/screens/orders/order_detail_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/orders/courier_shipment_card_p.h"
#include "tavrolinde_mobile/src/screens/orders/emi_invoice_print_button_p.h"
#include "tavrolinde_mobile/src/screens/orders/order_badges_p.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace order_detail_detail {

// Folds a missing value and an empty one into one case. A non-empty result also proves that the
// optional is set, which is why the callers below may dereference it after that single test.
QString text(const std::optional<QString> &value) { return value.value_or(QString()); }

QString qtyText(qint64 qty, bool bn) {
  // The two patterns group differently: 1234567 becomes 12,34,567 in the Bengali one, there in
  // Bengali digits, and 1,234,567 in the English one.
  return IcuFormat::number(qty, bn ? QStringLiteral("#,##,##0") : QStringLiteral("#,##0"), bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US"),
                           RoundingMode::halfAwayFromZero);
}

// An exception_ptr can only be looked into by throwing it again. An OrdersFailure yields the text
// of the error it carries; another exception, or a null pointer, ends in the text of an empty
// ErrorValue. Null is tested first because rethrowing it is undefined.
QString failureText(const std::exception_ptr &error, bool bn) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const OrdersFailure &failure) {
    return humanErrorText(ErrorValue(failure.error()), bn);
  } catch (...) {
  }
  return humanErrorText(ErrorValue(), bn);
}

// A titled card: its frame and the column its rows go in.
struct Card {
  // Neither pointer is owned by the struct: the frame belongs to its Qt parent and the column to
  // the frame, so a Card may be copied and dropped freely.
  TonePanel *frame;
  QVBoxLayout *column;
};

Card card(const char *key, const QString &title, QWidget *parent) {
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  frame->setObjectName(QString::fromLatin1(key));
  auto *column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  column->addWidget(rxLabel(title, kitTextTheme().titleSmall, ColorToken::fg, frame, QFont::DemiBold));
  return {frame, column};
}

// A label and its value side by side; the value keyed `key`.
void meta(const Card &card, const char *key, const QString &label, const QString &value) {
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  QLabel *caption = rxLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, card.frame);
  // Each row has a layout of its own, so a fixed caption width is what lines the values up below
  // one another.
  caption->setFixedWidth(128);
  caption->setWordWrap(true);
  row->addWidget(caption, 0, Qt::AlignTop);
  QLabel *shown = rxLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, card.frame);
  shown->setObjectName(QString::fromLatin1(key));
  shown->setWordWrap(true);
  // Lets a phone number, an address or a payment reference be marked with the mouse and copied.
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(shown, 1);
  card.column->addLayout(row);
}

QString monthsText(qint64 months, bool bn) {
  // Bengali has one form for every count, while English gives "1 month" but "0 months" and "12
  // months".
  if (bn) return localizedInt(months, true) + QStringLiteral(" মাস");
  return QString::number(months) + (months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
}

// Counts ASCII digits only, the same set that digitsOf() keeps, so a phone that passes this test
// yields a number that is not empty.
bool hasDigit(const QString &text) {
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
  }
  return false;
}

QString digitsOf(const QString &text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  return digits;
}

}  // namespace order_detail_detail

namespace odd = order_detail_detail;

QString orderStatusErrorText(const OrdersError &error, bool bengali) {
  if (error.code() == QLatin1String("invalid_transition")) {
    return trEnBn(bengali, QStringLiteral("That transition is not allowed"), QStringLiteral("এই অবস্থায় বদলানো যায় না"));
  }
  if (error.code() == QLatin1String("no_op")) {
    return trEnBn(bengali, QStringLiteral("Order is already in that state"), QStringLiteral("অর্ডারটি আগে থেকেই এই অবস্থায় আছে"));
  }
  if (error.code() == QLatin1String("forbidden")) {
    return trEnBn(bengali, QStringLiteral("Not permitted (manager approval required)"), QStringLiteral("অনুমতি নেই (ম্যানেজারের অনুমোদন লাগবে)"));
  }
  // Other codes show the error's own message, on which the chosen language has no influence.
  return error.message();
}

// Builds just the lasting frame: the header with its back button and an empty scroll area. What
// depends on the order is made in rebuild().
OrderDetailScreen::OrderDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("order-detail-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("order-detail-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/orders")); });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  outer->addWidget(header);
  // Holds both wordings of the texts outside the scroll content. rebuild() does not touch these,
  // so the locale handler below has to set them again by itself.
  TwoLanguageTexts words(bn);
  words.say([back](const QString &text) { back->setToolTip(text); }, "Back", "পেছনে");
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Order detail", "অর্ডারের বিবরণ");
  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("order-detail-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);
  // Registered after body_ has been set up, because rebuild() works on it.
  watch(this, container_, orderDetailProvider(id_), [this](const auto &) { rebuild(); });
  // These two providers decide which parts content() adds: the instalment card needs the first to
  // be true, the prescription button needs the second to be false.
  watch(this, container_, isGadgetProvider, [this](const auto &) { rebuild(); });
  watch(this, container_, isNonViraroziProvider, [this](const auto &) { rebuild(); });
  // A language switched while the order is open: it is told again in it where it was scrolled, nothing
  // asked of the server again (the courier card and the invoice button turn themselves).
  watchLocale(this, [this, words] {
    words.tellAgain(isBengaliContext(this));
    // Taken before rebuild(), which swaps the widget inside the scroll area and would lose the
    // position.
    const int place = scrollPlaceOf(body_);
    rebuild();
    restoreScrollPlace(body_, place);
  });
}

// Invalidating is enough: the watch set up in the constructor sees the provider's new state and
// calls rebuild().
void OrderDetailScreen::reload() { container_.invalidate(orderDetailProvider(id_)); }

// Builds the new content next to the old and then swaps the two. The states are tested in a fixed
// order: a value is shown even when the provider is loading again or holds an error besides it, an
// error only when there is no value, and the spinner when there is neither.
void OrderDetailScreen::rebuild() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<OrderDetail> value = container_.read(orderDetailProvider(id_));
  // The courier card and the invoice button outlive the content they sit in.
  for (QWidget *kept : {static_cast<QWidget *>(courier_.data()), static_cast<QWidget *>(emiPrint_.data())}) {
    if (!kept) continue;
    // Qt deletes children together with their parent, so both widgets are moved up to the screen
    // before the old content goes. They stay hidden there until content() places them again.
    kept->hide();
    kept->setParent(this);
  }
  // The entries point at buttons of the old content. They have to go before those buttons are
  // deleted, or updateStatusButtons() would use dead pointers; content() fills the list with the
  // new ones.
  statusButtons_.clear();
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The error block and the spinner start a quarter of the window's height down, but at least 60:
  // a height of 800 gives 200, one of 200 gives 60.
  const int lowered = std::max(60, window()->height() / 4);
  // Both flags repeat the conditions under which content() places the kept widgets and must stay
  // in step with them. Otherwise a widget just placed would be deleted below, or an unused one
  // would stay hidden under the screen.
  bool showsCourier = false;
  bool showsEmi = false;
  if (value.hasValue()) {
    const OrderDetail &order = value.value();
    showsCourier = !odd::text(order.deliveryAddress).isEmpty();
    showsEmi = order.emi.has_value() && container_.read(isGadgetProvider);
    column->addWidget(content(order, holder));
  } else if (value.hasError()) {
    // The retry callback holds a guarded pointer, so calling it after the screen has gone does
    // nothing.
    const QPointer<OrderDetailScreen> self(this);
    EmptyState *failed = loadFailedBlock(QStringLiteral("order-detail-error"), bn,
                                         {trEnBn(bn, QStringLiteral("Could not load order"), QStringLiteral("অর্ডার লোড করা যায়নি")),
                                          odd::failureText(value.error(), bn),
                                          [self] {
                                            if (self) self->reload();
                                          }},
                                         holder);
    column->addSpacing(lowered);
    column->addWidget(failed);
  } else {
    auto *spinner = new ButtonSpinner(32, ColorToken::accent, holder);
    spinner->setObjectName(QStringLiteral("order-detail-loading"));
    column->addSpacing(lowered);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
  // During a load without a value it is not yet known whether the order needs the two widgets, so
  // they are kept. Once there is a value or an error, one that has no place in the content is
  // dropped.
  if (!value.isLoading() || value.hasValue()) {
    if (courier_ && !showsCourier) courier_->deleteLater();
    if (emiPrint_ && !showsEmi) emiPrint_->deleteLater();
  }
  // setWidget() deletes the widget it replaces at once. Taking the old one out and using
  // deleteLater() lets a handler of one of its buttons, perhaps still on the call stack, return
  // first.
  QWidget *old = body_->takeWidget();
  if (old) old->deleteLater();
  body_->setWidget(holder);
  // The new buttons start out enabled and know nothing of a move in progress; this gives them the
  // state kept in applying_.
  updateStatusButtons();
}

// Makes the page for one order from scratch. Optional details without a value are left out, while
// a missing name or phone shows a dash. Besides returning the page it fills statusButtons_ and
// creates courier_ and emiPrint_ when they are first needed, so it has to run after rebuild() has
// cleared the list and rescued the two widgets.
QWidget *OrderDetailScreen::content(const OrderDetail &order, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  const QString dash = QString::fromUtf8("—");
  auto *page = new QWidget(parent);
  page->setObjectName(QStringLiteral("order-detail-content"));
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);

  // Header: the number, when it was placed, its two badges.
  auto *header = new QVBoxLayout;
  header->setSpacing(4);
  QLabel *number = rxLabel(order.orderNo, kitTextTheme().titleLarge, ColorToken::fg, page, QFont::DemiBold);
  number->setObjectName(QStringLiteral("order-detail-number"));
  number->setWordWrap(true);
  header->addWidget(number);
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  QLabel *placed = rxLabel(formatDhakaDateTime(order.placedAtDateTime(), locale), kitTextTheme().bodySmall, ColorToken::fgMuted, page);
  placed->setObjectName(QStringLiteral("order-detail-placed"));
  header->addWidget(placed);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  badges->addWidget(new OrderStatusBadge(order.orderStatus, bn, page));
  badges->addWidget(new PaymentStatusBadge(order.paymentStatus, bn, page));
  badges->addStretch(1);
  header->addSpacing(4);
  header->addLayout(badges);
  column->addLayout(header);

  // Lines and the four totals, all four even at zero.
  const odd::Card lines = odd::card("order-detail-lines-card", trEnBn(bn, QStringLiteral("Line items"), QStringLiteral("পণ্যের তালিকা")), page);
  for (qsizetype i = 0; i < order.items.size(); ++i) {
    const OrderItemLine &line = order.items[i];
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    QLabel *name = rxLabel(line.name, kitTextTheme().bodyMedium, ColorToken::fg, lines.frame, QFont::DemiBold);
    name->setObjectName(QStringLiteral("order-detail-line-name-%1").arg(i));
    name->setWordWrap(true);
    left->addWidget(name);
    if (line.sku && !line.sku->isEmpty()) left->addWidget(rxLabel(*line.sku, kitTextTheme().labelSmall, ColorToken::fgMuted, lines.frame));
    QLabel *qty = rxLabel(odd::qtyText(line.qty, bn) + QStringLiteral(" × ") + orderMoney(line.unitPriceMinor, bn), kitTextTheme().bodySmall,
                          ColorToken::fgMuted, lines.frame);
    qty->setObjectName(QStringLiteral("order-detail-line-qty-%1").arg(i));
    left->addWidget(qty);
    row->addLayout(left, 1);
    // Shown as the order carries it and not worked out from quantity and unit price; the four
    // totals below are taken over in the same way.
    QLabel *total = rxLabel(orderMoney(line.lineTotalMinor, bn), kitTextTheme().bodyMedium, ColorToken::fg, lines.frame);
    total->setObjectName(QStringLiteral("order-detail-line-total-%1").arg(i));
    row->addWidget(total, 0, Qt::AlignTop);
    lines.column->addLayout(row);
  }
  auto *rule = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, lines.frame);
  rule->setFixedHeight(1);
  lines.column->addWidget(rule);
  const struct {
    const char *key;
    QString label;
    qint64 minor;
    bool strong;
  } totals[] = {
      {"order-detail-subtotal", trEnBn(bn, QStringLiteral("Subtotal"), QStringLiteral("উপমোট")), order.subtotalMinor, false},
      {"order-detail-delivery-fee", trEnBn(bn, QStringLiteral("Delivery fee"), QStringLiteral("ডেলিভারি চার্জ")), order.deliveryFeeMinor, false},
      {"order-detail-vat", trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")), order.vatMinor, false},
      {"order-detail-total", trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট")), order.totalMinor, true},
  };
  for (const auto &t : totals) {
    auto *row = new QHBoxLayout;
    const TextStyle &style = t.strong ? kitTextTheme().titleSmall : kitTextTheme().bodyMedium;
    row->addWidget(rxLabel(t.label, style, t.strong ? ColorToken::fg : ColorToken::fgMuted, lines.frame,
                           t.strong ? std::optional<int>(QFont::DemiBold) : std::nullopt),
                   1);
    QLabel *amount = rxLabel(orderMoney(t.minor, bn), style, ColorToken::fg, lines.frame,
                             t.strong ? std::optional<int>(QFont::DemiBold) : std::nullopt);
    amount->setObjectName(QString::fromLatin1(t.key));
    row->addWidget(amount);
    lines.column->addLayout(row);
  }
  column->addWidget(lines.frame);

  // The status change, when the order may move on.
  const QList<OrderStatus> targets = offeredOrderTargets(order.orderStatus);
  if (!targets.isEmpty()) {
    const odd::Card status = odd::card("order-detail-status-card", trEnBn(bn, QStringLiteral("Update status"), QStringLiteral("অবস্থা বদলান")), page);
    auto *flowHolder = new QWidget(status.frame);
    auto *flow = new FlowLayout(8, 8, flowHolder);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const OrderStatus target : targets) {
      const bool danger = isDestructiveOrderTarget(target);
      QPushButton *button = rxButton(QStringLiteral("order-detail-status-") + orderStatusWire(target), orderStatusActionLabel(target, bn),
                                     danger ? RxButtonLook::danger : RxButtonLook::filled, flowHolder);
      button->setMinimumHeight(40);
      auto *spinner = new ButtonSpinner(16, danger ? ColorToken::dangerFg : ColorToken::accentFg, button);
      spinner->setObjectName(QStringLiteral("order-detail-status-spinner"));
      spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
      auto *inside = new QHBoxLayout(button);
      inside->setContentsMargins(0, 0, 0, 0);
      inside->addWidget(spinner, 0, Qt::AlignCenter);
      flow->addWidget(button);
      statusButtons_.append({target, button, spinner});
      // The handler carries the target by value and no pointer to the button, because a rebuild
      // may delete the button while the move is still running.
      connect(button, &QPushButton::clicked, this, [this, target] { fireAndForget(changeStatus(target), QStringLiteral("order-status")); });
    }
    status.column->addWidget(flowHolder);
    column->addWidget(status.frame);
  }

  if (!odd::text(order.deliveryAddress).isEmpty()) {
    // A card rescued by rebuild() is used again, so a booking in progress keeps its state.
    // setParent() leaves a widget hidden, hence the show() below.
    if (!courier_) courier_ = new CourierShipmentCard(container_, order.id, page);
    courier_->setParent(page);
    column->addWidget(courier_);
    courier_->show();
  }

  // The customer, with call and chat links for a phone that has digits.
  const odd::Card customer = odd::card("order-detail-customer-card", trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), page);
  const QString name = odd::text(order.customerName);
  const QString phone = odd::text(order.customerPhone);
  odd::meta(customer, "order-detail-name", trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), name.isEmpty() ? dash : name);
  odd::meta(customer, "order-detail-phone", trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), phone.isEmpty() ? dash : phone);
  if (!odd::text(order.deliveryAddress).isEmpty()) {
    odd::meta(customer, "order-detail-address", trEnBn(bn, QStringLiteral("Address"), QStringLiteral("ঠিকানা")), *order.deliveryAddress);
  }
  if (!odd::text(order.deliverySlot).isEmpty()) {
    odd::meta(customer, "order-detail-slot", trEnBn(bn, QStringLiteral("Delivery slot"), QStringLiteral("ডেলিভারির সময়")),
              deliverySlotLabel(*order.deliverySlot, bn));
  }
  if (odd::hasDigit(phone)) {
    auto *links = new QHBoxLayout;
    links->setSpacing(8);
    QPushButton *call = rxButton(QStringLiteral("order-detail-call"), trEnBn(bn, QStringLiteral("Call"), QStringLiteral("কল করুন")),
                                 RxButtonLook::outlined, customer.frame, QStringLiteral("phone"));
    QPushButton *chat = rxButton(QStringLiteral("order-detail-whatsapp"), QStringLiteral("WhatsApp"), RxButtonLook::outlined, customer.frame,
                                 QStringLiteral("chat-dots"));
    // The call link keeps the phone as written, while the chat link takes the digits alone: "+880
    // 12-34" adds 8801234 to the base address.
    const QUrl callUrl(QStringLiteral("tel:") + phone);
    const QUrl chatUrl(QString::fromLatin1(kWhatsAppChatLinkBase) + odd::digitsOf(phone));
    connect(call, &QPushButton::clicked, this, [this, callUrl] { launch(callUrl); });
    connect(chat, &QPushButton::clicked, this, [this, chatUrl] { launch(chatUrl); });
    links->addWidget(call);
    links->addWidget(chat);
    links->addStretch(1);
    customer.column->addLayout(links);
  }
  column->addWidget(customer.frame);

  // The instalment plan, in a gadget shop only.
  if (order.emi && container_.read(isGadgetProvider)) {
    const OrderEmiPlan &plan = *order.emi;
    const odd::Card emi = odd::card("order-emi-card", trEnBn(bn, QStringLiteral("Installment plan"), QStringLiteral("কিস্তির পরিকল্পনা")), page);
    odd::meta(emi, "order-detail-emi-months", trEnBn(bn, QStringLiteral("Months"), QStringLiteral("মাস")), odd::monthsText(plan.months, bn));
    odd::meta(emi, "order-detail-emi-monthly", trEnBn(bn, QStringLiteral("Monthly"), QStringLiteral("মাসিক")), orderMoney(plan.monthlyMinor, bn));
    // Amounts are in minor units, so 1 is the smallest down payment there is; zero or less leaves
    // the row out.
    if (plan.downPaymentMinor >= 1) {
      odd::meta(emi, "order-detail-emi-down", trEnBn(bn, QStringLiteral("Down payment"), QStringLiteral("ডাউন পেমেন্ট")),
                orderMoney(plan.downPaymentMinor, bn));
    }
    if (!odd::text(plan.provider).isEmpty()) {
      odd::meta(emi, "order-detail-emi-provider", trEnBn(bn, QStringLiteral("Provider"), QStringLiteral("প্রদানকারী")),
                emiProviderLabel(*plan.provider, bn));
    }
    if (!emiPrint_) emiPrint_ = new EmiInvoicePrintButton(container_, order, emi.frame);
    // A button carried over from an earlier rebuild still holds the order of that time, so the
    // current one is handed to it on every pass.
    emiPrint_->setOrder(order);
    emiPrint_->setParent(emi.frame);
    emi.column->addSpacing(4);
    emi.column->addWidget(emiPrint_);
    emiPrint_->show();
    column->addWidget(emi.frame);
  }

  // How it is paid and fulfilled, where it came from.
  const odd::Card details = odd::card("order-detail-details-card", trEnBn(bn, QStringLiteral("Details"), QStringLiteral("বিস্তারিত")), page);
  odd::meta(details, "order-detail-payment-method", trEnBn(bn, QStringLiteral("Payment method"), QStringLiteral("পেমেন্টের ধরন")),
            paymentMethodLabel(order.paymentMethod, bn));
  if (!odd::text(order.paymentTxnRef).isEmpty()) {
    odd::meta(details, "order-detail-payment-ref", trEnBn(bn, QStringLiteral("Payment reference"), QStringLiteral("পেমেন্ট রেফারেন্স")),
              *order.paymentTxnRef);
  }
  if (!odd::text(order.fulfillmentType).isEmpty()) {
    odd::meta(details, "order-detail-fulfillment", trEnBn(bn, QStringLiteral("Fulfillment"), QStringLiteral("সরবরাহের ধরন")),
              fulfillmentLabel(*order.fulfillmentType, bn));
  }
  if (!odd::text(order.deliveryArea).isEmpty()) {
    odd::meta(details, "order-detail-area", trEnBn(bn, QStringLiteral("Delivery area"), QStringLiteral("ডেলিভারি এলাকা")), *order.deliveryArea);
  }
  if (!odd::text(order.source).isEmpty()) {
    odd::meta(details, "order-detail-source", trEnBn(bn, QStringLiteral("Source"), QStringLiteral("উৎস")), orderSourceLabel(*order.source, bn));
  }
  // A plain read is enough, as the constructor's watch on the same provider rebuilds the page when
  // the value changes.
  if (!container_.read(isNonViraroziProvider) && !odd::text(order.prescriptionId).isEmpty()) {
    QPushButton *rx = rxButton(QStringLiteral("order-detail-view-prescription"),
                               trEnBn(bn, QStringLiteral("View prescription"), QStringLiteral("প্রেসক্রিপশন দেখুন")), RxButtonLook::outlined,
                               details.frame, QStringLiteral("file-medical"));
    // Worked out now and captured by value: the press comes long after order, a reference to a
    // local of rebuild(), has ceased to exist.
    const QString location = QStringLiteral("/home/rx/server/") + encodeUriComponent(*order.prescriptionId);
    connect(rx, &QPushButton::clicked, this, [this, location] { pushLater(router_, location); });
    auto *rxRow = new QHBoxLayout;
    rxRow->addWidget(rx);
    rxRow->addStretch(1);
    details.column->addLayout(rxRow);
  }
  if (!odd::text(order.notes).isEmpty()) {
    QLabel *notes = rxLabel(*order.notes, kitTextTheme().bodySmall, ColorToken::fgMuted, details.frame);
    notes->setObjectName(QStringLiteral("order-detail-notes"));
    notes->setWordWrap(true);
    details.column->addWidget(notes);
  }
  column->addWidget(details.frame);
  return page;
}

// Brings every status button in line with applying_. When it is empty, all are enabled and none
// spins, since an empty optional equals no target. While it is set, all are disabled and only the
// button of that target shows its spinner.
void OrderDetailScreen::updateStatusButtons() {
  for (const StatusButton &entry : statusButtons_) {
    const bool busy = applying_ == entry.target;
    entry.button->setEnabled(!applying_.has_value());
    entry.spinner->setVisible(busy);
    entry.button->setProperty("busy", busy);
    // The spinner takes the label's place.
    const QString label = orderStatusActionLabel(entry.target, isBengaliContext(this));
    entry.button->setText(busy ? QString() : label);
    // Without its text the button would shrink around the spinner, so its minimum width is held at
    // that of the label plus 32: a label 90 wide gives 122.
    if (busy) entry.button->setMinimumWidth(entry.button->fontMetrics().horizontalAdvance(label) + 32);
  }
}

// Moves the order to target, after a confirmation for the destructive ones. Every co_await can
// outlast the screen, so self is tested after each before a member is used.
QCoro::Task<void> OrderDetailScreen::changeStatus(OrderStatus target) {
  if (applying_) co_return;
  const QPointer<OrderDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  if (isDestructiveOrderTarget(target)) {
    RxConfirmSetup setup;
    setup.key = QStringLiteral("order-detail-confirm");
    setup.title = orderStatusActionLabel(target, bn);
    setup.text = target == OrderStatus::cancelled
                     ? trEnBn(bn, QStringLiteral("This order will be cancelled and reserved stock released."),
                              QStringLiteral("অর্ডারটি বাতিল হবে এবং রাখা স্টক ছেড়ে দেওয়া হবে।"))
                     : trEnBn(bn, QStringLiteral("This order will be refunded. This cannot be undone."),
                              QStringLiteral("অর্ডারটির টাকা ফেরত দেওয়া হবে। এটি আর ফেরানো যাবে না।"));
    setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("থাক"));
    setup.confirmLabel = orderStatusActionLabel(target, bn);
    setup.confirmLook = RxButtonLook::danger;
    const bool confirmed = co_await askRxConfirm(this, setup);
    // While the question was open the screen may have closed, the user may have said no, or
    // another move may have begun. self comes first because applying_ is a member and must not be
    // read on a deleted screen.
    if (!self || !confirmed || applying_) co_return;
  }
  // Asked before applying_ is set, so leaving here needs no clean-up of the buttons.
  if (!canAskOrders(container_)) co_return;
  applying_ = target;
  updateStatusButtons();
  const std::optional<OrdersResult<OrderStatus>> moved = co_await moveOrderStatus(container_, id_, target);
  if (!self) co_return;
  // Cleared before the answer is looked at, so each way out below leaves the buttons usable.
  applying_.reset();
  updateStatusButtons();
  // No answer at all: the buttons are free again, but no notice is shown and the order is not
  // loaded anew.
  if (!moved) co_return;
  const OrdersResult<OrderStatus> &answer = *moved;
  if (answer.isOk()) {
    rxSnack(this, trEnBn(bn, QStringLiteral("Status updated"), QStringLiteral("অবস্থা বদলানো হয়েছে")));
  } else {
    rxSnack(this, orderStatusErrorText(answer.error(), bn), true);
  }
  // Done after a refusal too, since a code such as no_op can mean that the order has moved on
  // since it was loaded.
  reload();
}

// A missing launcher, a launch that reports failure and an exception all end in the same notice.
void OrderDetailScreen::launch(const QUrl &url) {
  bool opened = false;
  try {
    const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
    opened = launcher && launcher->launch(url);
  } catch (...) {
    opened = false;
  }
  if (!opened) rxSnack(this, trEnBn(this, QStringLiteral("Could not open"), QStringLiteral("খোলা যায়নি")), true);
}

void OrderDetailScreen::keyPressEvent(QKeyEvent *event) {
  // F5 is used up here. Other keys go to the base class, which by default ignores them so that
  // they travel on to the parent widget.
  if (event->key() == Qt::Key_F5) {
    reload();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
