/*
 * Draws a page of test drives in four tabs, with a row per drive and a sheet that proposes a new
 * one. The screen owns one tab body at a time and replaces it when the tab or the right to manage
 * customers changes; the body turns the stored drives into row widgets and gives their buttons
 * callbacks into itself. Those callbacks write the change locally and then redraw from storage, so
 * the rows show what was stored, not what was clicked. Both time pickers deal in Dhaka wall-clock
 * time, which is converted to UTC just before it is written. Coroutines and callbacks hold a
 * QPointer to their widget and check it after a wait, because the page, tab or sheet may be gone
 * by then.
 */
#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_moment_picker.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tab_strip_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/state/vehicle_test_drives.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/dhaka_time_input.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace vehicle_test_drives_detail {


// The last line catches "cancelled" and "no_show", and also a status this code does not know, so a
// new status shows in the danger tone until it gets its own line here.
ColorToken testDriveTone(const QString &status) {
  if (status == QLatin1String("confirmed")) return ColorToken::info;
  if (status == QLatin1String("done")) return ColorToken::success;
  if (status == QLatin1String("requested")) return ColorToken::fgMuted;
  return ColorToken::danger;
}

QLocale testDriveLocale(bool bn) { return QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US")); }

QLabel *driveLine(const QString &text, ColorToken tone, const QString &key, QWidget *parent) {
  QLabel *label = listRowText(text, kitTextTheme().bodySmall, tone, key, parent);
  // The lead's name and the note are free text. Without the plain format QLabel would guess, and a
  // note such as "<b>call</b>" would be drawn as markup instead of as typed.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The parent is also the context of the connection, so the callback is cut off when the parent is
// destroyed. The key becomes the object name by which the button can be found, and an empty
// callback makes a click do nothing.
QPushButton *driveAction(const QString &text, const QString &key, const char *variant, QWidget *parent, std::function<void()> run) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setCursor(Qt::PointingHandCursor);
  QObject::connect(button, &QPushButton::clicked, parent, [run = std::move(run)] {
    if (run) run();
  });
  return button;
}

// The picker's range: from a day before now to 90 days after.
QDateTime testDriveEarliest(const QDateTime &now) { return now.addSecs(-24 * 3600); }
// With now at 10 March 09:00 UTC the two bounds are 9 March 09:00 and 8 June 09:00. The day of
// slack at the start lets staff record a drive that has just taken place.
QDateTime testDriveLatest(const QDateTime &now) { return now.addDays(90); }

}  // namespace vehicle_test_drives_detail

using namespace vehicle_test_drives_detail;

// The row widget makes its buttons from this list. A status that yields nothing here gets no
// button row at all, not even the counter-proposal, so a new status that should have buttons must
// be added here first.
QStringList vehicleTestDriveMoves(const QString &status) {
  if (status == QLatin1String("requested")) return {QStringLiteral("confirmed"), QStringLiteral("cancelled")};
  if (status == QLatin1String("confirmed")) return {QStringLiteral("done"), QStringLiteral("no_show"), QStringLiteral("cancelled")};
  return {};
}

// --- A row -------------------------------------------------------------------------------------------------

VehicleTestDriveRowWidget::VehicleTestDriveRowWidget(const TestDriveBookingRow &drive, const QString &unitTitle,
                                                     const std::optional<QString> &leadLine, bool canManage, bool bn,
                                                     VehicleTestDriveRowActions actions, QWidget *parent)
    : QWidget(parent), drive_(drive), unitTitle_(unitTitle), leadLine_(leadLine) {
  setObjectName(QStringLiteral("vehicle-test-drive-") + drive.id);
  QVBoxLayout *column = vehicleRowCard(this);
  // The column lays out the card, not this widget, so the labels and buttons below take the card
  // as their parent.
  QWidget *card = column->parentWidget();
  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(vehicleRowTitle(QStringLiteral("vehicle-test-drive-unit"), unitTitle, card), 1);
  top->addWidget(vehicleToneBadge(vehicleTestDriveStatusLabel(drive.status, bn), testDriveTone(drive.status), QStringLiteral("vehicle-test-drive-badge"), card), 0,
                 Qt::AlignVCenter);
  column->addLayout(top);
  if (leadLine) column->addWidget(driveLine(*leadLine, ColorToken::fgMuted, QStringLiteral("vehicle-test-drive-lead"), card));
  if (drive.scheduledAt) {
    column->addWidget(driveLine(formatDhakaDateTime(*drive.scheduledAt, testDriveLocale(bn)), ColorToken::fg, QStringLiteral("vehicle-test-drive-time"), card));
  }
  // Trimming serves only the test: a note of spaces adds no line, while a real note is shown with
  // its own spacing.
  if (drive.note && !trimText(*drive.note).isEmpty()) {
    QLabel *note = driveLine(*drive.note, ColorToken::fgMuted, QStringLiteral("vehicle-test-drive-row-note"), card);
    note->setWordWrap(true);
    column->addWidget(note);
  }
  const QStringList moves = vehicleTestDriveMoves(drive.status);
  // Everything past this point is buttons. Staff without the right, and drives in a final state,
  // get a row that ends with its texts.
  if (!canManage || moves.isEmpty()) return;
  auto *actionsRow = new QWidget(card);
  actionsRow->setObjectName(QStringLiteral("vehicle-test-drive-actions"));
  auto *flow = new FlowLayout(8, 8, actionsRow);
  flow->setContentsMargins(0, 6, 0, 0);
  // This refers into the caller's drive, which is enough while the constructor runs. The click
  // handlers outlive it and so must capture copies, as the status handler below does.
  const QString &id = drive.id;
  if (moves.contains(QStringLiteral("confirmed"))) {
    flow->addWidget(driveAction(trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন")), QStringLiteral("vehicle-test-drive-confirm-") + id, "tonal",
                                actionsRow, actions.confirm));
  }
  // No check is needed here: getting past the early return means the drive is requested or
  // confirmed, and both may be given another time. A requested drive thus shows Confirm,
  // Counter-propose, Cancel; a confirmed one shows Counter-propose, Done, No-show, Cancel.
  flow->addWidget(driveAction(trEnBn(bn, QStringLiteral("Counter-propose"), QStringLiteral("নতুন সময় প্রস্তাব")), QStringLiteral("vehicle-test-drive-counter-") + id,
                              "outlined", actionsRow, actions.counterPropose));
  // The order of this table is the order of the buttons. The Bengali texts are UTF-8 and are read
  // with fromUtf8 below; the statuses and keys are plain Latin letters.
  const struct {
    const char *status, *en, *bn, *key;
  } plain[] = {{"done", "Done", "সম্পন্ন", "vehicle-test-drive-done-"},
               {"no_show", "No-show", "আসেনি", "vehicle-test-drive-noshow-"},
               {"cancelled", "Cancel", "বাতিল", "vehicle-test-drive-cancel-"}};
  for (const auto &entry : plain) {
    const QString status = QString::fromLatin1(entry.status);
    if (!moves.contains(status)) continue;
    // The handler copies the callback and the status, since both the actions argument and the loop
    // variable are gone by the time of a click.
    flow->addWidget(driveAction(trEnBn(bn, QString::fromUtf8(entry.en), QString::fromUtf8(entry.bn)), QString::fromLatin1(entry.key) + id, "text", actionsRow,
                                [setStatus = actions.setStatus, status] {
                                  if (setStatus) setStatus(status);
                                }));
  }
  column->addWidget(actionsRow);
}

// --- A tab -------------------------------------------------------------------------------------------------

VehicleTestDriveTabBody::VehicleTestDriveTabBody(ProviderContainer &container, QString tab, bool canManage, bool bn, QWidget *parent)
    : QWidget(parent), container_(container), tab_(std::move(tab)), canManage_(canManage), bn_(bn) {
  setObjectName(QStringLiteral("vehicle-test-drive-body-") + tab_);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  area_ = makeListRowsArea(QStringLiteral("vehicle-test-drive-scroll-") + tab_, QString(), this);
  column->addWidget(area_.scroll, 1);
  // The stored drives are drawn first, so the tab has content before the server answers. The
  // refresh started next draws again when it begins and when it ends.
  redraw();
  fireAndForget(refresh(), QStringLiteral("vehicles.test-drives-refresh"));
}

QList<TestDriveBookingRow> VehicleTestDriveTabBody::rows() const {
  return vehicleTestDrivesOf(container_, tab_);
}

void VehicleTestDriveTabBody::redraw() {
  const bool bn = bn_;
  const QPointer<VehicleTestDriveTabBody> self(this);
  area_.showPanel(nullptr);
  const QList<TestDriveBookingRow> drives = rows();
  ListStatePanelSetup panel;
  panel.key = QStringLiteral("vehicle-test-drive");
  panel.bn = bn;
  panel.emptyIcon = QStringLiteral("car-front");
  panel.emptyTitle = trEnBn(bn, QStringLiteral("No test drives here"), QStringLiteral("কোনো টেস্ট ড্রাইভ নেই"));
  // Loading counts only while there is nothing to show: with three stored drives a running refresh
  // leaves them on screen, and with none it shows the loading state, then the empty one. The list
  // is hidden here, not deleted, so its row widgets are still there to be compared at the next
  // redraw.
  if (QWidget *made = listStatePanel(listStateOf(loading_ && drives.isEmpty(), false, drives.isEmpty()), panel, area_.holder)) {
    if (list_) list_->hide();
    area_.showPanel(made);
    return;
  }
  // The list is made at the first redraw that has drives and is kept from then on. It goes in at
  // position 0, ahead of whatever else the column holds.
  if (!list_) {
    list_ = new QWidget(area_.holder);
    list_->setObjectName(QStringLiteral("vehicle-test-drive-list-") + tab_);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    area_.column->insertWidget(0, list_);
  }
  QHash<QString, VehicleTestDriveRowWidget *> kept;
  QList<VehicleTestDriveRowWidget *> ordered;
  for (const TestDriveBookingRow &drive : drives) {
    // The vehicle by its model's name, with its chassis number to tell two alike apart; a unit the mirror
    // does not hold yet is being fetched while the tab loads, never named by its id.
    const std::optional<QString> label = vehicleUnitLabel(container_, drive.vehicleUnitId);
    std::optional<QString> leadLine;
    try {
      // The lookup has its own try block, so a failure costs this row its lead line and the loop
      // goes on with the other drives.
      if (const std::optional<VehicleLeadRow> lead = findVehicleLead(container_, drive.leadId)) {
        leadLine = lead->name + QStringLiteral(" · ") + lead->phone;
      }
    } catch (const std::exception &) {
      // An unreadable mirror: the row shows no lead line.
    }
    // The fallback depends on loading_, so a unit that is still missing reads as loading during
    // the refresh and as unknown after it. The change of title makes the row fail the comparison
    // below, and it is made anew.
    const QString title = label.value_or(loading_ ? trEnBn(bn, QStringLiteral("Loading vehicle…"), QStringLiteral("গাড়ির তথ্য আসছে…"))
                                                  : trEnBn(bn, QStringLiteral("Unknown vehicle"), QStringLiteral("অজানা গাড়ি")));
    // Taking the row out of rows_ marks it as dealt with: whatever is left there after the loop
    // belongs to drives that are no longer in this tab.
    VehicleTestDriveRowWidget *row = rows_.take(drive.id);
    if (row && !row->shows(drive, title, leadLine)) {
      delete row;
      row = nullptr;
    }
    if (!row) {
      VehicleTestDriveRowActions actions;
      // The callbacks hold a copy of the drive as it was when the row was made. That copy cannot
      // go stale in a kept row, because a row is kept only while its drive compares equal to the
      // stored one.
      actions.confirm = [self, drive] {
        if (self) self->setStatus(drive, QStringLiteral("confirmed"));
      };
      actions.counterPropose = [self, drive] {
        if (self) fireAndForget(self->counterPropose(drive), QStringLiteral("vehicles.test-drive-counter"));
      };
      actions.setStatus = [self, drive](QString status) {
        if (self) self->setStatus(drive, status);
      };
      row = new VehicleTestDriveRowWidget(drive, title, leadLine, canManage_, bn, std::move(actions), list_);
    }
    ordered.append(row);
    kept.insert(drive.id, row);
  }
  // Rows that left the tab.
  qDeleteAll(rows_);
  // rows_ still holds pointers to the widgets just deleted, so it must be replaced before it is
  // used again.
  rows_ = std::move(kept);
  // The layout is touched only when the rows or their order changed.
  bool same = listColumn_->count() == ordered.size();
  // Deleting a widget also takes it out of its layout. If B leaves A, B, C, the layout already
  // holds A, C and nothing is laid out again; a new drive, or two that change places, makes the
  // comparison fail.
  for (int i = 0; same && i < ordered.size(); ++i) same = listColumn_->itemAt(i)->widget() == ordered.at(i);
  if (!same) {
    // Painting is held back so that no half-filled list appears. Deleting what takeAt returns
    // frees the layout items but not the rows, which remain children of list_ and are added back
    // in the new order.
    area_.holder->setUpdatesEnabled(false);
    while (listColumn_->count() > 0) delete listColumn_->takeAt(0);
    for (VehicleTestDriveRowWidget *row : ordered) {
      listColumn_->addWidget(row);
      row->show();
    }
    area_.holder->setUpdatesEnabled(true);
  }
  list_->show();
}

// The rows must be dropped first: the comparison in redraw does not look at the language, so it
// would keep rows in the old one. The scroll place is read before that, while the list still has
// its full height.
void VehicleTestDriveTabBody::retranslate() {
  bn_ = isBengaliContext(this);
  const int place = scrollPlaceOf(area_.scroll);
  qDeleteAll(rows_);
  rows_.clear();
  redraw();
  restoreScrollPlace(area_.scroll, place);
}

// Runs in two waits: first the tab's drives, then the units those drives name but the mirror
// lacks. The screen may replace this body during either wait, hence a check after each one before
// a member is touched.
QCoro::Task<void> VehicleTestDriveTabBody::refresh() {
  const QPointer<VehicleTestDriveTabBody> self(this);
  loading_ = true;
  redraw();
  co_await refreshVehicleTestDrives(container_, tab_);
  if (!self) co_return;
  QStringList unitIds;
  for (const TestDriveBookingRow &drive : rows()) unitIds.append(drive.vehicleUnitId);
  co_await mirrorMissingVehicleUnits(container_, unitIds);
  if (!self) co_return;
  // Cleared after the units have been fetched, not after the drives, so a vehicle on its way is
  // not called unknown in between.
  loading_ = false;
  redraw();
}

// The callers fill in one of the two optional values and leave the other empty: setStatus passes a
// status, counterPropose a time. A false result from the move is passed on without a message,
// while an exception is shown in the snack bar; either way the caller does not redraw.
bool VehicleTestDriveTabBody::write(const QString &id, const std::optional<QDateTime> &scheduledAt, const std::optional<QString> &status) {
  try {
    if (!moveVehicleTestDrive(container_, id, scheduledAt, status)) return false;
  } catch (const std::exception &error) {
    // Nothing was written (one transaction): the row keeps its state.
    settingsSnack(this, humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn_));
    return false;
  }
  return true;
}

void VehicleTestDriveTabBody::setStatus(const TestDriveBookingRow &drive, const QString &status) {
  if (write(drive.id, std::nullopt, status)) redraw();
}

// The drive is taken by value so that the coroutine owns a copy. The picker can stay open while a
// redraw deletes the row that started this, and a reference could then point at nothing.
QCoro::Task<void> VehicleTestDriveTabBody::counterPropose(TestDriveBookingRow drive) {
  const QPointer<VehicleTestDriveTabBody> self(this);
  // The clock is read once, so that the picker's start and both its bounds rest on the same
  // instant.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const std::optional<QDateTime> moment =
      co_await pickVehicleMoment(this, now, testDriveEarliest(now), testDriveLatest(now), trEnBn(bn_, QStringLiteral("Test drive time"), QStringLiteral("টেস্ট ড্রাইভের সময়")));
  if (!self || !moment) co_return;
  // The picked moment is Dhaka time, six hours ahead of UTC: 15:00 on the picker is written as
  // 09:00 UTC. The status is left out of the write.
  if (write(drive.id, dhakaWallClockToUtc(*moment), std::nullopt)) redraw();
}

// --- The propose sheet --------------------------------------------------------------------------------------

VehicleProposeTestDriveSheet::VehicleProposeTestDriveSheet(ProviderContainer &container, std::function<void()> onProposed, QWidget *parent)
    : QWidget(parent), container_(container), onProposed_(std::move(onProposed)) {
  setObjectName(QStringLiteral("vehicle-test-drive-propose-sheet"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QPointer<VehicleProposeTestDriveSheet> self(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  QLabel *title = entryText(trEnBn(bn, QStringLiteral("Propose a test drive"), QStringLiteral("টেস্ট ড্রাইভ প্রস্তাব")), kitTextTheme().titleLarge, ColorToken::fg,
                            QStringLiteral("vehicle-test-drive-propose-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);

  leads_ = new QComboBox(this);
  leads_->setObjectName(QStringLiteral("vehicle-test-drive-lead-picker"));
  const QString leadCaption = trEnBn(bn, QStringLiteral("Lead"), QStringLiteral("লিড"));
  leads_->setPlaceholderText(leadCaption);
  units_ = new QComboBox(this);
  units_->setObjectName(QStringLiteral("vehicle-test-drive-unit-picker"));
  const QString unitCaption = trEnBn(bn, QStringLiteral("Vehicle unit"), QStringLiteral("ইউনিট"));
  units_->setPlaceholderText(unitCaption);
  // The pickers are filled from the device at once and again when loadChoices finishes. This first
  // fill comes before the signals are connected, so it cannot be taken for a choice by the user.
  try {
    fillChoices(localTestDriveChoices(container_, kPickerLimit));
  } catch (const std::exception &) {
    // An unreadable mirror leaves the pickers short; the checks at submit still hold.
  }
  column->addWidget(entryCaptioned(leadCaption, leads_, this));
  column->addWidget(entryCaptioned(unitCaption, units_, this));
  pick_ = new QPushButton(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, this), QString(), this);
  pick_->setObjectName(QStringLiteral("vehicle-test-drive-pick-datetime"));
  pick_->setProperty("variant", QStringLiteral("outlined"));
  pick_->setMinimumHeight(44);
  column->addWidget(pick_);
  note_ = new QPlainTextEdit(this);
  note_->setObjectName(QStringLiteral("vehicle-test-drive-note"));
  // Tab moves on to the next field instead of putting a tab character into the note.
  note_->setTabChangesFocus(true);
  // Two lines of text plus 24 pixels for the frame and margins: a line spacing of 18 gives a
  // height of 60.
  note_->setFixedHeight(QFontMetrics(note_->font()).lineSpacing() * 2 + 24);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), note_, this));
  error_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-test-drive-error"), this);
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);
  const SettingsSaveButton submit = settingsSaveButton(QStringLiteral("vehicle-test-drive-submit"), this, 48);
  submit_ = submit.button;
  spinner_ = submit.spinner;
  submitLabel_ = submit.label;
  submitLabel_->setText(trEnBn(bn, QStringLiteral("Submit proposal"), QStringLiteral("প্রস্তাব জমা দিন")));
  column->addWidget(submit_);

  // An index of -1 means nothing is selected and clears the stored id. Changes made while
  // fillChoices runs are ignored, because they come from rebuilding the list and not from the
  // user.
  connect(leads_, &QComboBox::currentIndexChanged, this, [self](int index) {
    if (self && !self->filling_) self->leadId_ = index >= 0 ? std::optional<QString>(self->leads_->itemData(index).toString()) : std::nullopt;
  });
  connect(units_, &QComboBox::currentIndexChanged, this, [self](int index) {
    if (self && !self->filling_) self->unitId_ = index >= 0 ? std::optional<QString>(self->units_->itemData(index).toString()) : std::nullopt;
  });
  connect(pick_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickDateTime(), QStringLiteral("vehicles.test-drive-pick"));
  });
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) self->submit();
  });
  refresh();
  fireAndForget(loadChoices(), QStringLiteral("vehicles.test-drive-choices"));
}

namespace {

// A unit as the picker names it: its model and VIN/chassis number, whichever it has.
QString testDriveUnitLabel(const VehicleUnitRow &unit, const QHash<QString, QString> &modelNames, bool bn) {
  // The parts go in the order model, year, chassis, and a missing one leaves no gap: a unit from
  // 2019 with chassis ABC123 and no known model reads "2019 · ABC123".
  QStringList parts;
  if (const QString model = modelNames.value(unit.productId.value_or(QString())); !model.isEmpty()) parts << model;
  if (unit.yearMfg) parts << QString::number(*unit.yearMfg);
  if (unit.vinChassis && !unit.vinChassis->isEmpty()) parts << *unit.vinChassis;
  if (parts.isEmpty()) return trEnBn(bn, QStringLiteral("Vehicle without a model or VIN"), QStringLiteral("মডেল বা ভিআইএন ছাড়া গাড়ি"));
  return parts.join(QStringLiteral(" · "));
}

// Selects by id and not by position, since the new list may be ordered differently. An id that is
// not found gives -1 from findData, which leaves the picker on its placeholder.
void refillPicker(QComboBox *picker, const QList<std::pair<QString, QString>> &entries, const std::optional<QString> &chosen) {
  picker->clear();
  for (const auto &[label, id] : entries) picker->addItem(label, id);
  picker->setCurrentIndex(chosen ? picker->findData(*chosen) : -1);
}

}  // namespace

void VehicleProposeTestDriveSheet::fillChoices(const TestDriveChoices &choices) {
  QList<std::pair<QString, QString>> leads, units;
  for (const VehicleLeadRow &lead : choices.leads) leads.append({lead.name + QStringLiteral(" · ") + lead.phone, lead.id});
  for (const VehicleUnitRow &unit : choices.units) units.append({testDriveUnitLabel(unit, choices.modelNames, bn_), unit.id});
  // The chosen id is passed to refillPicker by reference to the member itself. Without this flag,
  // clearing the picker would signal index -1, the handler would reset that member, and the choice
  // would be lost before it could be selected again.
  filling_ = true;
  refillPicker(leads_, leads, leadId_);
  refillPicker(units_, units, unitId_);
  filling_ = false;
  // A choice the fresh lists no longer hold (a car sold since) is no choice.
  if (leads_->currentIndex() < 0) leadId_.reset();
  if (units_->currentIndex() < 0) unitId_.reset();
}

// The user may pick from the local lists while this waits. That choice survives the refill if its
// id is in the new lists; otherwise it is reset, and submit asks for it again.
QCoro::Task<void> VehicleProposeTestDriveSheet::loadChoices() {
  const QPointer<VehicleProposeTestDriveSheet> self(this);
  TestDriveChoices choices = co_await readTestDriveChoices(container_, kPickerLimit);
  if (!self) co_return;
  fillChoices(choices);
}

void VehicleProposeTestDriveSheet::setMoment(const QDateTime &wallClock) {
  // Seconds are dropped, so 14:35:42 becomes 14:35:00. The value stays a wall-clock reading and is
  // turned into UTC where it is shown or stored.
  moment_ = QDateTime(wallClock.date(), QTime(wallClock.time().hour(), wallClock.time().minute()));
  refresh();
}

void VehicleProposeTestDriveSheet::refresh() {
  // The conversion to UTC looks roundabout, but the formatter expects the same kind of time the
  // rows give it and turns it back into Dhaka time, so the button shows the hour that was picked.
  pick_->setText(moment_ ? formatDhakaDateTime(dhakaWallClockToUtc(*moment_), testDriveLocale(bn_))
                         // "&&": a lone "&" would mark a shortcut letter and not show.
                         : trEnBn(bn_, QStringLiteral("Pick date && time"), QStringLiteral("তারিখ ও সময় নির্বাচন করুন")));
  submit_->setEnabled(!busy_);
  spinner_->setVisible(busy_);
  submitLabel_->setVisible(!busy_);
}

// An empty message hides the line, which is how submit clears an earlier error.
void VehicleProposeTestDriveSheet::fail(const QString &message) {
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
}

QCoro::Task<void> VehicleProposeTestDriveSheet::pickDateTime() {
  // A second click while the picker is open would start another one, so it is ignored until the
  // first has returned.
  if (picking_) co_return;
  picking_ = true;
  const QPointer<VehicleProposeTestDriveSheet> self(this);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const std::optional<QDateTime> moment =
      co_await pickVehicleMoment(this, now, testDriveEarliest(now), testDriveLatest(now), trEnBn(bn_, QStringLiteral("Test drive time"), QStringLiteral("টেস্ট ড্রাইভের সময়")));
  if (!self) co_return;
  picking_ = false;
  // Cancelling either picker keeps the earlier moment.
  if (moment) setMoment(*moment);
}

// Checks lead, unit and time in the order of the form and shows the first one missing. The sheet
// closes through onProposed_, so on a path that returns early it stays open with its choices in
// place.
void VehicleProposeTestDriveSheet::submit() {
  if (busy_) return;
  const bool bn = bn_;
  if (!leadId_ || leadId_->isEmpty()) return fail(trEnBn(bn, QStringLiteral("Select a lead"), QStringLiteral("একটি লিড নির্বাচন করুন")));
  if (!unitId_ || unitId_->isEmpty()) return fail(trEnBn(bn, QStringLiteral("Select a unit"), QStringLiteral("একটি ইউনিট নির্বাচন করুন")));
  if (!moment_) return fail(trEnBn(bn, QStringLiteral("Pick a date and time"), QStringLiteral("একটি সময় নির্বাচন করুন")));
  busy_ = true;
  fail(QString());
  refresh();
  busy_ = false;
  // A note of nothing but spaces is stored as no note, not as an empty text.
  const QString note = trimText(note_->toPlainText());
  try {
    // Without a store open nothing is stored, and the drive can be proposed again.
    if (!proposeVehicleTestDrive(container_, note.isEmpty() ? std::nullopt : std::optional<QString>(note),
                                 dhakaWallClockToUtc(*moment_), *leadId_, *unitId_)) {
      return refresh();
    }
  } catch (const std::exception &error) {
    // Nothing was stored (one transaction): the choices stay for another try.
    refresh();
    return fail(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
  }
  refresh();
  // Called last, because it closes the sheet; code added after it could be working on a widget
  // that is going away.
  if (onProposed_) onProposed_();
}

// --- The screen ---------------------------------------------------------------------------------------------

const QStringList &VehicleTestDrivesScreen::tabs() {
  static const QStringList all = {QStringLiteral("upcoming"), QStringLiteral("done"), QStringLiteral("no_show"), QStringLiteral("cancelled")};
  return all;
}

VehicleTestDrivesScreen::VehicleTestDrivesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-test-drives-screen"));
  const QPointer<VehicleTestDrivesScreen> self(this);
  TabbedListPage::Frame frame;
  frame.headerKey = QStringLiteral("vehicle-test-drives-header");
  frame.refreshKey = QStringLiteral("vehicle-test-drive-refresh");
  buildFrame(std::move(frame));
  QList<VehicleTab> strip;
  // The texts are left empty here and set by tell, so opening the page and switching the language
  // share one place for them.
  for (const QString &tab : tabs()) strip.append({QString(), QStringLiteral("vehicle-test-drive-tab-") + tab});
  contentColumn()->addWidget(vehicleTabStrip(QStringLiteral("vehicle-test-drive-tabs"), strip, [self](int index) {
    if (self) self->selectTab(index);
  }, tabButtons_, content()));
  auto *bodyHolder = new QWidget(content());
  bodyColumn_ = new QVBoxLayout(bodyHolder);
  bodyColumn_->setContentsMargins(0, 0, 0, 0);
  contentColumn()->addWidget(bodyHolder, 1);
  fab_ = addFootButton(QStringLiteral("vehicle-test-drive-fab-new"), QStringLiteral("plus-lg"));
  setNotice(buildNotMotors());
  // Must come after the tab strip and the foot button exist, since it writes to both.
  tell();

  connect(fab_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openProposeSheet(), QStringLiteral("vehicles.test-drive-propose"));
  });
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  watch(this, container_, canProvider(kCustomersManage), [self](const bool &) {
    if (self) self->showAccess();
  });
  // Sets up the first state and, for a motors shop, makes the first tab body. The two watches
  // above lead to the same method when the business kind or the right changes later.
  showAccess();
  if (container_.read(isMotorsProvider)) {
    // The zero delay lets the constructor finish and the event loop take over before the alerts
    // are refreshed. With this as the context, the call is dropped if the screen is destroyed
    // first.
    QTimer::singleShot(0, this, [self] {
      if (self) fireAndForget(self->container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicles.alerts"));
    });
  }
}

void VehicleTestDrivesScreen::tell() {
  const bool now = bengali();
  setTitle(trEnBn(now, QStringLiteral("Test drives"), QStringLiteral("টেস্ট ড্রাইভ")));
  // The buttons are matched to tabs() by position. Tabs other than "upcoming" take the label of
  // their status, so the tab and the badge on its rows read the same.
  for (qsizetype i = 0; i < tabButtons_.size(); ++i) {
    const QString &tab = tabs().at(i);
    tabButtons_.at(i)->setText(tab == QLatin1String("upcoming") ? trEnBn(now, QStringLiteral("Upcoming"), QStringLiteral("আসন্ন"))
                                                                 : vehicleTestDriveStatusLabel(tab, now));
  }
  fab_->setText(trEnBn(now, QStringLiteral("Propose"), QStringLiteral("প্রস্তাব দিন")));
}

// A language switched while the page is open: its texts and the drives of the tab shown turn to it, where the
// tab was scrolled, nothing asked of the server again.
void VehicleTestDrivesScreen::languageChanged() {
  tell();
  setNotice(buildNotMotors());
  // The notice has just been replaced by a new widget, so whether it shows must be set again.
  showAccess();
  if (body_) body_->retranslate();
}

void VehicleTestDrivesScreen::refreshList() {
  if (body_) fireAndForget(body_->refresh(), QStringLiteral("vehicles.test-drives-refresh"));
}

QWidget *VehicleTestDrivesScreen::buildNotMotors() {
  const bool bn = bengali();
  return vehicleNotMotorsNotice(QStringLiteral("vehicle-test-drives-not-motors"),
                                trEnBn(bn, QStringLiteral("Test drives are motors-vertical only."),
                                       QStringLiteral("টেস্ট ড্রাইভ শুধুমাত্র Zephorn ডিলারশিপের জন্য।")),
                                bn, this);
}

// Brings the notice, the foot button and the body in line with the current access. If the right is
// withdrawn, the foot button hides and the body, still made for a manager, is replaced by one
// without row buttons. When nothing has changed the body stays, and with it the scroll place.
void VehicleTestDrivesScreen::showAccess() {
  const bool motors = container_.read(isMotorsProvider);
  showNotice(!motors);
  const bool canManage = container_.read(canProvider(kCustomersManage));
  fab_->setVisible(motors && canManage);
  // The rows' buttons follow the right; outside the motors vertical nothing is asked for.
  if (motors && (!body_ || body_->canManage() != canManage)) rebuildBody();
}

void VehicleTestDrivesScreen::selectTab(int index) {
  if (index < 0 || index >= tabs().size()) return;
  // A tap on the current tab does not load it again, but the tap may have switched the button off,
  // so the checked marks are set once more. Without a body the code goes on to rebuildBody.
  if (index == index_ && body_) {
    for (int i = 0; i < tabButtons_.size(); ++i) tabButtons_.at(i)->setChecked(i == index_);
    return;
  }
  index_ = index;
  rebuildBody();
}

void VehicleTestDrivesScreen::rebuildBody() {
  // Done before the access check, so the strip follows index_ even when no body may be shown.
  for (int i = 0; i < tabButtons_.size(); ++i) tabButtons_.at(i)->setChecked(i == index_);
  if (!container_.read(isMotorsProvider)) return;
  if (body_) {
    // Hidden at once so that the old and new bodies are not seen together, while deletion waits
    // for the event loop. A refresh still running in the old body finds its pointer empty
    // afterwards and stops.
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  // The right is fixed in the body when it is made, which is why a change of it calls for a new
  // body. Making one also starts its refresh from the server.
  body_ = new VehicleTestDriveTabBody(container_, tabs().at(index_), container_.read(canProvider(kCustomersManage)), bengali(), bodyColumn_->parentWidget());
  bodyColumn_->addWidget(body_);
  body_->show();
}

QCoro::Task<void> VehicleTestDrivesScreen::openProposeSheet() {
  const QPointer<VehicleTestDrivesScreen> self(this);
  ModalContentBuilder<bool> build = [this](ModalRoute<bool> &route) -> QWidget * {
    // A stored proposal closes the route with true, but the result is not read: the redraw below
    // fetches the rows from the mirror whether or not a drive was added.
    return new VehicleProposeTestDriveSheet(container_, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  co_await showAppModalSheet<bool>(this, std::move(build), options);
  // However the sheet closed, the tab reads its rows again.
  if (self && self->body_) self->body_->redraw();
}

}  // namespace tavro
