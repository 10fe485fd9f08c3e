#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_moment_picker.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/dhaka_time_input.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {


VehicleBookingCreateSheet::VehicleBookingCreateSheet(ProviderContainer &container, VehicleBookingSheetArgs args,
                                                     std::function<void()> onBooked, QWidget *parent)
    : QWidget(parent), container_(container), args_(std::move(args)), onBooked_(std::move(onBooked)) {
  setObjectName(QStringLiteral("vehicle-booking-create-sheet"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QString symbol = sessionCurrencySymbol(bn);
  const QPointer<VehicleBookingCreateSheet> self(this);
  chosenUnit_ = args_.preselectUnitId;

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  QLabel *title = entryText(trEnBn(bn, QStringLiteral("New booking"), QStringLiteral("নতুন বুকিং")), kitTextTheme().titleLarge, ColorToken::fg,
                            QStringLiteral("vehicle-booking-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);

  QString agreedText;
  if (args_.preselectUnitId) {
    if (const std::optional<VehicleUnitRow> unit = findVehicleUnit(container_, *args_.preselectUnitId)) {
      agreedText = vehicleWholeTakaText(unit->pricePaisa);
    }
  } else {
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("vehicle-booking-unit-picker"));
    picker_->setPlaceholderText(trEnBn(bn, QStringLiteral("Select unit"), QStringLiteral("ইউনিট নির্বাচন করুন")));
    VehicleUnitListOptions options;
    options.status = QStringLiteral("available");
    for (const VehicleUnitRow &unit : listVehicleUnits(container_, kPickerLimit, options)) {
      picker_->addItem(unit.vinChassis && !unit.vinChassis->isEmpty() ? *unit.vinChassis : unit.id, unit.id);
    }
    picker_->setCurrentIndex(-1);
    connect(picker_, &QComboBox::currentIndexChanged, this, [self](int index) {
      if (!self || index < 0) return;
      self->chosenUnit_ = self->picker_->itemData(index).toString();
    });
    column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Select unit"), QStringLiteral("ইউনিট নির্বাচন করুন")), picker_, this));
  }
  column->addWidget(field(buyerName_, QStringLiteral("vehicle-booking-buyer-name"), trEnBn(bn, QStringLiteral("Buyer name"), QStringLiteral("ক্রেতার নাম")),
                          args_.buyerName.value_or(QString()), false));
  column->addWidget(field(buyerPhone_, QStringLiteral("vehicle-booking-buyer-phone"),
                          trEnBn(bn, QStringLiteral("Buyer phone"), QStringLiteral("ক্রেতার ফোন")), args_.buyerPhone.value_or(QString()), false));
  buyerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(field(agreed_, QStringLiteral("vehicle-booking-agreed-price"),
                          trEnBn(bn, QStringLiteral("Agreed price (%1)"), QStringLiteral("সম্মত মূল্য (%1)")).arg(symbol), agreedText, true));
  column->addWidget(field(deposit_, QStringLiteral("vehicle-booking-deposit"),
                          trEnBn(bn, QStringLiteral("Deposit (%1)"), QStringLiteral("জমা (%1)")).arg(symbol), QString(), true));
  hold_ = new QPushButton(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, this), QString(), this);
  hold_->setObjectName(QStringLiteral("vehicle-booking-hold-until"));
  hold_->setProperty("variant", QStringLiteral("outlined"));
  hold_->setMinimumHeight(44);
  column->addWidget(hold_);
  error_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-booking-error"), this);
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);
  const SettingsSaveButton submit = settingsSaveButton(QStringLiteral("vehicle-booking-submit"), this, 48);
  submit_ = submit.button;
  spinner_ = submit.spinner;
  submitLabel_ = submit.label;
  submitLabel_->setText(trEnBn(bn, QStringLiteral("Create booking"), QStringLiteral("বুকিং তৈরি করুন")));
  column->addWidget(submit_);

  connect(hold_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickHoldUntil(), QStringLiteral("vehicles.booking-hold"));
  });
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) self->submit();
  });
  refresh();
}

QWidget *VehicleBookingCreateSheet::field(QLineEdit *&edit, const QString &key, const QString &caption, const QString &text, bool amount) {
  edit = new QLineEdit(this);
  edit->setObjectName(key);
  if (amount) {
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setEntryPrefix(edit, sessionCurrencySymbol(true) + QLatin1Char(' '));
  }
  edit->setText(text);
  return entryCaptioned(caption, edit, this);
}

void VehicleBookingCreateSheet::setHoldUntil(const QDateTime &wallClock) {
  holdUntil_ = QDateTime(wallClock.date(), QTime(wallClock.time().hour(), wallClock.time().minute()));
  refresh();
}

void VehicleBookingCreateSheet::refresh() {
  const bool bn = bn_;
  hold_->setText(holdUntil_ ? formatDhakaDateTime(dhakaWallClockToUtc(*holdUntil_), QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US")))
                            : trEnBn(bn, QStringLiteral("Hold until (optional)"), QStringLiteral("হোল্ড পর্যন্ত (ঐচ্ছিক)")));
  submit_->setEnabled(!busy_);
  spinner_->setVisible(busy_);
  submitLabel_->setVisible(!busy_);
}

void VehicleBookingCreateSheet::fail(const QString &message) {
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
}

QCoro::Task<void> VehicleBookingCreateSheet::pickHoldUntil() {
  if (picking_) co_return;
  picking_ = true;
  const QPointer<VehicleBookingCreateSheet> self(this);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const std::optional<QDateTime> moment =
      co_await pickVehicleMoment(this, now, now.addSecs(-24 * 3600), now.addDays(365), trEnBn(bn_, QStringLiteral("Hold until"), QStringLiteral("হোল্ড পর্যন্ত")));
  if (!self) co_return;
  picking_ = false;
  // Cancelling either picker keeps the earlier value.
  if (moment) setHoldUntil(*moment);
}

void VehicleBookingCreateSheet::submit() {
  if (busy_) return;
  const bool bn = bn_;
  const QString unitId = args_.preselectUnitId.value_or(chosenUnit_.value_or(QString()));
  const std::optional<qint64> agreed = paisaOf(agreed_->text());
  const qint64 deposit = paisaOf(deposit_->text()).value_or(0);
  const QString name = trimText(buyerName_->text());
  const QString phone = trimText(buyerPhone_->text());
  if (unitId.isEmpty()) return fail(trEnBn(bn, QStringLiteral("Select a unit"), QStringLiteral("একটি ইউনিট নির্বাচন করুন")));
  if (name.isEmpty() || phone.isEmpty()) {
    return fail(trEnBn(bn, QStringLiteral("Buyer name and phone are required"), QStringLiteral("ক্রেতার নাম ও ফোন প্রয়োজন")));
  }
  if (!agreed || *agreed < 1) return fail(trEnBn(bn, QStringLiteral("Enter a valid agreed price"), QStringLiteral("সম্মত মূল্য দিতে হবে")));
  if (vehicleUnitIsTaken(container_, unitId)) {
    return fail(trEnBn(bn, QStringLiteral("This unit is already booked or sold — it cannot take another booking or deposit."),
                       QStringLiteral("এই ইউনিটটি আগেই বুক বা বিক্রি হয়েছে — আরেকটি বুকিং বা জমা নেওয়া যাবে না।")));
  }
  busy_ = true;
  fail(QString());
  refresh();
  VehicleBookingCreate booking;
  booking.vehicleUnitId = unitId;
  booking.buyerName = name;
  booking.buyerPhone = phone;
  booking.agreedPricePaisa = *agreed;
  booking.depositPaisa = deposit;
  if (holdUntil_) booking.holdUntil = dhakaWallClockToUtc(*holdUntil_);
  booking.mktCustomerId = args_.mktCustomerId;
  try {
    if (!bookVehicleUnit(container_, booking)) {
      // No store open yet: nothing was written, and Book can be pressed again.
      busy_ = false;
      refresh();
      return;
    }
  } catch (const std::exception &error) {
    // Nothing was stored (the write is one transaction): the values stay for another try.
    busy_ = false;
    refresh();
    fail(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
    return;
  }
  busy_ = false;
  refresh();
  if (onBooked_) onBooked_();
}

QCoro::Task<std::optional<bool>> showVehicleBookingCreateSheet(QWidget *context, ProviderContainer &container, VehicleBookingSheetArgs args) {
  ModalContentBuilder<bool> build = [&container, args = std::move(args)](ModalRoute<bool> &route) -> QWidget * {
    return new VehicleBookingCreateSheet(container, args, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  return showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
