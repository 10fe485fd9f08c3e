/*
 * Shows the courier side of one order: the newest shipment with its progress, or a row for booking
 * a courier. The card watches the order's shipments, the courier list and the language, and a
 * change in any of them leads to rebuild(), which throws the old content away and builds it again
 * from the current values. Since no widget inside the content outlives a rebuild, what has to last
 * is kept in the card: chosen_ for the picked courier and busy_ for a call under way. book() and
 * refresh() are coroutines started by the buttons; they set busy_, rebuild, wait for the answer,
 * clear busy_ and rebuild again.
 */
#include "tavrolinde_mobile/src/screens/orders/courier_shipment_card_p.h"

#include "tavrolinde_mobile/src/screens/orders/order_badges.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace courier_card_detail {

// Diameter of a step's circle in pixels. The connecting lines, the label position and the size
// hint are all worked out from it, so a change here moves them together.
constexpr int kDot = 18;

// Rethrowing is the way to get at the type behind an exception_ptr. A null pointer, or something
// thrown that is not a std::exception, ends at the plain "Error".
QString failureText(const std::exception_ptr &error) {
  try {
    // Rethrowing a null exception_ptr is undefined behaviour, hence the test first.
    if (error) std::rethrow_exception(error);
  } catch (const OrdersFailure &failure) {
    return failure.error().message();
  } catch (const std::exception &other) {
    return QString::fromUtf8(other.what());
  } catch (...) {
  }
  return QStringLiteral("Error");
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a status is added. Failed leaves the switch and takes the danger colours below.
TokenPill::Look chipLook(ShipmentStatus status) {
  switch (status) {
    case ShipmentStatus::created:
    case ShipmentStatus::pickedUp:
    case ShipmentStatus::inTransit: return {QString(), ColorToken::accentStrong, ColorToken::accentSubtle};
    case ShipmentStatus::delivered: return {QString(), ColorToken::successStrong, ColorToken::successSubtle};
    case ShipmentStatus::returned: return {QString(), ColorToken::warningStrong, ColorToken::warningSubtle};
    case ShipmentStatus::cancelled: return {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
    case ShipmentStatus::failed: break;
  }
  return {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle};
}

// Decides whether the Refresh button is enabled. Failed counts as refreshable; delivered, returned
// and cancelled do not.
bool refreshable(ShipmentStatus status) {
  return status == ShipmentStatus::created || status == ShipmentStatus::pickedUp || status == ShipmentStatus::inTransit ||
         status == ShipmentStatus::failed;
}

// Index of the step the timeline stands on, 0 to 3, matching the order of CourierTimeline's
// labels. The default covers created, and also returned, cancelled and failed, for which
// shipmentView() draws no timeline.
int stepOf(ShipmentStatus status) {
  switch (status) {
    case ShipmentStatus::pickedUp: return 1;
    case ShipmentStatus::inTransit: return 2;
    case ShipmentStatus::delivered: return 3;
    default: return 0;
  }
}

}  // namespace courier_card_detail

namespace courd = courier_card_detail;

// A provider key without a name of its own is shown with its first letter raised, so "acme"
// becomes "Acme". The result is for display only; booking uses the raw key.
QString courierProviderLabel(const QString &provider, bool bengali) {
  if (provider == QLatin1String("stub")) return trEnBn(bengali, QStringLiteral("Test courier"), QStringLiteral("টেস্ট কুরিয়ার"));
  if (provider == QLatin1String("pathao")) return QStringLiteral("Pathao");
  if (provider == QLatin1String("steadfast")) return QStringLiteral("Steadfast");
  if (provider == QLatin1String("redx")) return QStringLiteral("RedX");
  if (provider.isEmpty()) return provider;
  return provider.left(1).toUpper() + provider.mid(1);
}

QString shipmentStatusLabel(ShipmentStatus status, bool bengali) {
  switch (status) {
    case ShipmentStatus::created: return trEnBn(bengali, QStringLiteral("Booked"), QStringLiteral("বুক হয়েছে"));
    case ShipmentStatus::pickedUp: return trEnBn(bengali, QStringLiteral("Picked up"), QStringLiteral("সংগ্রহ হয়েছে"));
    case ShipmentStatus::inTransit: return trEnBn(bengali, QStringLiteral("In transit"), QStringLiteral("পথে আছে"));
    case ShipmentStatus::delivered: return trEnBn(bengali, QStringLiteral("Delivered"), QStringLiteral("ডেলিভারি হয়েছে"));
    case ShipmentStatus::returned: return trEnBn(bengali, QStringLiteral("Returned"), QStringLiteral("ফেরত এসেছে"));
    case ShipmentStatus::cancelled: return trEnBn(bengali, QStringLiteral("Cancelled"), QStringLiteral("বাতিল"));
    case ShipmentStatus::failed: break;
  }
  return trEnBn(bengali, QStringLiteral("Failed"), QStringLiteral("ব্যর্থ"));
}

// Picks the shipment with the greatest createdAt in one pass, so the list need not be sorted. An
// empty list gives nullopt, which rebuild() takes as "nothing booked yet".
std::optional<Shipment> latestShipment(const QList<Shipment> &shipments) {
  std::optional<Shipment> latest;
  for (const Shipment &shipment : shipments) {
    // With >= a tie goes to the shipment further down the list: of two created at the same moment,
    // the second is returned.
    if (!latest || shipment.createdAt >= latest->createdAt) latest = shipment;
  }
  return latest;
}

// The keys of the bookable couriers, in the order given. nullopt stands for a list that has not
// loaded or has failed.
QStringList offeredCouriers(const std::optional<QList<CourierProviderInfo>> &providers) {
  QStringList offered;
  if (providers) {
    for (const CourierProviderInfo &info : *providers) {
      if (info.bookable()) offered.append(info.provider);
    }
  }
  // Keeps the result from ever being empty, which bookingRow() relies on when it calls first(). No
  // list and a list with nothing bookable both end here.
  if (offered.isEmpty()) offered.append(QStringLiteral("stub"));
  return offered;
}

// Status and language are fixed at construction; the card makes a new timeline on each rebuild
// instead of updating one. Only the colours are looked up while painting, so a theme change needs
// no more than a repaint.
CourierTimeline::CourierTimeline(ShipmentStatus status, bool bengali, QWidget *parent)
    : QWidget(parent), current_(courd::stepOf(status)) {
  setObjectName(QStringLiteral("courier-timeline"));
  labels_ = {trEnBn(bengali, QStringLiteral("Booked"), QStringLiteral("বুক")), trEnBn(bengali, QStringLiteral("Picked"), QStringLiteral("সংগ্রহ")),
             trEnBn(bengali, QStringLiteral("Transit"), QStringLiteral("পথে")),
             trEnBn(bengali, QStringLiteral("Delivered"), QStringLiteral("ডেলিভারি"))};
  setFont(kitFont(kitTextTheme().labelSmall, QFont::Medium));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

// Measured in DemiBold because the current step's label is painted in that weight and any of the
// four may be current. All slots are equal, so the widest label sets the width: at 50 pixels the
// hint is 4 * (50 + 12) = 248.
QSize CourierTimeline::sizeHint() const {
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  const QFontMetrics metrics(bold);
  int widest = 0;
  for (const QString &label : labels_) widest = std::max(widest, metrics.horizontalAdvance(label));
  return QSize(4 * (widest + 12), courd::kDot + 6 + metrics.height() + 2);
}

// The width is split into four equal slots with a circle centred in each and its label below. In
// transit, current_ is 2: steps 0 and 1 are filled and ticked, step 2 is filled with a bold label,
// and step 3 stays sunken.
void CourierTimeline::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const qreal slot = width() / 4.0;
  const qreal centreY = courd::kDot / 2.0 + 1;
  // Three lines for the gaps between four circles. Line i leads to step i + 1, so it takes the
  // accent colour only once that step is reached.
  for (int i = 0; i < 3; ++i) {
    const QColor line = colors.get(i + 1 <= current_ ? ColorToken::accent : ColorToken::border);
    painter.fillRect(QRectF(slot * i + slot / 2 + courd::kDot / 2.0 + 2, centreY - 1, slot - courd::kDot - 4, 2), line);
  }
  for (int i = 0; i < 4; ++i) {
    const bool reached = i <= current_;
    const QPointF centre(slot * i + slot / 2, centreY);
    painter.setPen(QPen(colors.get(reached ? ColorToken::accent : ColorToken::border), 1.5));
    painter.setBrush(colors.get(reached ? ColorToken::accent : ColorToken::surfaceSunken));
    painter.drawEllipse(centre, courd::kDot / 2.0, courd::kDot / 2.0);
    if (i < current_) {
      // A check mark on the steps already passed.
      painter.setPen(QPen(colors.get(ColorToken::accentFg), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(centre + QPointF(-4, 0));
      tick.lineTo(centre + QPointF(-1, 3));
      tick.lineTo(centre + QPointF(4, -3));
      // drawPath() would otherwise fill the open tick with the circle's brush. Pen and brush are
      // set anew for the next circle at the top of the loop.
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(tick);
    }
    QFont labelFont = font();
    labelFont.setWeight(i == current_ ? QFont::DemiBold : QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(colors.get(reached ? ColorToken::fg : ColorToken::fgMuted));
    painter.drawText(QRectF(slot * i, courd::kDot + 6, slot, height() - courd::kDot - 6), Qt::AlignHCenter | Qt::AlignTop, labels_[i]);
  }
}

CourierShipmentCard::CourierShipmentCard(ProviderContainer &container, QString orderId, QWidget *parent)
    : QWidget(parent), container_(container), orderId_(std::move(orderId)) {
  setObjectName(QStringLiteral("courier-card"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(frame);
  auto *column = new QVBoxLayout(frame);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(8);
  auto *icon = new QLabel(frame);
  icon->setPixmap(themedIcon(QStringLiteral("box-seam"), ColorToken::fgMuted, frame).pixmap(18, 18));
  heading->addWidget(icon);
  QLabel *title = rxLabel(trEnBn(bn, QStringLiteral("Courier"), QStringLiteral("কুরিয়ার")), kitTextTheme().titleSmall, ColorToken::fg, frame,
                         QFont::DemiBold);
  heading->addWidget(title, 1);
  column->addLayout(heading);
  // Has to exist with its layout before the watches below are set up, because rebuild() swaps its
  // content through that layout.
  content_ = new QWidget(frame);
  auto *contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(content_);
  watch(this, container_, orderShipmentsProvider(orderId_), [this](const auto &) { rebuild(); });
  watch(this, container_, courierProvidersProvider, [this](const auto &) { rebuild(); });
  // A language switched while the card shows: its shipments are told again in it, nothing asked again.
  watchLocale(this, [this, title] {
    title->setText(trEnBn(isBengaliContext(this), QStringLiteral("Courier"), QStringLiteral("কুরিয়ার")));
    rebuild();
  });
}

// Builds the new content completely before the old one is taken out. It only reads the providers'
// current values, so it can be called whenever something shown has changed.
void CourierShipmentCard::rebuild() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<QList<Shipment>> shipments = container_.read(orderShipmentsProvider(orderId_));
  auto *fresh = new QWidget(content_);
  auto *column = new QVBoxLayout(fresh);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // The value is tested before the error, so a state that held both would still show its
  // shipments. With neither, the spinner is shown.
  if (shipments.hasValue()) {
    const std::optional<Shipment> latest = latestShipment(shipments.value());
    if (!latest) {
      column->addWidget(bookingRow(fresh));
    } else {
      column->addWidget(shipmentView(*latest, fresh));
      // Only a failed latest shipment gets the booking row beneath it; with any other status the
      // row is left out.
      if (latest->status == ShipmentStatus::failed) {
        auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, fresh);
        line->setFixedHeight(1);
        column->addWidget(line);
        QLabel *caption = rxLabel(trEnBn(bn, QStringLiteral("Re-book"), QStringLiteral("আবার বুক করুন")), kitTextTheme().labelMedium,
                                  ColorToken::fgMuted, fresh);
        caption->setObjectName(QStringLiteral("courier-rebook-caption"));
        column->addWidget(caption);
        column->addWidget(bookingRow(fresh));
      }
    }
  } else if (shipments.hasError()) {
    auto *row = new QHBoxLayout;
    QLabel *text = rxLabel(courd::failureText(shipments.error()), kitTextTheme().bodySmall, ColorToken::danger, fresh);
    text->setObjectName(QStringLiteral("courier-error"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    QPushButton *retry = rxButton(QStringLiteral("courier-retry"), trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                  RxButtonLook::text, fresh);
    // The click does not rebuild the card itself; the provider's next state arrives through the
    // watch set in the constructor.
    connect(retry, &QPushButton::clicked, this, [this] { container_.invalidate(orderShipmentsProvider(orderId_)); });
    row->addWidget(retry);
    column->addLayout(row);
  } else {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, fresh);
    spinner->setObjectName(QStringLiteral("courier-loading"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  }
  QLayout *layout = content_->layout();
  // takeAt() hands over the layout item but not the widget in it, so the two are disposed of
  // separately. Hiding the widget keeps it from showing beside the new content until it is
  // deleted.
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      // Not a plain delete: a click on Book or Refresh reaches this point through book() or
      // refresh() while that button, a child of the old content, is still emitting its signal.
      widget->deleteLater();
    }
    delete item;
  }
  layout->addWidget(fresh);
}

// Builds the view of one shipment under `parent`, which owns it. Tracking code, fee and cash on
// delivery are left out when there is nothing to tell, so their labels may not exist.
QWidget *CourierShipmentCard::shipmentView(const Shipment &shipment, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *view = new QWidget(parent);
  view->setObjectName(QStringLiteral("courier-shipment"));
  auto *column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  QLabel *provider = rxLabel(courierProviderLabel(shipment.provider, bn), kitTextTheme().bodyMedium, ColorToken::fg, view, QFont::DemiBold);
  provider->setObjectName(QStringLiteral("courier-provider"));
  top->addWidget(provider, 1);
  auto *chip = new TokenPill(view);
  chip->setObjectName(QStringLiteral("courier-status-chip"));
  chip->setText(shipmentStatusLabel(shipment.status, bn));
  chip->setLook(courd::chipLook(shipment.status));
  QFont chipFont = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
  chip->setFont(chipFont);
  top->addWidget(chip);
  column->addLayout(top);
  const auto muted = [&](const char *key, const QString &text) {
    QLabel *label = rxLabel(text, kitTextTheme().bodySmall, ColorToken::fgMuted, view);
    label->setObjectName(QString::fromLatin1(key));
    column->addWidget(label);
    return label;
  };
  if (shipment.trackingCode && !shipment.trackingCode->isEmpty()) {
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(rxLabel(trEnBn(bn, QStringLiteral("Tracking: "), QStringLiteral("ট্র্যাকিং: ")), kitTextTheme().bodySmall, ColorToken::fgMuted, view));
    QLabel *code = rxLabel(*shipment.trackingCode, kitTextTheme().bodySmall, ColorToken::fg, view, QFont::DemiBold);
    code->setObjectName(QStringLiteral("courier-tracking"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(code);
    row->addStretch(1);
    column->addLayout(row);
  }
  // The fee is optional, so its presence is tested before it is read; a fee of zero is treated
  // like none.
  if (shipment.feeMinor && *shipment.feeMinor > 0) {
    muted("courier-fee", trEnBn(bn, QStringLiteral("Courier fee"), QStringLiteral("কুরিয়ার চার্জ")) + QStringLiteral(": ") + orderMoney(*shipment.feeMinor, bn));
  }
  if (shipment.codAmountMinor > 0) {
    muted("courier-cod", trEnBn(bn, QStringLiteral("Cash on delivery"), QStringLiteral("ক্যাশ অন ডেলিভারি")) + QStringLiteral(": ") +
                             orderMoney(shipment.codAmountMinor, bn));
  }
  // The four steps end in delivery, so statuses that left that path show the chip alone.
  if (shipment.status != ShipmentStatus::returned && shipment.status != ShipmentStatus::cancelled &&
      shipment.status != ShipmentStatus::failed) {
    column->addSpacing(4);
    column->addWidget(new CourierTimeline(shipment.status, bn, view));
  }
  auto *actions = new QHBoxLayout;
  actions->addStretch(1);
  QPushButton *refresh = rxButton(QStringLiteral("courier-refresh"), trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("হালনাগাদ করুন")),
                                  RxButtonLook::text, view, busy_ ? QString() : QStringLiteral("arrow-clockwise"));
  // The button was made without an icon while busy, and the spinner takes up its left side
  // instead.
  if (busy_) {
    auto *spinner = new ButtonSpinner(14, ColorToken::accent, refresh);
    auto *inside = new QHBoxLayout(refresh);
    inside->setContentsMargins(8, 0, 0, 0);
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
  }
  // busy_ is shared with booking, so while either call runs both buttons are disabled.
  refresh->setEnabled(!busy_ && courd::refreshable(shipment.status));
  // The id is copied because `shipment` refers to a local of rebuild() that is gone by the time of
  // a click. The explicit this-> is needed since the local button `refresh` hides the method of
  // the same name.
  connect(refresh, &QPushButton::clicked, this, [this, id = shipment.id] { fireAndForget(this->refresh(id), QStringLiteral("courier-refresh")); });
  actions->addWidget(refresh);
  column->addLayout(actions);
  return view;
}

// Builds the dropdown and the Book button, both for a first booking and for booking again after a
// failure. Until the courier list has a value, offeredCouriers() supplies the fallback entry.
QWidget *CourierShipmentCard::bookingRow(QWidget *parent) {
  const bool bn = isBengaliContext(this);
  const AsyncValue<QList<CourierProviderInfo>> providers = container_.read(courierProvidersProvider);
  const QStringList offered =
      offeredCouriers(providers.hasValue() ? std::optional<QList<CourierProviderInfo>>(providers.value()) : std::nullopt);
  // An earlier pick counts only while it is still offered; otherwise the first entry is shown.
  // chosen_ is not cleared, so the pick returns if a later list offers that courier again.
  const QString shown = chosen_ && offered.contains(*chosen_) ? *chosen_ : offered.first();
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("courier-booking"));
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const QString label = trEnBn(bn, QStringLiteral("Courier"), QStringLiteral("কুরিয়ার"));
  QLabel *caption = rxLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, row);
  column->addWidget(caption);
  auto *select = new QComboBox(row);
  caption->setBuddy(select);
  select->setObjectName(QStringLiteral("courier-provider-select"));
  select->setAccessibleName(label);
  // Each entry carries the raw provider key as its data beside the translated label; chosen_ and
  // book() work with the key.
  for (const QString &provider : offered) select->addItem(courierProviderLabel(provider, bn), provider);
  select->setCurrentIndex(int(offered.indexOf(shown)));
  select->setEnabled(!busy_);
  select->setMinimumHeight(40);
  // activated comes only from the user, not from the setCurrentIndex() above, so a default
  // selection is never recorded as a choice.
  connect(select, &QComboBox::activated, this, [this, select](int index) { chosen_ = select->itemData(index).toString(); });
  column->addWidget(select);
  QPushButton *bookButton = rxButton(QStringLiteral("courier-book"), trEnBn(bn, QStringLiteral("Book courier"), QStringLiteral("কুরিয়ার বুক করুন")),
                                     RxButtonLook::filled, row, busy_ ? QString() : QStringLiteral("box-seam"));
  bookButton->setMinimumHeight(42);
  if (busy_) {
    auto *spinner = new ButtonSpinner(16, ColorToken::accentFg, bookButton);
    auto *inside = new QHBoxLayout(bookButton);
    inside->setContentsMargins(14, 0, 0, 0);
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
  }
  bookButton->setEnabled(!busy_);
  // The service the dropdown shows is the one booked.
  connect(bookButton, &QPushButton::clicked, this, [this, select] {
    fireAndForget(book(select->currentData().toString()), QStringLiteral("courier-book"));
  });
  column->addWidget(bookButton);
  return row;
}

// `provider` is taken by value so that it lives in the coroutine's own frame: the first rebuild()
// discards the dropdown it was read from, and the caller's temporary is gone after the first
// suspension.
QCoro::Task<void> CourierShipmentCard::book(QString provider) {
  if (busy_) co_return;
  // Both early returns come before busy_ is set, so a call turned away leaves the card as it was.
  if (!canAskOrders(container_)) co_return;
  // The card can be destroyed while the answer is awaited. After the co_await, `self` must be
  // checked before any member is touched.
  const QPointer<CourierShipmentCard> self(this);
  const bool bn = isBengaliContext(this);
  busy_ = true;
  // Draws the disabled buttons and the spinner before the wait begins.
  rebuild();
  const std::optional<OrdersResult<Shipment>> answer = co_await bookCourierShipment(container_, orderId_, provider);
  if (!self) co_return;
  // Must come before the rebuild() at the end, which would otherwise draw the buttons disabled
  // again.
  busy_ = false;
  if (answer && answer->isOk()) {
    // The shipment in the answer is not used here; the card shows what orderShipmentsProvider
    // holds when it is rebuilt. An empty answer shows no message at all.
    rxSnack(this, trEnBn(bn, QStringLiteral("Courier booked"), QStringLiteral("কুরিয়ার বুক হয়েছে")));
  } else if (answer && answer->error().kind() == OrdersErrorKind::network) {
    // A network error leaves open whether the booking went through, so it gets wording of its own
    // instead of the error's message.
    rxSnack(this,
            trEnBn(bn, QStringLiteral("We could not confirm the booking — it may have been made. Booking again books this order once."),
                   QStringLiteral("বুকিং নিশ্চিত করা যায়নি — হয়তো হয়ে গেছে। আবার বুক করলে এই অর্ডার একবারই বুক হবে।")),
            true);
  } else if (answer) {
    rxSnack(this, answer->error().message(), true);
  }
  rebuild();
}

// Follows the same steps as book(), including the check of `self` after the wait. Success is not
// announced; only an error brings up a message.
QCoro::Task<void> CourierShipmentCard::refresh(QString shipmentId) {
  if (busy_) co_return;
  if (!canAskOrders(container_)) co_return;
  const QPointer<CourierShipmentCard> self(this);
  busy_ = true;
  rebuild();
  const std::optional<OrdersResult<Shipment>> answer = co_await refreshCourierShipment(container_, orderId_, shipmentId);
  if (!self) co_return;
  busy_ = false;
  if (answer && answer->isErr()) rxSnack(this, answer->error().message(), true);
  rebuild();
}

}  // namespace tavro
