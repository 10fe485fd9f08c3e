/*
 * Shows the dealer's leads under one tab per status, with an assignee filter, and turns the cards'
 * buttons into writes. The screen keeps the tab position, the filter and the staff, and builds one
 * body from them: another tab, filter or right replaces the body, while staff names and a new
 * language are handed to the one in place. The body owns the paged list, redraws on its
 * `changed()` signal and reuses cards whose lead reads the same. A card's action passes through
 * `write` and then `afterWrite`, which has the alerts refreshed and the list reloaded.
 */
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_lead_create_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tab_strip_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace tavro {

namespace vehicle_leads_inbox_detail {

const QString kStaffView = QStringLiteral("staff.view");

// A type not named here, an empty one included, gets the chat icon, so a lead of an unfamiliar
// type still has one.
QString leadTypeIcon(const QString &type) {
  if (type == QLatin1String("call_reveal")) return QStringLiteral("telephone");
  if (type == QLatin1String("offer")) return QStringLiteral("cash-coin");
  if (type == QLatin1String("test_drive")) return QStringLiteral("car-front");
  return QStringLiteral("chat-dots");
}

// Makes one of a card's action buttons. `parent` is also the context of the connection, so the
// handler goes with it; the card later moves the button into its actions row, which leaves that
// connection as it is. An empty `run` makes a button that does nothing when clicked.
QPushButton *leadAction(const QString &text, const QString &key, const char *variant, QWidget *parent, std::function<void()> run) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setCursor(Qt::PointingHandCursor);
  QObject::connect(button, &QPushButton::clicked, parent, [run = std::move(run)] {
    if (run) run();
  });
  return button;
}

// The 1-pixel rule between two cards, inset 24 pixels from either side, in the border colour.
class LeadRule final : public QWidget {
 public:
  explicit LeadRule(QWidget *parent) : QWidget(parent) {
    setFixedHeight(1);
    // The colour is looked up at each paint and not stored, so a theme change needs no more than a
    // repaint.
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect().adjusted(24, 0, -24, 0), ViraroziColors::of(this).get(ColorToken::border));
  }
};

// A user without a name goes by the email address, in the dialog, on the cards and in the filter
// alike.
QString staffLabel(const User &user) { return user.name.isEmpty() ? user.email : user.name; }

// The simple dialog of "Assign to...": one entry per staff user; the chosen user's id.
QCoro::Task<std::optional<QString>> chooseAssignee(QWidget *context, QList<User> staff, bool bn) {
  // The builder holds its own staff list and language, so the dialog doesn't depend on the body
  // that opened it, which may be replaced while the dialog is open.
  ModalContentBuilder<QString> build = [staff = std::move(staff), bn](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("vehicle-lead-assign-dialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(4);
    QLabel *title = entryText(trEnBn(bn, QStringLiteral("Assign to"), QStringLiteral("যাকে বরাদ্দ করবেন বেছে নিন")), kitTextTheme().titleMedium,
                              ColorToken::fg, QStringLiteral("vehicle-lead-assign-title"), panel);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    for (const User &user : staff) {
      auto *option = new QPushButton(themedIcon(QStringLiteral("person"), ColorToken::fgMuted, panel), staffLabel(user), panel);
      option->setObjectName(QStringLiteral("vehicle-lead-assign-option-") + user.id);
      option->setProperty("variant", QStringLiteral("text"));
      option->setStyleSheet(QStringLiteral("text-align: left;"));
      option->setMinimumHeight(40);
      // The id is copied for the handler, which outlives this turn of the loop. `route` is held by
      // reference, and `panel` as the context ends the connection when the panel goes.
      const QString id = user.id;
      QObject::connect(option, &QPushButton::clicked, panel, [&route, id] { route.close(id); });
      column->addWidget(option);
    }
    return panel;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace vehicle_leads_inbox_detail

using namespace vehicle_leads_inbox_detail;

// The statuses a lead may be moved to, one button each on its card. Moves go one way: a
// `contacted` lead has four, a `negotiating` one has `won` and `lost`, and `won`, `lost` or an
// unknown status have none. `createBooking` asks this list too before it marks a lead won, so a
// change here reaches both.
QStringList vehicleLeadMoves(const QString &status) {
  if (status == QLatin1String("new")) return {QStringLiteral("contacted"), QStringLiteral("won"), QStringLiteral("lost")};
  if (status == QLatin1String("contacted")) {
    return {QStringLiteral("test_drive"), QStringLiteral("negotiating"), QStringLiteral("won"), QStringLiteral("lost")};
  }
  if (status == QLatin1String("test_drive")) return {QStringLiteral("negotiating"), QStringLiteral("won"), QStringLiteral("lost")};
  if (status == QLatin1String("negotiating")) return {QStringLiteral("won"), QStringLiteral("lost")};
  return {};
}

// Gives the id itself when the user isn't in `staff`, as happens before the staff are loaded or
// where this person may not read them; the assignee line then shows the id until `setStaff` has
// the cards made again.
QString vehicleLeadAssigneeName(const QString &userId, const QList<User> &staff) {
  for (const User &user : staff) {
    if (user.id == userId) return staffLabel(user);
  }
  return userId;
}

// --- The card ---------------------------------------------------------------------------------------------

VehicleLeadCard::VehicleLeadCard(const VehicleLeadRow &lead, const std::optional<QString> &vehicle, bool canManage,
                                 const QList<User> &staff, bool canBook, bool bn, VehicleLeadCardActions actions, QWidget *parent)
    : QWidget(parent), lead_(lead) {
  // The texts and buttons are set here once, from the lead as it reads now. `placeCard` later
  // compares the kept `lead_` with the fresh row and makes another card if they differ, so this
  // one needs no way to update itself.
  setObjectName(QStringLiteral("vehicle-lead-") + lead.id);
  QVBoxLayout *column = vehicleRowCard(this);
  QWidget *card = column->parentWidget();

  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(leadTypeIcon(lead.leadType), ColorToken::accent, icon).pixmap(18, 18));
  top->addWidget(icon, 0, Qt::AlignVCenter);
  const QString who = lead.name + QStringLiteral(" · ") + lead.phone;
  top->addWidget(vehicleRowTitle(QStringLiteral("vehicle-lead-title"), who, card), 1);
  if (lead.isBackup) top->addWidget(vehicleToneBadge(trEnBn(bn, QStringLiteral("BACKUP"), QStringLiteral("ব্যাকআপ")), ColorToken::info, QStringLiteral("vehicle-lead-backup"), card), 0,
                                   Qt::AlignVCenter);
  column->addLayout(top);
  if (vehicle) {
    column->addWidget(listRowText(*vehicle, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-lead-vehicle"), card, QFont::DemiBold));
  }
  column->addWidget(listRowText(vehicleLeadTypeLabel(lead.leadType, bn) + QStringLiteral(" · ") + vehicleLeadSourceLabel(lead.source, bn),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-lead-kind"), card));
  // What is tested is whether an offer is there, not its amount, so an offer of 0 still gets its
  // row. The floor warning sits inside that row and appears with an offer alone.
  if (lead.offerPaisa) {
    auto *offerRow = new QHBoxLayout;
    offerRow->setSpacing(6);
    offerRow->addWidget(listRowText(vehicleUnitPrice(*lead.offerPaisa, bn), kitTextTheme().titleSmall, ColorToken::fg,
                                    QStringLiteral("vehicle-lead-offer"), card, QFont::Bold));
    // An unset value counts as not below the floor, so no warning is shown while the answer isn't
    // known.
    if (lead.belowFloor.value_or(false)) {
      auto *warning = new QLabel(card);
      warning->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::danger, warning).pixmap(16, 16));
      offerRow->addWidget(warning);
      offerRow->addWidget(listRowText(trEnBn(bn, QStringLiteral("Below floor"), QStringLiteral("ফ্লোরের নিচে")), kitTextTheme().bodySmall,
                                      ColorToken::danger, QStringLiteral("vehicle-lead-below-floor"), card, QFont::DemiBold));
    }
    offerRow->addStretch(1);
    column->addLayout(offerRow);
  }
  // Trimming decides whether there is a message at all, so one of blanks takes no room; the text
  // shown is the untrimmed one.
  if (lead.message && !trimText(*lead.message).isEmpty()) {
    QLabel *message = listRowText(*lead.message, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-lead-message"), card);
    message->setWordWrap(true);
    column->addWidget(message);
  }
  if (lead.createdAt) {
    column->addWidget(listRowText(formatDhakaDateTime(*lead.createdAt, QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US"))),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-lead-created"), card));
  }
  if (lead.assignedUserId) {
    column->addWidget(listRowText(trEnBn(bn, QStringLiteral("Assigned: %1"), QStringLiteral("বরাদ্দ: %1")).arg(vehicleLeadAssigneeName(*lead.assignedUserId, staff)),
                                  kitTextTheme().bodySmall, ColorToken::fg, QStringLiteral("vehicle-lead-assignee"), card));
  }

  QList<QPushButton *> buttons;
  if (canManage && !lead.assignedUserId) {
    buttons.append(leadAction(trEnBn(bn, QStringLiteral("Assign to me"), QStringLiteral("আমাকে বরাদ্দ করুন")), QStringLiteral("vehicle-lead-assign-") + lead.id,
                              "outlined", card, actions.assignToMe));
  }
  // The staff list itself stands for the right here: `loadStaff` fills it after its role and right
  // checks, and until then it is empty and the button is left out.
  if (!staff.isEmpty()) {
    buttons.append(leadAction(trEnBn(bn, QStringLiteral("Assign to..."), QStringLiteral("বরাদ্দ করুন...")), QStringLiteral("vehicle-lead-assign-to-") + lead.id,
                              "outlined", card, actions.assignTo));
  }
  if (canManage) {
    // Each button holds its own copy of `move` and its own status, since the handlers outlive both
    // the loop and `actions`.
    for (const QString &status : vehicleLeadMoves(lead.status)) {
      buttons.append(leadAction(vehicleLeadStatusLabel(status, bn), QStringLiteral("vehicle-lead-transition-%1-%2").arg(lead.id, status), "tonal", card,
                                [move = actions.move, status] {
                                  if (move) move(status);
                                }));
    }
  }
  // A booking needs a unit to be made for, and a lost lead offers none. A `won` lead has no moves
  // left but keeps this button, so a won deal can still be booked.
  if (canBook && lead.vehicleUnitId && !lead.vehicleUnitId->isEmpty() && lead.status != QLatin1String("lost")) {
    QPushButton *book = leadAction(trEnBn(bn, QStringLiteral("Create booking"), QStringLiteral("বুকিং তৈরি করুন")),
                                   QStringLiteral("vehicle-lead-create-booking-") + lead.id, "outlined", card, actions.createBooking);
    book->setIcon(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, book));
    buttons.append(book);
  }
  // A card without buttons gets no row, and so no 6-pixel gap at its foot. The buttons were made
  // as children of the card and become the row's before its layout takes them.
  if (!buttons.isEmpty()) {
    auto *actionsRow = new QWidget(card);
    actionsRow->setObjectName(QStringLiteral("vehicle-lead-actions"));
    auto *flow = new FlowLayout(8, 8, actionsRow);
    flow->setContentsMargins(0, 6, 0, 0);
    for (QPushButton *button : buttons) {
      button->setParent(actionsRow);
      flow->addWidget(button);
    }
    column->addWidget(actionsRow);
  }
}

// --- The list body ------------------------------------------------------------------------------------------

VehicleLeadsTabBody::VehicleLeadsTabBody(ProviderContainer &container, Setup setup, bool bn, QWidget *parent)
    : QWidget(parent), container_(container), setup_(std::move(setup)), bn_(bn) {
  list_ = new VehicleLeadsList(container_, setup_.status, setup_.assignee, this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  area_ = makeListRowsArea(QStringLiteral("vehicle-leads-list-") + setup_.status, QStringLiteral("vehicle-leads-more"), this);
  column->addWidget(area_.scroll, 1);
  filler_ = new LazyRowFiller(area_.scroll);
  // A lead card costs its dozen widgets and buttons: a page shows the cards that reach the view's bottom in its
  // first frame and the margin below after it, not ten cards at once whatever the view holds.
  filler_->setAtLeast(1);

  const QPointer<VehicleLeadsTabBody> self(this);
  area_.whenNearEnd(kLoadMoreDistance, this, [self] {
    if (self) self->onScrolled();
  });
  connect(list_, &VehicleLeadsList::changed, this, [self] {
    if (self) self->showRows();
  });
  // The list, the rows area and the filler must all exist by now, since `showRows` reads the
  // three. The request comes after the connection to `changed()`, because a load emits it as it
  // starts, and after this first draw, which shows the list's first-load state.
  showRows();
  list_->requestFirstPage();
}

// Draws the body afresh from the list's present state, as a panel or as cards. The cards on screen
// become spares, the filler calls `placeCard` for the rows in view, which takes back those that
// still fit, and what is left over is deleted. It runs at the start and end of a load, so it must
// stay cheap when nothing has changed.
void VehicleLeadsTabBody::showRows() {
  const bool bn = bn_;
  const QPointer<VehicleLeadsTabBody> self(this);
  area_.showPanel(nullptr);
  ListStatePanelSetup panel;
  panel.key = QStringLiteral("vehicle-leads");
  panel.bn = bn;
  panel.retry = [self] {
    if (self) self->list_->requestFirstPage();
  };
  panel.emptyIcon = QStringLiteral("inbox");
  panel.emptyTitle = trEnBn(bn, QStringLiteral("No leads here"), QStringLiteral("কোনো লিড নেই"));
  const ListState state = listStateOf(list_->isFirstLoad(), list_->isUnavailable(), list_->rows().isEmpty());
  QWidget *made = listStatePanel(state, panel, area_.holder);
  // Painting is held back until the end, so the emptied column isn't seen. The loop below deletes
  // layout items and not widgets: cards and rules stay children of the holder, which is what lets
  // them be put back.
  area_.holder->setUpdatesEnabled(false);
  // The column is laid again from its top: the panel, then the cards as the view reaches them.
  while (area_.column->indexOf(area_.footer) > 0) delete area_.column->takeAt(0);
  area_.showPanel(made);
  // A card whose lead reads the same is put back as it is (a page load begins and ends with a redraw, and an
  // assign or a move changes one card); the others are made as the view reaches them.
  spare_ = std::exchange(cards_, {});
  // A copy of the rows, because the filler may ask for a card later, when the list's own rows have
  // moved on; its indexes must keep meaning the same leads. With a panel up the copy is empty, so
  // no card is placed and all the old ones are dropped below.
  shownRows_ = area_.panel ? QList<VehicleLeadRow>() : list_->rows();
  // Rules belong to positions and not to leads, so they are kept and hidden here; `placeCard`
  // shows again those it needs.
  for (QWidget *rule : std::as_const(rules_)) rule->hide();
  filler_->reset(int(shownRows_.size()), [this](int index) { return placeCard(index); });
  // Those replaced go once this turn has returned: the redraw may run inside a click on one of their buttons.
  for (VehicleLeadCard *gone : std::as_const(spare_)) {
    gone->hide();
    gone->deleteLater();
  }
  // Spares the filler did not reach during `reset` have been dropped with the rest. A row further
  // down that is placed later finds no spare and gets a new card.
  spare_.clear();
  area_.footer->setVisible(!area_.panel && list_->hasMore());
  area_.holder->setUpdatesEnabled(true);
}

// Puts the card of row `index` at the end of the column, just above the footer, and returns it to
// the filler. Rows must come in rising order from 0, since each is added after those already
// placed.
QWidget *VehicleLeadsTabBody::placeCard(int index) {
  const VehicleLeadRow &lead = shownRows_.at(index);
  VehicleLeadCard *card = spare_.take(lead.id);
  // The lead's row is all that is compared. Staff names and the language also shape a card but
  // aren't seen here, which is why `setStaff` and `retranslate` go through `remakeCards`.
  if (card && !(card->lead() == lead)) {
    card->hide();
    card->deleteLater();
    card = nullptr;
  }
  if (!card) {
    // Each action holds the lead by value and the body by guarded pointer. The card may be
    // replaced while a dialog is open or a reload runs, and the coroutine must still have its lead
    // and be able to tell that the body is gone.
    const QPointer<VehicleLeadsTabBody> self(this);
    VehicleLeadCardActions actions;
    actions.move = [self, lead](QString status) {
      if (self) fireAndForget(self->transition(lead, std::move(status)), QStringLiteral("vehicles.lead-move"));
    };
    actions.assignToMe = [self, lead] {
      if (self) fireAndForget(self->assignToMe(lead), QStringLiteral("vehicles.lead-assign-me"));
    };
    actions.assignTo = [self, lead] {
      if (self) fireAndForget(self->assignTo(lead), QStringLiteral("vehicles.lead-assign-to"));
    };
    actions.createBooking = [self, lead] {
      if (self) fireAndForget(self->createBooking(lead), QStringLiteral("vehicles.lead-booking"));
    };
    std::optional<QString> vehicle;
    if (lead.vehicleUnitId && !lead.vehicleUnitId->isEmpty()) {
      // A unit the device does not hold yet is named by no id of the program's.
      const QString title = vehicleUnitTitle(container_, *lead.vehicleUnitId);
      if (title != *lead.vehicleUnitId) vehicle = title;
    }
    card = new VehicleLeadCard(lead, vehicle, setup_.canManage, setup_.staff, setup_.canBook, bn_, std::move(actions), area_.holder);
  }
  cards_.insert(lead.id, card);
  // Thin rules between the cards.
  if (index > 0) {
    // The rule above row `index` is `rules_[index - 1]`: row 3 uses the third rule, and if two
    // exist one more is made. One addition is enough because the rows come one after another.
    if (index > rules_.size()) rules_.append(new LeadRule(area_.holder));
    QWidget *rule = rules_.at(index - 1);
    // The rule goes in before the card, and both go in just above the footer, so the column reads
    // card, rule, card.
    area_.column->insertWidget(area_.column->indexOf(area_.footer), rule);
    rule->show();
  }
  area_.column->insertWidget(area_.column->indexOf(area_.footer), card);
  card->show();
  return card;
}

void VehicleLeadsTabBody::setStaff(QList<User> staff) {
  setup_.staff = std::move(staff);
  // Every card names assignees and offers "Assign to..." by the staff list: all are made again.
  remakeCards();
}

void VehicleLeadsTabBody::retranslate() {
  bn_ = isBengaliContext(this);
  // The place is read before the cards go, since `showRows` empties the column, and is set again
  // once they are laid out.
  const int place = scrollPlaceOf(area_.scroll);
  remakeCards();
  restoreScrollPlace(area_.scroll, place);
}

// Clearing `cards_` before `showRows` leaves it nothing to keep as a spare, so the cards are built
// anew with the present staff and language. The rows come from the list as it stands, and no load
// is started.
void VehicleLeadsTabBody::remakeCards() {
  for (VehicleLeadCard *card : std::as_const(cards_)) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  showRows();
}

void VehicleLeadsTabBody::onScrolled() {
  // The next page only once every card held is made: until then the end of the view is not the list's end.
  if (!list_->hasMore() || list_->isInFlight() || filler_->made() < shownRows_.size()) return;
  list_->requestNextPage();
}

// Writes a move or an assignment; the part passed as none isn't asked for, so an assignment gives
// no status and a move no assignee. A false result, whether the write was declined or threw, tells
// the caller to stop before `afterWrite`. A thrown error is also shown to the user here.
bool VehicleLeadsTabBody::write(const QString &leadId, const std::optional<QString> &status, const std::optional<QString> &assignee) {
  try {
    if (!moveVehicleLead(container_, leadId, status, assignee)) return false;
  } catch (const std::exception &error) {
    // Nothing was written (one transaction): the card keeps its state.
    settingsSnack(this, humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn_));
    return false;
  }
  return true;
}

// Run after a successful write. The alerts' refresh is started first and not waited for, then the
// list is read again so that a lead that changed status leaves this tab. No member is touched
// after the await, so the body may go while the reload runs.
QCoro::Task<void> VehicleLeadsTabBody::afterWrite() {
  if (setup_.onChanged) setup_.onChanged();
  co_await list_->reload();
}

QCoro::Task<void> VehicleLeadsTabBody::assignToMe(VehicleLeadRow lead) {
  // The user is read at the click and not when the card was made, so the lead goes to whoever is
  // signed in now. Without a user id nothing is written.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) co_return;
  if (!write(lead.id, std::nullopt, user->id)) co_return;
  co_await afterWrite();
}

QCoro::Task<void> VehicleLeadsTabBody::assignTo(VehicleLeadRow lead) {
  const QPointer<VehicleLeadsTabBody> self(this);
  const std::optional<QString> chosen = co_await chooseAssignee(this, setup_.staff, bn_);
  // A tab or filter change while the dialog is open deletes this body, so `self` is checked before
  // any member is used. Choosing the person who already has the lead writes nothing; a lead with
  // no assignee differs from any choice.
  if (!self || !chosen || chosen->isEmpty() || chosen == lead.assignedUserId) co_return;
  if (!write(lead.id, std::nullopt, *chosen)) co_return;
  co_await afterWrite();
}

QCoro::Task<void> VehicleLeadsTabBody::transition(VehicleLeadRow lead, QString status) {
  if (!write(lead.id, status, std::nullopt)) co_return;
  co_await afterWrite();
}

// Opens the booking sheet filled in from the lead and, once a booking is made, tries to mark the
// lead won. Closing the sheet without a booking leaves the lead as it was.
QCoro::Task<void> VehicleLeadsTabBody::createBooking(VehicleLeadRow lead) {
  if (!lead.vehicleUnitId || lead.vehicleUnitId->isEmpty()) co_return;
  VehicleBookingSheetArgs args;
  args.preselectUnitId = lead.vehicleUnitId;
  args.buyerName = lead.name;
  args.buyerPhone = lead.phone;
  args.mktCustomerId = lead.mktCustomerId;
  const QPointer<VehicleLeadsTabBody> self(this);
  const std::optional<bool> booked = co_await showVehicleBookingCreateSheet(this, container_, std::move(args));
  if (!self || !booked || !*booked) co_return;
  // The booking is the deal: the lead moves to won (where the person may move leads) and the page says so.
  const bool moved = setup_.canManage && vehicleLeadMoves(lead.status).contains(QStringLiteral("won")) &&
                     write(lead.id, QStringLiteral("won"), std::nullopt);
  // `moved` is false where the person may not move leads, where the lead is already won and where
  // the write failed. The booking stands in all three cases, so the shorter message is shown.
  settingsSnack(this, moved ? trEnBn(bn_, QStringLiteral("Booking created — the lead is marked won."),
                                     QStringLiteral("বুকিং তৈরি হয়েছে — লিডটি সফল হিসেবে চিহ্নিত হয়েছে।"))
                            : trEnBn(bn_, QStringLiteral("Booking created."), QStringLiteral("বুকিং তৈরি হয়েছে।")));
  // The reload follows even when the lead wasn't moved, since a booking was made either way.
  co_await afterWrite();
}

// --- The inbox ------------------------------------------------------------------------------------------------

const QStringList &VehicleLeadsInboxScreen::statuses() {
  // The order here is the order of the tabs: `position_` and the places in `tabs_` are indexes
  // into this list. `newLead` also counts on `new` being first.
  static const QStringList all = {QStringLiteral("new"),         QStringLiteral("contacted"), QStringLiteral("test_drive"),
                                  QStringLiteral("negotiating"), QStringLiteral("won"),       QStringLiteral("lost")};
  return all;
}

VehicleLeadsInboxScreen::VehicleLeadsInboxScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-leads-screen"));
  const QPointer<VehicleLeadsInboxScreen> self(this);
  TabbedListPage::Frame frame;
  frame.headerKey = QStringLiteral("vehicle-leads-header");
  frame.refreshKey = QStringLiteral("vehicle-leads-refresh");
  buildFrame(std::move(frame));
  QWidget *content = this->content();
  QVBoxLayout *column = contentColumn();
  QList<VehicleTab> tabs;
  // The tabs are made without text; `tell` names them, both here and after a language switch.
  for (const QString &status : statuses()) tabs.append({QString(), QStringLiteral("vehicle-leads-tab-") + status});
  column->addWidget(vehicleTabStrip(QStringLiteral("vehicle-leads-tabs"), tabs, [self](int position) {
    if (self) self->selectTab(position);
  }, tabs_, content));

  auto *filterRow = new QHBoxLayout;
  filterRow->setContentsMargins(16, 8, 16, 4);
  filterButton_ = new QPushButton(themedIcon(QStringLiteral("person"), ColorToken::fg, content), QString(), content);
  filterButton_->setObjectName(QStringLiteral("vehicle-leads-assignee-filter"));
  filterButton_->setIconSize(QSize(18, 18));
  filterButton_->setProperty("variant", QStringLiteral("outlined"));
  filterButton_->setMinimumHeight(36);
  filterButton_->setCursor(Qt::PointingHandCursor);
  filterMenu_ = new QMenu(filterButton_);
  filterMenu_->setObjectName(QStringLiteral("vehicle-leads-assignee-entries"));
  filterButton_->setMenu(filterMenu_);
  filterRow->addWidget(filterButton_);
  filterRow->addStretch(1);
  column->addLayout(filterRow);

  // The holder stays while the bodies in it come and go, so a new body takes the same place under
  // the filter row.
  auto *bodyHolder = new QWidget(content);
  bodyColumn_ = new QVBoxLayout(bodyHolder);
  bodyColumn_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(bodyHolder, 1);

  fab_ = addFootButton(QStringLiteral("vehicle-lead-fab-new"), QStringLiteral("plus-lg"));
  setNotice(buildNotMotors());
  // `tell` writes on the tabs and on the foot button, so both must have been made by now.
  tell();

  connect(fab_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->newLead(), QStringLiteral("vehicles.lead-new"));
  });
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  // `showAccess` compares both rights with those the body was built with, so a signal that changes
  // neither causes no new load.
  for (const QString &right : {kCustomersManage, kInventoryManage}) {
    watch(this, container_, canProvider(right), [self](const bool &) {
      if (self) self->showAccess();
    });
  }
  rebuildFilter();
  // The first body is made in here, and only in the motors vertical. Elsewhere `body_` stays null,
  // which is why its other users check it first.
  showAccess();
  if (container_.read(isMotorsProvider)) {
    // Put off until the event loop runs again, so the refresh doesn't start inside the
    // constructor.
    QTimer::singleShot(0, this, [self] {
      if (self) fireAndForget(self->container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
    });
  }
  fireAndForget(loadStaff(), QStringLiteral("vehicles.leads-staff"));
}

void VehicleLeadsInboxScreen::tell() {
  const bool now = bengali();
  setTitle(trEnBn(now, QStringLiteral("Leads inbox"), QStringLiteral("লিড ইনবক্স")));
  for (qsizetype i = 0; i < tabs_.size(); ++i) tabs_.at(i)->setText(vehicleLeadStatusLabel(statuses().at(i), now));
  fab_->setText(trEnBn(now, QStringLiteral("New lead"), QStringLiteral("নতুন লিড")));
}

// A language switched while the inbox is open: its texts, the assignee entries and the leads it holds turn to
// it on the tab and filter chosen, where it was scrolled, nothing asked of the server again.
void VehicleLeadsInboxScreen::languageChanged() {
  tell();
  rebuildFilter();
  // The new notice is put in before `showAccess`, which decides whether it is seen.
  setNotice(buildNotMotors());
  showAccess();
  if (body_) body_->retranslate();
}

void VehicleLeadsInboxScreen::refreshList() {
  if (body_) body_->list()->requestFirstPage();
}

QWidget *VehicleLeadsInboxScreen::buildNotMotors() {
  const bool bn = bengali();
  return vehicleNotMotorsNotice(QStringLiteral("vehicle-leads-not-motors"),
                                trEnBn(bn, QStringLiteral("The leads inbox is motors-vertical only."),
                                       QStringLiteral("লিড ইনবক্স শুধুমাত্র Zephorn ডিলারশিপের জন্য।")),
                                bn, this);
}

// Brings the notice, the foot button and the body in line with the vertical and the rights; it may
// be called at any time. When the vertical is lost the body is kept behind the notice, and on
// return it is replaced only if a right has changed meanwhile.
void VehicleLeadsInboxScreen::showAccess() {
  const bool motors = container_.read(isMotorsProvider);
  showNotice(!motors);
  const bool canManage = container_.read(canProvider(kCustomersManage));
  const bool canBook = container_.read(canProvider(kInventoryManage));
  fab_->setVisible(motors && canManage);
  // The cards' actions follow the rights; outside the motors vertical no lead is asked for.
  if (motors && (!body_ || body_->canManage() != canManage || body_->canBook() != canBook)) rebuildBody();
}

// Turns the filter's value into what the list asks for: `all` becomes none, `mine` the signed-in
// user's id, while `unassigned` and a staff user's id pass through as they are. With nobody signed
// in, `mine` gives none, the same as `all`.
std::optional<QString> VehicleLeadsInboxScreen::effectiveAssignee() const {
  if (filter_ == QLatin1String("all")) return std::nullopt;
  if (filter_ == QLatin1String("mine")) {
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    if (!user || user->id.isEmpty()) return std::nullopt;
    return user->id;
  }
  return filter_;
}

// Replaces the body with one for the present tab, filter, staff and rights, which asks for its
// first page as it is made. Callers set `position_` and `filter_` beforehand.
void VehicleLeadsInboxScreen::rebuildBody() {
  for (int i = 0; i < tabs_.size(); ++i) tabs_.at(i)->setChecked(i == position_);
  if (body_) {
    // The old body takes its list with it. A load still running, or a dialog still open for one of
    // its cards, finds its guarded pointer null and stops there.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  const QPointer<VehicleLeadsInboxScreen> self(this);
  VehicleLeadsTabBody::Setup setup;
  setup.status = statuses().at(position_);
  setup.assignee = effectiveAssignee();
  setup.staff = staff_;
  setup.canManage = container_.read(canProvider(kCustomersManage));
  setup.canBook = container_.read(canProvider(kInventoryManage));
  setup.onChanged = [self] {
    if (self) fireAndForget(self->container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
  };
  body_ = new VehicleLeadsTabBody(container_, std::move(setup), bengali(), bodyColumn_->parentWidget());
  // The name tells one body from the next: tab `new`, count 2 and filter `mine` give
  // `vehicle-leads-body-new-2-mine`.
  body_->setObjectName(QStringLiteral("vehicle-leads-body-%1-%2-%3").arg(statuses().at(position_)).arg(reloads_).arg(filter_));
  bodyColumn_->addWidget(body_);
  body_->show();
}

void VehicleLeadsInboxScreen::rebuildFilter() {
  const bool bn = bengali();
  const QPointer<VehicleLeadsInboxScreen> self(this);
  filterMenu_->clear();
  QList<std::pair<QString, QString>> entries = {
      {QStringLiteral("all"), trEnBn(bn, QStringLiteral("All assignees"), QStringLiteral("সব দায়িত্বপ্রাপ্ত"))},
      {QStringLiteral("mine"), trEnBn(bn, QStringLiteral("My leads"), QStringLiteral("আমার লিড"))},
      {QStringLiteral("unassigned"), trEnBn(bn, QStringLiteral("Unassigned"), QStringLiteral("অনির্ধারিত"))},
  };
  for (const User &user : staff_) {
    // A user without an id is left out, because `setFilter` reads an empty value as `all`.
    if (!user.id.isEmpty()) entries.append({user.id, staffLabel(user)});
  }
  // Starts as the first entry's label, so the button still has a text when the chosen user isn't
  // among the entries.
  QString shown = entries.constFirst().second;
  for (const auto &[value, label] : entries) {
    QAction *action = filterMenu_->addAction(label);
    action->setObjectName(QStringLiteral("vehicle-leads-assignee-") + value);
    action->setCheckable(true);
    action->setChecked(value == filter_);
    if (value == filter_) shown = label;
    // `entries` ends with this method, so the handler takes its own copy of the value.
    connect(action, &QAction::triggered, this, [self, value = value] {
      if (self) self->setFilter(value);
    });
  }
  filterButton_->setText(shown);
}

void VehicleLeadsInboxScreen::selectTab(int position) {
  if (position < 0 || position >= statuses().size()) return;
  // A press on the open tab loads nothing and keeps the scroll place. The marks are set again
  // because a checkable button may have flipped its own on the press.
  if (position == position_) {
    for (int i = 0; i < tabs_.size(); ++i) tabs_.at(i)->setChecked(i == position_);
    return;
  }
  position_ = position;
  rebuildBody();
}

void VehicleLeadsInboxScreen::setFilter(const QString &value) {
  filter_ = value.isEmpty() ? QStringLiteral("all") : value;
  // Counted even when the same filter is chosen again, so the new body's name differs from the old
  // one's.
  ++reloads_;
  // The entries stay (this runs inside one's own signal); only the mark and the button's text move.
  const QString chosen = QStringLiteral("vehicle-leads-assignee-") + filter_;
  for (QAction *action : filterMenu_->actions()) {
    action->setChecked(action->objectName() == chosen);
    if (action->objectName() == chosen) filterButton_->setText(action->text());
  }
  rebuildBody();
}

// Reads the staff once, as the screen is made. Both the role and the right to view staff are
// needed; without either `staff_` stays empty, the filter keeps its three fixed entries and the
// cards go without "Assign to...".
QCoro::Task<void> VehicleLeadsInboxScreen::loadStaff() {
  const QPointer<VehicleLeadsInboxScreen> self(this);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || !vehicleCanReassignLead(user->role)) co_return;
  if (!container_.read(canProvider(kStaffView))) co_return;
  std::optional<QList<User>> staff = co_await readVehicleLeadStaff(container_);
  if (!self || !staff) co_return;
  staff_ = std::move(*staff);
  // The filter gains one entry per staff user, with the present choice still marked. If there is
  // no body yet, a later `rebuildBody` hands it `staff_`.
  rebuildFilter();
  // The shown cards learn the names and the "Assign to..." action without asking for the page again.
  if (body_) body_->setStaff(staff_);
}

QCoro::Task<void> VehicleLeadsInboxScreen::newLead() {
  const QPointer<VehicleLeadsInboxScreen> self(this);
  const std::optional<bool> logged = co_await showVehicleLeadCreateSheet(this, container_);
  if (!self || !logged || !*logged) co_return;
  // Goes to the `new` tab and keeps the assignee filter. `selectTab(0)` wouldn't do, as it returns
  // early when that tab is already open, and the list must be read again to take in the lead just
  // logged.
  position_ = 0;
  ++reloads_;
  rebuildBody();
}

}  // namespace tavro
