/*
 * Shows a form filled from one VehicleUnitRow and writes back just the fields that differ from it.
 * The constructor copies the row into unit_, which stays as it was opened and is the yardstick for
 * changes(). The featured period is not held by a widget but by featuredUntil_, which the period
 * and remove buttons change before refresh() redraws the state. save() passes the result of
 * changes() to editVehicleUnit and, on success, reports through onSaved_; showVehicleUnitEditSheet
 * uses that callback to close the modal with the result.
 */
#include "tavrolinde_mobile/src/screens/vehicles/unit_edit_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace vehicle_unit_edit_detail {

using Entries = QList<std::pair<QString, QString>>;

// Each pair is the stored code, then its label; dropdown() keeps the code as item data. The labels
// match those in vehicleSpecRows, so a wording changed here must change there as well.
Entries regStatusEntries(bool bn) {
  return {{QStringLiteral("registered"), trEnBn(bn, QStringLiteral("Registered"), QStringLiteral("রেজিস্ট্রিকৃত"))},
          {QStringLiteral("recon_unregistered"), trEnBn(bn, QStringLiteral("Recon, unregistered"), QStringLiteral("রি-কন্ডিশন (অ-রেজিস্ট্রিকৃত)"))},
          {QStringLiteral("brand_new"), trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("নতুন"))}};
}

// Labels come from the same function the specification grid uses, so page and sheet name a grade
// alike. The order of the codes is the order in the list.
Entries conditionEntries(bool bn) {
  Entries entries;
  for (const char *grade : {"new", "excellent", "good", "fair", "project"}) {
    entries.append({QString::fromLatin1(grade), vehicleConditionGradeLabel(QString::fromLatin1(grade), bn)});
  }
  return entries;
}

// "none" is a real code here, not a missing value, so going back from "cng" to "none" counts as a
// change and is saved.
Entries fuelEntries(bool bn) {
  return {{QStringLiteral("none"), trEnBn(bn, QStringLiteral("None"), QStringLiteral("কোনোটি নয়"))},
          {QStringLiteral("cng"), QStringLiteral("CNG")},
          {QStringLiteral("lpg"), QStringLiteral("LPG")}};
}

Entries accidentEntries(bool bn) {
  return {{QStringLiteral("none"), trEnBn(bn, QStringLiteral("None declared"), QStringLiteral("দুর্ঘটনা নেই"))},
          {QStringLiteral("minor_repair"), trEnBn(bn, QStringLiteral("Minor repair"), QStringLiteral("ছোট মেরামত"))},
          {QStringLiteral("repaired"), trEnBn(bn, QStringLiteral("Repaired"), QStringLiteral("মেরামতকৃত"))}};
}

// "inherit" leaves the choice to the default, while "on" and "off" override it for this unit; all
// three are stored codes.
Entries emiEntries(bool bn) {
  return {{QStringLiteral("inherit"), trEnBn(bn, QStringLiteral("Inherit default"), QStringLiteral("ডিফল্ট অনুসরণ করুন"))},
          {QStringLiteral("on"), trEnBn(bn, QStringLiteral("Forced ON"), QStringLiteral("চালু (জোরপূর্বক)"))},
          {QStringLiteral("off"), trEnBn(bn, QStringLiteral("Forced OFF"), QStringLiteral("বন্ধ (জোরপূর্বক)"))}};
}

// A text that differs from the stored one; an emptied field keeps the stored value.
std::optional<QString> changedText(const QString &typed, const std::optional<QString> &stored) {
  // Trimmed before comparing, so stray spaces are no change: with "Red" stored, " Red " gives
  // nothing and " Blue " gives "Blue". With nothing stored, any text left after trimming counts as
  // new.
  const QString text = trimText(typed);
  if (text.isEmpty() || text == stored.value_or(QString())) return std::nullopt;
  return text;
}

std::optional<QString> changedText(const QLineEdit *field, const std::optional<QString> &stored) { return changedText(field->text(), stored); }

// An empty or unreadable field gives nothing, so the stored number stays. Comparison is by value:
// with 45000 stored, "045000" is no change, while "0" is a valid new number.
std::optional<qint64> changedNumber(const QLineEdit *field, const std::optional<qint64> &stored) {
  bool ok = false;
  const qint64 value = trimText(field->text()).toLongLong(&ok, 10);
  if (!ok || (stored && *stored == value)) return std::nullopt;
  return value;
}

// An amount field is read only once its text moved away from what it opened with: the field opens in whole
// taka, so reading an untouched field back would rewrite a stored amount that has paisa with its rounding.
std::optional<qint64> changedAmount(const QLineEdit *field, const std::optional<qint64> &stored) {
  // Compares text with text, before any parsing. With 150050 paisa stored (1,500.50 taka), an
  // untouched field returns here and the 50 paisa survive.
  if (field->text() == field->property("openedText").toString()) return std::nullopt;
  const std::optional<qint64> paisa = paisaOf(field->text());
  // Edited text may still come to the stored amount, or not read as an amount at all; both count
  // as no change.
  if (!paisa || (stored && *stored == *paisa)) return std::nullopt;
  return paisa;
}

std::optional<QString> changedChoice(const QComboBox *box, const QString &stored) {
  // Reads the code kept as item data, not the translated label, so the result doesn't depend on
  // the language.
  const QString value = box->currentData().toString();
  if (value == stored) return std::nullopt;
  return value;
}

// Scrolling the sheet with the wheel must not change the drop-down that passes under the pointer: a wheel
// turn over a drop-down without focus goes on to the sheet behind it.
class PassWheelUnlessFocused final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *box = qobject_cast<QComboBox *>(watched);
    // Returning false lets the event reach the box as usual. That covers other event types, a box
    // the user has focused, and a box with no parent to take the turn instead.
    if (event->type() != QEvent::Wheel || !box || box->hasFocus() || !box->parentWidget()) return false;
    QCoreApplication::sendEvent(box->parentWidget(), event);
    // The turn has already gone to the parent; true stops it here, or the box would change its
    // value as well.
    return true;
  }
};

QLabel *editSectionTitle(const QString &text, QWidget *parent) {
  QLabel *title = entryText(text, kitTextTheme().titleSmall, ColorToken::fg, QString(), parent);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  return title;
}

}  // namespace vehicle_unit_edit_detail

using namespace vehicle_unit_edit_detail;

// Order matters: unit_, bn_, the featured state and the two permission flags must be set before
// the fields are built, since the helpers and the layout read them. The parameter unit is moved
// from, so the body reads unit_ throughout.
VehicleUnitEditSheet::VehicleUnitEditSheet(ProviderContainer &container, VehicleUnitRow unit, std::function<void(bool)> onSaved,
                                           QWidget *parent)
    : QWidget(parent), container_(container), unit_(std::move(unit)), onSaved_(std::move(onSaved)) {
  setObjectName(QStringLiteral("vehicle-unit-edit-sheet"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QString symbol = sessionCurrencySymbol(bn);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  // A period that has already ended counts as not featured: featuredUntil_ stays empty, and
  // changes() won't ask to clear a feature that has run out.
  wasFeatured_ = unit_.featuredUntil && *unit_.featuredUntil > now;
  if (wasFeatured_) featuredUntil_ = unit_.featuredUntil;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<QString> role = user ? std::optional<QString>(user->role) : std::nullopt;
  // Without a signed-in user both private amounts stay hidden, whatever the role check would say
  // about an empty role.
  canSeeFloor_ = user && vehicleCanSeeFloorPrice(role);
  canSeeAcquisition_ = user && vehicleCanSeeAcquisitionCost(role);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  QLabel *title = entryText(trEnBn(bn, QStringLiteral("Edit vehicle unit"), QStringLiteral("ইউনিট সম্পাদনা করুন")), kitTextTheme().titleLarge,
                            ColorToken::fg, QStringLiteral("vehicle-unit-edit-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);

  // Puts two captioned fields side by side at equal width and adds them to the main column, so
  // calls must come in display order.
  const auto pair = [this, column](QWidget *left, QWidget *right) {
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    column->addLayout(row);
  };
  vin_ = textField(QStringLiteral("vehicle-unit-edit-vin"), unit_.vinChassis.value_or(QString()));
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("VIN / chassis no."), QStringLiteral("ভিআইএন/চ্যাসিস")), vin_, this));
  engine_ = textField(QStringLiteral("vehicle-unit-edit-engine"), unit_.engineNo.value_or(QString()));
  regNo_ = textField(QStringLiteral("vehicle-unit-edit-reg-no"), unit_.registrationNo.value_or(QString()));
  pair(entryCaptioned(trEnBn(bn, QStringLiteral("Engine no."), QStringLiteral("ইঞ্জিন নম্বর")), engine_, this),
       entryCaptioned(trEnBn(bn, QStringLiteral("Registration no."), QStringLiteral("রেজিস্ট্রেশন নম্বর")), regNo_, this));
  regStatus_ = dropdown(QStringLiteral("vehicle-unit-edit-reg-status"), regStatusEntries(bn), unit_.regStatus);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Registration status"), QStringLiteral("রেজিস্ট্রেশন স্ট্যাটাস")), regStatus_, this));
  yearReg_ = textField(QStringLiteral("vehicle-unit-edit-year-reg"), unit_.yearReg ? QString::number(*unit_.yearReg) : QString());
  // Caps the year at 4 digits and the mileage below at 9, so that the largest mileage is
  // 999,999,999 and conversion to qint64 can't overflow.
  installTextInputFilter(yearReg_, digitsInputRule(4));
  mileage_ = textField(QStringLiteral("vehicle-unit-edit-mileage"), QString::number(unit_.mileageKm));
  installTextInputFilter(mileage_, digitsInputRule(9));
  pair(entryCaptioned(trEnBn(bn, QStringLiteral("Year registered"), QStringLiteral("রেজিস্ট্রেশনের বছর")), yearReg_, this),
       entryCaptioned(trEnBn(bn, QStringLiteral("Mileage (km)"), QStringLiteral("মাইলেজ (কিমি)")), mileage_, this));
  color_ = textField(QStringLiteral("vehicle-unit-edit-color"), unit_.color.value_or(QString()));
  condition_ = dropdown(QStringLiteral("vehicle-unit-edit-condition"), conditionEntries(bn), unit_.conditionGrade);
  pair(entryCaptioned(trEnBn(bn, QStringLiteral("Colour"), QStringLiteral("রং")), color_, this),
       entryCaptioned(trEnBn(bn, QStringLiteral("Condition"), QStringLiteral("কন্ডিশন")), condition_, this));
  fuel_ = dropdown(QStringLiteral("vehicle-unit-edit-fuel"), fuelEntries(bn), unit_.fuelConversion);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Fuel conversion"), QStringLiteral("ফুয়েল কনভার্সন")), fuel_, this));
  accident_ = dropdown(QStringLiteral("vehicle-unit-edit-accident"), accidentEntries(bn), unit_.accidentDeclaration);
  column->addWidget(entryCaptioned(
      trEnBn(bn, QStringLiteral("Dealer declares — accident / repair"), QStringLiteral("ডিলার ঘোষণা করছে — দুর্ঘটনা/মেরামত")), accident_, this));
  // Two lines, as the intake's note: a repair is often told in a sentence or two.
  accidentNote_ = new QPlainTextEdit(this);
  accidentNote_->setObjectName(QStringLiteral("vehicle-unit-edit-accident-note"));
  accidentNote_->setPlainText(unit_.accidentNote.value_or(QString()));
  // Tab moves on to the next field, as in the single-line ones, instead of putting a tab character
  // into the note.
  accidentNote_->setTabChangesFocus(true);
  // Follows the font's size: a line spacing of 18 px gives 18 * 2 + 20 = 56 px.
  accidentNote_->setFixedHeight(QFontMetrics(accidentNote_->font()).lineSpacing() * 2 + 20);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Accident note (optional)"), QStringLiteral("দুর্ঘটনার নোট (ঐচ্ছিক)")), accidentNote_, this));

  auto *divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  column->addWidget(editSectionTitle(trEnBn(bn, QStringLiteral("Pricing"), QStringLiteral("মূল্য")), this));
  price_ = moneyField(QStringLiteral("vehicle-unit-edit-price"), unit_.pricePaisa);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Price (%1)"), QStringLiteral("মূল্য (%1)")).arg(symbol), price_, this));
  negotiable_ = new QCheckBox(trEnBn(bn, QStringLiteral("Negotiable"), QStringLiteral("দর কষাকষিযোগ্য")), this);
  negotiable_->setObjectName(QStringLiteral("vehicle-unit-edit-negotiable"));
  negotiable_->setChecked(unit_.negotiable);
  column->addWidget(negotiable_, 0, Qt::AlignLeft);
  column->addWidget(featuredControl());
  // Without the right to see it, floor_ is never created. changes() tests the pointer, so a save
  // by such a user leaves the hidden amount out instead of clearing it. The acquisition cost works
  // the same way.
  if (canSeeFloor_) {
    floor_ = moneyField(QStringLiteral("vehicle-unit-edit-floor-price"), unit_.floorPricePaisa);
    column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Floor price (private)"), QStringLiteral("ফ্লোর মূল্য (গোপনীয়)")), floor_, this));
  }
  if (canSeeAcquisition_) {
    acquisition_ = moneyField(QStringLiteral("vehicle-unit-edit-acquisition-cost"), unit_.acquisitionCostPaisa);
    column->addWidget(
        entryCaptioned(trEnBn(bn, QStringLiteral("Acquisition cost (private)"), QStringLiteral("ক্রয়মূল্য (গোপনীয়)")), acquisition_, this));
  }
  emi_ = dropdown(QStringLiteral("vehicle-unit-edit-emi"), emiEntries(bn), unit_.emiOverride);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("EMI override"), QStringLiteral("EMI ওভাররাইড")), emi_, this));

  error_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-unit-edit-error"), this);
  // Error text can hold characters such as "<"; plain text shows them as they are instead of
  // reading them as markup.
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->hide();
  column->addWidget(error_);
  const SettingsSaveButton submit = settingsSaveButton(QStringLiteral("vehicle-unit-edit-save"), this, 48);
  save_ = submit.button;
  spinner_ = submit.spinner;
  saveLabel_ = submit.label;
  saveLabel_->setText(trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("সংরক্ষণ করুন")));
  column->addWidget(save_);
  const QPointer<VehicleUnitEditSheet> self(this);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) self->save();
  });
  // Has to come last, as it writes to the feature status, the remove button and the parts of the
  // save button without checking that they exist.
  refresh();
}

QLineEdit *VehicleUnitEditSheet::textField(const QString &key, const QString &text) {
  auto *field = new QLineEdit(this);
  field->setObjectName(key);
  field->setText(text);
  return field;
}

// An unset amount opens as an empty field, not as 0, so the two can be told apart on screen.
QLineEdit *VehicleUnitEditSheet::moneyField(const QString &key, const std::optional<qint64> &paisa) {
  QLineEdit *field = textField(key, paisa ? vehicleWholeTakaText(*paisa) : QString());
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  setEntryPrefix(field, sessionCurrencySymbol(true) + QLatin1Char(' '));
  // changedAmount compares against this. It is read back from the field, not taken from the text
  // passed in, so both sides of that comparison come from the same place; text set in code after
  // this line would count as an edit.
  field->setProperty("openedText", field->text());
  return field;
}

QComboBox *VehicleUnitEditSheet::dropdown(const QString &key, const QList<std::pair<QString, QString>> &entries, const QString &current) {
  auto *box = new QComboBox(this);
  box->setObjectName(key);
  // Takes focus by Tab or click but not by the wheel. With wheel focus, a turn would first focus
  // the box, and the filter would then let it change the value.
  box->setFocusPolicy(Qt::StrongFocus);
  // One filter serves all the sheet's drop-downs; it is made with the first of them and owned by
  // the sheet.
  if (!wheelPass_) wheelPass_ = new PassWheelUnlessFocused(this);
  box->installEventFilter(wheelPass_);
  for (const auto &[value, label] : entries) box->addItem(label, value);
  // A stored code outside the list is kept as it is, so that opening and saving never changes it.
  int at = box->findData(current);
  if (at < 0) {
    // The unknown code serves as its own label and data, so changedChoice finds it equal to the
    // stored one until the user picks something else.
    box->addItem(current, current);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
  return box;
}

// Must run once, before refresh(): it creates featureStatus_ and clearFeature_ and appends to
// periodButtons_.
QWidget *VehicleUnitEditSheet::featuredControl() {
  const bool bn = bn_;
  const QPointer<VehicleUnitEditSheet> self(this);
  auto *box = new QWidget(this);
  box->setObjectName(QStringLiteral("vehicle-unit-edit-featured"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(6);
  auto *star = new QLabel(box);
  star->setPixmap(themedIcon(QStringLiteral("star-fill"), ColorToken::warning, star).pixmap(16, 16));
  heading->addWidget(star);
  heading->addWidget(editSectionTitle(trEnBn(bn, QStringLiteral("Featured listing"), QStringLiteral("ফিচার্ড লিস্টিং")), box), 1);
  column->addLayout(heading);
  featureStatus_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-unit-edit-feature-status"), box);
  featureStatus_->setWordWrap(true);
  column->addWidget(featureStatus_);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  for (const int days : kFeaturePeriods) {
    auto *button = new QPushButton(trEnBn(bn, QStringLiteral("%1 days"), QStringLiteral("%1 দিন")).arg(localizedInt(days, bn)), box);
    button->setObjectName(QStringLiteral("vehicle-unit-edit-feature-%1d").arg(days));
    button->setProperty("variant", QStringLiteral("outlined"));
    // Set once here, because unit_.listed doesn't change while the sheet is open; refresh() leaves
    // these buttons alone.
    button->setEnabled(unit_.listed);
    connect(button, &QPushButton::clicked, this, [self, days] {
      if (!self) return;
      // Counts from the moment of the click, not from the end of a running period: on the 10th,
      // with a feature until the 20th, a 7-day button would give the 17th. Nothing is stored until
      // Save.
      self->featuredUntil_ = self->container_.read(clockProvider)->nowUtc().addDays(days);
      self->refresh();
    });
    buttons->addWidget(button);
    periodButtons_.append(button);
  }
  clearFeature_ = new QPushButton(trEnBn(bn, QStringLiteral("Remove feature"), QStringLiteral("ফিচার বাতিল করুন")), box);
  clearFeature_->setObjectName(QStringLiteral("vehicle-unit-edit-feature-clear"));
  clearFeature_->setProperty("variant", QStringLiteral("text"));
  connect(clearFeature_, &QPushButton::clicked, this, [self] {
    if (!self) return;
    // Only the sheet's own value goes; unit_.featuredUntil stays, so that changes() can tell a
    // removed feature from one that was never there.
    self->featuredUntil_.reset();
    self->refresh();
  });
  buttons->addWidget(clearFeature_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return box;
}

// Brings the feature lines and the save button in line with featuredUntil_ and saving_. Code that
// changes either of them must call this afterwards, as nothing watches them.
void VehicleUnitEditSheet::refresh() {
  const bool bn = bn_;
  // Tested first, so an unlisted unit gets the hint to list it even while a feature still runs.
  if (!unit_.listed) {
    featureStatus_->setText(trEnBn(bn, QStringLiteral("List this unit before featuring it."), QStringLiteral("ফিচার করার আগে এই ইউনিট তালিকাভুক্ত করুন।")));
  } else if (featuredUntil_) {
    DhakaDateOptions options;
    options.locale = QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US"));
    featureStatus_->setText(trEnBn(bn, QStringLiteral("Featured until: %1"), QStringLiteral("যতদিন পর্যন্ত: %1")).arg(formatDhakaDate(*featuredUntil_, options)));
  } else {
    featureStatus_->setText(
        trEnBn(bn, QStringLiteral("This unit isn't currently featured on Zephorn."), QStringLiteral("এই ইউনিট এখন Zephorn-এ ফিচার্ড নয়।")));
  }
  // Depends on the date alone, not on the listing, so a running feature can also be removed from
  // an unlisted unit.
  clearFeature_->setVisible(featuredUntil_.has_value());
  // While a save runs the button is disabled and the spinner takes the label's place.
  save_->setEnabled(!saving_);
  spinner_->setVisible(saving_);
  saveLabel_->setVisible(!saving_);
}

// Compares every field with the row as it was opened and leaves a member empty where nothing
// changed. A new field needs a line here, or its edits are silently lost on Save.
VehicleUnitUpdateFields VehicleUnitEditSheet::changes() const {
  VehicleUnitUpdateFields fields;
  fields.vinChassis = changedText(vin_, unit_.vinChassis);
  fields.engineNo = changedText(engine_, unit_.engineNo);
  fields.regStatus = changedChoice(regStatus_, unit_.regStatus);
  fields.registrationNo = changedText(regNo_, unit_.registrationNo);
  fields.yearReg = changedNumber(yearReg_, unit_.yearReg);
  fields.mileageKm = changedNumber(mileage_, unit_.mileageKm);
  fields.color = changedText(color_, unit_.color);
  fields.conditionGrade = changedChoice(condition_, unit_.conditionGrade);
  fields.fuelConversion = changedChoice(fuel_, unit_.fuelConversion);
  fields.accidentDeclaration = changedChoice(accident_, unit_.accidentDeclaration);
  fields.accidentNote = changedText(accidentNote_->toPlainText(), unit_.accidentNote);
  fields.pricePaisa = changedAmount(price_, unit_.pricePaisa);
  // A check box has no empty state, so its value is set just when it differs from the stored one;
  // copying it without the test would report a change on each save.
  if (negotiable_->isChecked() != unit_.negotiable) fields.negotiable = negotiable_->isChecked();
  if (floor_) fields.floorPricePaisa = changedAmount(floor_, unit_.floorPricePaisa);
  if (acquisition_) fields.acquisitionCostPaisa = changedAmount(acquisition_, unit_.acquisitionCostPaisa);
  fields.emiOverride = changedChoice(emi_, unit_.emiOverride);
  // Uses the same view as the constructor: a period that had ended counts as none. Untouched, both
  // sides are equal and nothing is set; a new period sets the date; removing a running one sets
  // the flag; picking a period and removing it again on an unfeatured unit sets neither.
  const std::optional<QDateTime> opened = wasFeatured_ ? unit_.featuredUntil : std::nullopt;
  if (featuredUntil_ && featuredUntil_ != opened) {
    fields.featuredUntil = featuredUntil_;
  } else if (!featuredUntil_ && wasFeatured_) {
    // An empty featuredUntil already means "unchanged", so removal needs a flag of its own.
    fields.clearFeaturedUntil = true;
  }
  return fields;
}

void VehicleUnitEditSheet::save() {
  // The disabled button stops further clicks; this also turns away a direct call while a save is
  // under way.
  if (saving_) return;
  saving_ = true;
  // Clears the message of an earlier failed try, so that it doesn't stand beside a new attempt.
  error_->hide();
  refresh();
  std::optional<bool> changed;
  try {
    changed = editVehicleUnit(container_, unit_.id, changes());
    if (!changed) {
      // The store is not open yet: nothing is written, and Save can be pressed again.
      saving_ = false;
      refresh();
      return;
    }
  } catch (const std::exception &error) {
    // The write is one transaction: nothing was stored, and the values stay for another try.
    saving_ = false;
    refresh();
    error_->setText(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn_));
    error_->show();
    return;
  }
  // State is put back before the callback, which may close the sheet; keep onSaved_ the last step,
  // so that no member is touched after it.
  saving_ = false;
  refresh();
  if (onSaved_) onSaved_(*changed);
}

// The builder owns its copy of the unit, but holds the container by reference, so the container
// must outlive the sheet. onSaved_ closes the route with the changed flag, which becomes the
// task's result; a failed save doesn't call it, so the sheet stays open.
QCoro::Task<std::optional<bool>> showVehicleUnitEditSheet(QWidget *context, ProviderContainer &container, VehicleUnitRow unit) {
  ModalContentBuilder<bool> build = [&container, unit = std::move(unit)](ModalRoute<bool> &route) -> QWidget * {
    return new VehicleUnitEditSheet(container, unit, [&route](bool changed) { route.close(changed); }, route.context());
  };
  AppModalSheetOptions options;
  // The sheet is one long column without a scroll area of its own, so the modal has to provide the
  // scrolling.
  options.scrollableContent = true;
  return showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
