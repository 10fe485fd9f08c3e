#include "tavrolinde_mobile/src/screens/vehicles/vehicle_lead_create_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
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

VehicleLeadCreateSheet::VehicleLeadCreateSheet(ProviderContainer &container, std::function<void()> onLogged, QWidget *parent)
    : QWidget(parent), container_(container), onLogged_(std::move(onLogged)) {
  setObjectName(QStringLiteral("vehicle-lead-create-sheet"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QPointer<VehicleLeadCreateSheet> self(this);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  QLabel *title = entryText(trEnBn(bn, QStringLiteral("Log a new lead"), QStringLiteral("নতুন লিড লগ করুন")), kitTextTheme().titleLarge, ColorToken::fg,
                            QStringLiteral("vehicle-lead-create-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);

  type_ = choice(QStringLiteral("vehicle-lead-create-type"),
                 {QStringLiteral("call_reveal"), QStringLiteral("message"), QStringLiteral("offer"), QStringLiteral("test_drive")},
                 [bn](const QString &code) { return vehicleLeadTypeLabel(code, bn); });
  type_->setCurrentIndex(type_->findData(leadType_));
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Type"), QStringLiteral("ধরন")), type_, this));
  sourcePicker_ = choice(QStringLiteral("vehicle-lead-create-source"), {QStringLiteral("walk_in"), QStringLiteral("phone")},
                         [bn](const QString &code) { return vehicleLeadSourceLabel(code, bn); });
  sourcePicker_->setCurrentIndex(sourcePicker_->findData(source_));
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Source"), QStringLiteral("উৎস")), sourcePicker_, this));

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("vehicle-lead-create-name"));
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), name_, this));
  phone_ = new QLineEdit(this);
  phone_->setObjectName(QStringLiteral("vehicle-lead-create-phone"));
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), phone_, this));

  // The newest units of any status: a lead may name a unit that is booked or already sold.
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("vehicle-lead-create-unit"));
  const QString unitCaption = trEnBn(bn, QStringLiteral("Vehicle unit (optional)"), QStringLiteral("ভেহিকল ইউনিট (ঐচ্ছিক)"));
  unit_->setPlaceholderText(unitCaption);
  try {
    // Each by its model's name and chassis number; a unit known by neither cannot be told apart, so is not offered.
    const QList<VehicleUnitRow> units = listVehicleUnits(container_, kUnitLimit);
    QStringList productIds;
    for (const VehicleUnitRow &unit : units) {
      if (unit.productId && !unit.productId->isEmpty()) productIds.append(*unit.productId);
    }
    const QHash<QString, QString> names = vehicleProductNames(container_, productIds);
    for (const VehicleUnitRow &unit : units) {
      QStringList parts;
      if (const QString name = names.value(unit.productId.value_or(QString())); !name.isEmpty()) parts.append(name);
      if (unit.vinChassis && !unit.vinChassis->isEmpty()) parts.append(*unit.vinChassis);
      if (parts.isEmpty()) continue;
      unit_->addItem(parts.join(QStringLiteral(" · ")), unit.id);
    }
  } catch (const std::exception &) {
    // An unreadable mirror: the lead is logged without a unit.
  }
  unit_->setCurrentIndex(-1);
  connect(unit_, &QComboBox::currentIndexChanged, this, [self](int index) {
    if (!self || index < 0) return;
    self->unitId_ = self->unit_->itemData(index).toString();
  });
  column->addWidget(entryCaptioned(unitCaption, unit_, this));

  offer_ = new QLineEdit(this);
  offer_->setObjectName(QStringLiteral("vehicle-lead-create-offer"));
  offer_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  offerField_ = entryCaptioned(trEnBn(bn, QStringLiteral("Offer (%1)"), QStringLiteral("অফার (%1)")).arg(sessionCurrencySymbol(bn)), offer_, this);
  column->addWidget(offerField_);
  note_ = new QLineEdit(this);
  note_->setObjectName(QStringLiteral("vehicle-lead-create-message"));
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), note_, this));

  error_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-lead-create-error"), this);
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);
  const SettingsSaveButton submit = settingsSaveButton(QStringLiteral("vehicle-lead-create-submit"), this, 48);
  submit_ = submit.button;
  spinner_ = submit.spinner;
  submitLabel_ = submit.label;
  submitLabel_->setText(trEnBn(bn, QStringLiteral("Log lead"), QStringLiteral("লগ করুন")));
  column->addWidget(submit_);

  connect(type_, &QComboBox::currentIndexChanged, this, [self](int index) {
    if (!self) return;
    const QString value = index < 0 ? QString() : self->type_->itemData(index).toString();
    self->leadType_ = value.isEmpty() ? QStringLiteral("message") : value;
    self->refresh();
  });
  connect(sourcePicker_, &QComboBox::currentIndexChanged, this, [self](int index) {
    if (!self) return;
    const QString value = index < 0 ? QString() : self->sourcePicker_->itemData(index).toString();
    self->source_ = value.isEmpty() ? QStringLiteral("walk_in") : value;
  });
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) self->submit();
  });
  refresh();
}

QComboBox *VehicleLeadCreateSheet::choice(const QString &key, const QStringList &values, const std::function<QString(const QString &)> &label) {
  auto *box = new QComboBox(this);
  box->setObjectName(key);
  for (const QString &value : values) box->addItem(label(value), value);
  return box;
}

void VehicleLeadCreateSheet::refresh() {
  // Hidden, not cleared: switching back to "offer" finds the amount typed before.
  offerField_->setVisible(leadType_ == QLatin1String("offer"));
  submit_->setEnabled(!busy_);
  spinner_->setVisible(busy_);
  submitLabel_->setVisible(!busy_);
}

void VehicleLeadCreateSheet::fail(const QString &message) {
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
}

void VehicleLeadCreateSheet::submit() {
  if (busy_) return;
  const bool bn = bn_;
  const QString name = trimText(name_->text());
  const QString phone = trimText(phone_->text());
  if (name.isEmpty() || phone.isEmpty()) return fail(trEnBn(bn, QStringLiteral("Name and phone are required"), QStringLiteral("নাম ও ফোন প্রয়োজন")));
  std::optional<qint64> offer;
  if (leadType_ == QLatin1String("offer")) {
    offer = paisaOf(offer_->text());
    if (!offer || *offer < 1) return fail(trEnBn(bn, QStringLiteral("Enter a valid offer amount"), QStringLiteral("একটি বৈধ অফার দিন")));
  }
  busy_ = true;
  fail(QString());
  refresh();
  const auto endBusy = [this] {
    busy_ = false;
    refresh();
  };
  VehicleLeadCreate lead;
  lead.leadType = leadType_;
  const QString note = trimText(note_->text());
  if (!note.isEmpty()) lead.message = note;
  lead.name = name;
  lead.offerPaisa = offer;
  lead.phone = phone;
  lead.source = source_;
  lead.vehicleUnitId = unitId_;
  std::optional<Result<QString, VehicleLeadError>> answer;
  try {
    answer = logVehicleLead(container_, lead);
  } catch (const std::exception &error) {
    // Nothing was stored (the write is one transaction): the values stay for another try.
    endBusy();
    return fail(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
  }
  endBusy();
  // No store open yet: nothing was written, and the lead can be logged again.
  if (!answer) return;
  if (answer->isErr()) {
    return fail(trEnBn(bn, QStringLiteral("That unit is booked — this lead type is paused for it"),
                       QStringLiteral("এই ইউনিট বুকড — এই লিড টাইপের জন্য বিরত রাখা হয়েছে")));
  }
  if (onLogged_) onLogged_();
}

QCoro::Task<std::optional<bool>> showVehicleLeadCreateSheet(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new VehicleLeadCreateSheet(container, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  return showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
