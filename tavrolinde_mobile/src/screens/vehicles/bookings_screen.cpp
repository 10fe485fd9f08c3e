/*
 * Lists vehicle bookings in pages under outcome chips, and lets the user add one, complete its
 * sale or release it. The list object holds the rows, the filter and the paging; its changed
 * signal leads to showRows(), which rebuilds the row widgets and marks the chip in force. Row
 * buttons call back into coroutines that ask through a sheet or dialog, change the booking, then
 * reload the list and the vehicle alerts. Outside the motors vertical a notice is shown instead,
 * and opening the screen loads nothing.
 */
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace vehicle_bookings_screen_detail {

// Gives the tone for the badge's tint and, through vehicleBadgeTextToken(), its text. Only pending
// and completed stand out; the other outcomes, unknown ones included, are muted.
ColorToken bookingOutcomeTone(const QString &outcome) {
  if (outcome == QLatin1String("pending")) return ColorToken::info;
  if (outcome == QLatin1String("completed")) return ColorToken::success;
  return ColorToken::fgMuted;
}

// The name is handed to QLocale, so the hold time is written in the language of the labels around
// it.
QString bookingLocaleName(bool bn) { return bn ? QStringLiteral("bn") : QStringLiteral("en_US"); }

// value is the outcome handed to the release; en and bn are only shown. The labels need fromUtf8
// because of the Bengali text, while the values are plain Latin.
struct ReleaseChoice {
  const char *value, *en, *bn;
};
struct OutcomeChip {
  const char *value, *en, *bn;
};
// The empty value means no filter. buildChips() makes the chips in this order and tell() finds
// their labels again by index, so the order here and in chips_ has to match.
constexpr OutcomeChip kOutcomeChips[] = {{"", "All", "সব"},
                                         {"pending", "Pending", "অপেক্ষমাণ"},
                                         {"completed", "Completed", "সম্পন্ন"},
                                         {"walked_deposit_kept", "Walked", "চলে গেছে"},
                                         {"released", "Released", "ছাড়া"}};

// The outcomes a pending booking can be released with, one menu entry each. The value is also part
// of the entry's object name, so it has to stay unique.
constexpr ReleaseChoice kReleaseChoices[] = {
    {"walked_deposit_kept", "Walked (keep deposit)", "চলে গেছে (জমা রাখা হয়েছে)"},
    {"walked_deposit_refunded", "Walked (refund deposit)", "চলে গেছে (জমা ফেরত)"},
    {"released", "Released", "ছাড়া হয়েছে"},
};

}  // namespace vehicle_bookings_screen_detail

using namespace vehicle_bookings_screen_detail;

// A button by type only: it takes no focus and lets mouse events through to what lies beneath, so
// it acts as a painted label. Its text is fixed at construction, and a language switch replaces it
// along with its row.
VehicleBookingBadge::VehicleBookingBadge(const QString &outcome, bool bn, QWidget *parent) : QAbstractButton(parent), outcome_(outcome) {
  setText(vehicleBookingOutcomeLabel(outcome, bn));
  setObjectName(QStringLiteral("vehicle-booking-badge"));
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Only a repaint is needed when the colours change, because paintEvent() looks them up afresh
  // each time.
  ViraroziColors::bind(this, "vehicle-booking-badge", [this](const ViraroziColors &) { update(); });
}

// Leaves 8 px at each side of the text and 3 px above and below: a text 50 wide and 14 high gives
// 66 by 20. The fixed size policy holds the badge to this size.
QSize VehicleBookingBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
}

void VehicleBookingBadge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tone = ViraroziColors::of(this).get(bookingOutcomeTone(outcome_));
  // The tint is a copy at 12 % opacity, so the background behind the badge shows through.
  QColor tint = tone;
  tint.setAlphaF(0.12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint);
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
  // The pen was switched off so that the rounded shape has no outline; it has to be set again or
  // the text would not be drawn.
  painter.setPen(ViraroziColors::of(this).get(vehicleBadgeTextToken(bookingOutcomeTone(outcome_))));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

// Builds the whole card once from a copy of the booking. Nothing updates it afterwards: a changed
// booking or language gets a new row from showRows(). The two callbacks may be empty, and a click
// then does nothing.
VehicleBookingRowWidget::VehicleBookingRowWidget(const VehicleBookingRow &booking, const QString &title, bool bn,
                                                 std::function<void()> onComplete, std::function<void(QString)> onRelease,
                                                 QWidget *parent)
    : QWidget(parent), booking_(booking) {
  setObjectName(QStringLiteral("vehicle-booking-row-") + booking.id);
  QVBoxLayout *column = vehicleRowCard(this);
  // The column's parent is the card itself, and the texts and buttons are made as its children
  // rather than as children of this outer widget.
  QWidget *card = column->parentWidget();
  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(vehicleRowTitle(QStringLiteral("vehicle-booking-title"), title, card), 1);
  top->addWidget(listRowText(vehicleUnitPrice(booking.agreedPricePaisa, bn), kitTextTheme().titleSmall, ColorToken::fg,
                             QStringLiteral("vehicle-booking-price"), card, QFont::DemiBold));
  column->addLayout(top);
  column->addWidget(listRowText(booking.buyerName + QStringLiteral(" · ") + booking.buyerPhone, kitTextTheme().bodySmall, ColorToken::fgMuted,
                                QStringLiteral("vehicle-booking-buyer"), card));
  column->addWidget(listRowText(trEnBn(bn, QStringLiteral("Deposit: %1"), QStringLiteral("জমা: %1")).arg(vehicleUnitPrice(booking.depositPaisa, bn)),
                                kitTextTheme().bodySmall, ColorToken::fg, QStringLiteral("vehicle-booking-deposit"), card));
  // A booking without a hold time simply has no such line.
  if (booking.holdUntil) {
    column->addWidget(listRowText(trEnBn(bn, QStringLiteral("Hold until: %1"), QStringLiteral("হোল্ড পর্যন্ত: %1"))
                                      .arg(formatDhakaDateTime(*booking.holdUntil, QLocale(bookingLocaleName(bn)))),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-booking-hold"), card));
  }
  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  bottom->addWidget(new VehicleBookingBadge(booking.outcome, bn, card), 0, Qt::AlignVCenter);
  bottom->addStretch(1);
  // Only a pending booking can still be completed or released, so for the others the buttons are
  // not made at all and menu_ is left unset by this constructor.
  if (booking.outcome == QLatin1String("pending")) {
    auto *completeButton = new QPushButton(trEnBn(bn, QStringLiteral("Complete sale"), QStringLiteral("বিক্রি সম্পন্ন")), card);
    completeButton->setObjectName(QStringLiteral("vehicle-booking-complete-") + booking.id);
    completeButton->setProperty("variant", QStringLiteral("text"));
    connect(completeButton, &QPushButton::clicked, this, [onComplete] {
      if (onComplete) onComplete();
    });
    bottom->addWidget(completeButton);
    auto *menuButton = new QToolButton(card);
    menuButton->setObjectName(QStringLiteral("vehicle-booking-release-menu-") + booking.id);
    menuButton->setIcon(themedIcon(QStringLiteral("three-dots-vertical"), ColorToken::fg, menuButton));
    menuButton->setIconSize(QSize(18, 18));
    menuButton->setToolTip(trEnBn(bn, QStringLiteral("Release"), QStringLiteral("ছাড়ুন")));
    // The button shows only an icon, so a screen reader needs the name spelled out.
    menuButton->setAccessibleName(menuButton->toolTip());
    menuButton->setAutoRaise(true);
    // Opens the menu on the press itself, as the button has no action of its own.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(menuButton);
    menu_->setObjectName(QStringLiteral("vehicle-booking-release-entries"));
    for (const ReleaseChoice &choice : kReleaseChoices) {
      QAction *action = menu_->addAction(trEnBn(bn, QString::fromUtf8(choice.en), QString::fromUtf8(choice.bn)));
      const QString value = QString::fromLatin1(choice.value);
      action->setObjectName(QStringLiteral("vehicle-booking-release-") + value);
      // Each entry captures its own copy of the outcome, since the loop's variable is gone when
      // the entry is chosen.
      connect(action, &QAction::triggered, this, [onRelease, value] {
        if (onRelease) onRelease(value);
      });
    }
    menuButton->setMenu(menu_);
    bottom->addWidget(menuButton);
  }
  column->addLayout(bottom);
}

VehicleBookingsScreen::VehicleBookingsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-bookings-screen"));
  // Made before the chips and rows, because showRows() reads the filter and the rows from it.
  list_ = new VehicleBookingsList(container_, this);
  TabbedListPage::Frame frame;
  frame.headerKey = QStringLiteral("vehicle-bookings-header");
  frame.refreshKey = QStringLiteral("vehicle-bookings-refresh");
  buildFrame(std::move(frame));
  contentColumn()->addWidget(buildChips());
  rowsArea_ = makeListRowsArea(QStringLiteral("vehicle-bookings-list"), QStringLiteral("vehicle-bookings-more"), content());
  contentColumn()->addWidget(rowsArea_.scroll, 1);
  fab_ = addFootButton(QStringLiteral("vehicle-booking-fab-new"), QStringLiteral("plus-lg"));
  setNotice(buildNotMotors());
  // Comes after the chips and the foot button, as it writes the texts of both.
  tell();

  const QPointer<VehicleBookingsScreen> self(this);
  connect(fab_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->newBooking(), QStringLiteral("vehicles.booking-new"));
  });
  rowsArea_.whenNearEnd(kLoadMoreDistance, this, [self] {
    if (self) self->onScrolled();
  });
  // Connected before the first page is requested, so the change it brings is not missed.
  connect(list_, &VehicleBookingsList::changed, this, [self] {
    if (self) self->showRows();
  });
  // Follows the vertical while the screen is open; the explicit showAccess() below sets the notice
  // for the start.
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  showAccess();
  showRows();
  if (container_.read(isMotorsProvider)) {
    list_->requestFirstPage();
    // Put off to the next turn of the event loop, so the alerts are refreshed only after the
    // screen has been built. The guard covers a screen closed before then.
    QTimer::singleShot(0, this, [self] {
      if (self) fireAndForget(self->container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
    });
  }
}

void VehicleBookingsScreen::tell() {
  const bool now = bengali();
  setTitle(trEnBn(now, QStringLiteral("Bookings"), QStringLiteral("বুকিং")));
  fab_->setText(trEnBn(now, QStringLiteral("New booking"), QStringLiteral("নতুন বুকিং")));
  // Index i addresses chips_ and kOutcomeChips together, which holds because buildChips() appends
  // one chip for each table entry, in order.
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    chips_.at(i).first->setText(trEnBn(now, QString::fromUtf8(kOutcomeChips[i].en), QString::fromUtf8(kOutcomeChips[i].bn)));
  }
}

// A language switched while the list is open: its texts and the bookings it holds turn to it with the outcome
// chosen and the place scrolled to, nothing asked of the server again.
void VehicleBookingsScreen::languageChanged() {
  tell();
  setNotice(buildNotMotors());
  // The notice has just been made anew in the other language, so whether it shows is set again.
  showAccess();
  // The place has to be read before showRows() empties the area, and is put back once the new rows
  // are in.
  const int place = scrollPlaceOf(rowsArea_.scroll);
  showRows();
  restoreScrollPlace(rowsArea_.scroll, place);
}

// Starts again from the first page, whatever had been scrolled in before.
void VehicleBookingsScreen::refreshList() { list_->requestFirstPage(); }

QWidget *VehicleBookingsScreen::buildNotMotors() {
  const bool bn = bengali();
  return vehicleNotMotorsNotice(QStringLiteral("vehicle-bookings-not-motors"),
                                trEnBn(bn, QStringLiteral("Bookings are motors-vertical only."), QStringLiteral("বুকিং শুধুমাত্র Zephorn ডিলারশিপের জন্য।")),
                                bn, this);
}

QWidget *VehicleBookingsScreen::buildChips() {
  const QPointer<VehicleBookingsScreen> self(this);
  const VehicleChipBar chips = vehicleChipBar(QStringLiteral("vehicle-bookings-filter-bar"), content());
  QWidget *bar = chips.bar;
  QHBoxLayout *row = chips.row;
  for (const OutcomeChip &chip : kOutcomeChips) {
    const QString value = QString::fromLatin1(chip.value);
    // The chip starts without a text, which tell() sets, and only the one with the empty value
    // starts selected, matching a list without a filter.
    auto *button = new FilterChip(QString(), value.isEmpty(), [self, value] {
      if (!self) return;
      // An empty value becomes nullopt, which showRows() turns back into an empty string to find
      // the chip to mark.
      self->list_->setOutcomeFilter(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    }, bar);
    button->setObjectName(QStringLiteral("vehicle-booking-filter-") + value);
    row->addWidget(button);
    chips_.append({button, value});
  }
  finishVehicleChipBar(chips, 4);
  return chips.scroll;
}

// The notice is the reverse of the vertical: shown when it is not motors, hidden when it is.
void VehicleBookingsScreen::showAccess() { showNotice(!container_.read(isMotorsProvider)); }

// Redraws chips, rows, state panel and footer from what the list object holds at this moment.
// Nothing is kept from the previous rows, so it can be called after whatever change.
void VehicleBookingsScreen::showRows() {
  const bool bn = bengali();
  const QPointer<VehicleBookingsScreen> self(this);
  const QString filter = list_->outcomeFilter().value_or(QString());
  for (const auto &[chip, value] : std::as_const(chips_)) chip->setSelectedChip(value == filter);
  rowsArea_.showPanel(nullptr);
  // Painting stops while rows go and come, so no half-filled list is seen. It is switched on again
  // in the last line, and a return added in between would leave the area frozen.
  rowsArea_.holder->setUpdatesEnabled(false);
  // Those replaced go once this turn has returned: their release menus are windows of their own, which a
  // language switch may be walking through.
  for (VehicleBookingRowWidget *gone : std::as_const(rows_)) {
    gone->hide();
    gone->deleteLater();
  }
  rows_.clear();
  ListStatePanelSetup panel;
  panel.key = QStringLiteral("vehicle-bookings");
  panel.bn = bn;
  panel.retry = [self] {
    if (self) self->list_->requestFirstPage();
  };
  panel.emptyIcon = QStringLiteral("calendar-event");
  panel.emptyTitle = trEnBn(bn, QStringLiteral("No bookings yet"), QStringLiteral("কোনো বুকিং নেই"));
  // Loading, failure and an empty list each call for a panel in place of rows. listStatePanel()
  // returns null when the rows are to be shown, and the branch below rests on that.
  const ListState state = listStateOf(list_->isFirstLoad(), list_->hasFailed(), list_->rows().isEmpty());
  QWidget *holder = listStatePanel(state, panel, rowsArea_.holder);
  if (holder) {
    rowsArea_.showPanel(holder);
  } else {
    int at = 0;
    for (const VehicleBookingRow &booking : list_->rows()) {
      auto *row = new VehicleBookingRowWidget(
          booking, list_->titleOf(booking), bn,
          [self, booking] {
            if (self) fireAndForget(self->complete(booking), QStringLiteral("vehicles.booking-complete"));
          },
          [self, booking](QString outcome) {
            if (self) fireAndForget(self->release(booking, std::move(outcome)), QStringLiteral("vehicles.booking-release"));
          },
          rowsArea_.holder);
      // Inserting from position 0 puts the new rows ahead of what the column still holds, such as
      // hidden rows waiting to be deleted: three bookings take places 0, 1 and 2.
      rowsArea_.column->insertWidget(at++, row);
      row->show();
      rows_.append(row);
    }
  }
  // The footer belongs under rows with more to come, so a state panel hides it even if the list
  // reports another page.
  rowsArea_.footer->setVisible(!holder && list_->hasMore());
  rowsArea_.holder->setUpdatesEnabled(true);
}

void VehicleBookingsScreen::onScrolled() {
  // Scrolling near the end can report more than once; without the check for a running request the
  // next page could be asked for again.
  if (!list_->hasMore() || list_->isInFlight()) return;
  list_->requestNextPage();
}

QCoro::Task<void> VehicleBookingsScreen::newBooking() {
  const QPointer<VehicleBookingsScreen> self(this);
  const std::optional<bool> booked = co_await showVehicleBookingCreateSheet(this, container_);
  // The screen may have closed while the sheet was open, so it is checked before its members are
  // used. A sheet dismissed without an answer, or one that answered false, leaves the list as it
  // is.
  if (!self || !booked || !*booked) co_return;
  list_->requestFirstPage();
}

// Booking and outcome are taken by value because the coroutine outlives the call: a reference to
// the caller's data could dangle once the dialog suspends it.
QCoro::Task<void> VehicleBookingsScreen::release(VehicleBookingRow booking, QString outcome) {
  const bool bn = bengali();
  const QPointer<VehicleBookingsScreen> self(this);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // The release is recorded under a user's id, so without a signed-in user the dialog is not even
  // opened.
  if (!user || user->id.isEmpty()) co_return;
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("This booking will be released and the unit becomes available again."),
                        QStringLiteral("এই বুকিং বাতিল হবে এবং ইউনিটটি আবার বিক্রির জন্য উপলব্ধ হবে।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Release"), QStringLiteral("ছাড়ুন"));
  options.reasonRequired = true;
  options.destructive = true;
  options.pinFieldKey = QStringLiteral("vehicle-booking-release-pin");
  options.reasonFieldKey = QStringLiteral("vehicle-booking-release-reason");
  options.submitKey = QStringLiteral("vehicle-booking-release-confirm");
  const std::optional<ManagerPinResult> pin =
      co_await showManagerPinDialog(this, &container_, trEnBn(bn, QStringLiteral("Release booking"), QStringLiteral("বুকিং ছাড়ুন")), options);
  // No result from the dialog means no approval, and the booking stays as it is.
  if (!pin || !self) co_return;
  const QString userId = user->id;
  try {
    // The reason the dialog asks for stays on the device: the queued release carries only the outcome and
    // the manager's approval.
    if (!releaseVehicleBooking(container_, booking.id, userId, pin->pin, outcome)) co_return;
  } catch (const std::exception &error) {
    // A thrown error is shown to the user and ends the release, so neither the list nor the alerts
    // are reloaded for something that did not happen.
    settingsSnack(this, humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
    co_return;
  }
  co_await list_->reload();
  // The reload is a wait of its own during which the screen may close, so the guard is tested
  // again before container_ is reached.
  if (!self) co_return;
  co_await container_.notifier(vehicleAlertsProvider).refresh();
}

// Sells the booked unit. The booking is a copy for the same reason as in release(), and the unit
// found here is kept as well, since the receipt at the end needs it after the reload.
QCoro::Task<void> VehicleBookingsScreen::complete(VehicleBookingRow booking) {
  const QPointer<VehicleBookingsScreen> self(this);
  const std::optional<VehicleUnitRow> unit = findVehicleUnit(container_, booking.vehicleUnitId);
  // Without the unit there is nothing to hand to the sell sheet, so the tap has no effect.
  if (!unit) co_return;
  const std::optional<VehicleSellOutcome> outcome = co_await showVehicleSellSheet(this, container_, *unit, booking);
  if (!outcome) co_return;
  // The sale completed the booking: the mirror and this page say so before any reload, so a reload that
  // fails never offers to complete it, or to release the sold car, again.
  markVehicleBookingCompleted(container_, booking.id);
  if (!self) co_return;
  // A row rebuilt with the completed outcome no longer has the Complete and Release buttons.
  list_->markCompleted(booking.id);
  co_await list_->reload();
  if (!self) co_return;
  co_await container_.notifier(vehicleAlertsProvider).refresh();
  if (!self) co_return;
  // No catalogue yet: the receipt says "Vehicle".
  const std::optional<QString> productName = vehicleProductName(container_, unit->productId);
  // The receipt waits until the list and the alerts have been refreshed, so the page behind it is
  // already up to date when it opens.
  co_await showVehicleSaleCompletedDialog(this, container_, *outcome, productName, *unit);
}

}  // namespace tavro
