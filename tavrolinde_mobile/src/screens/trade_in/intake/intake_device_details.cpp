/*
 * Builds the inputs of the bought device once, in the constructor, and from then on only shows,
 * hides, moves and updates them. Typed text stays in the line edits that fields() hands out, while
 * the grade and the region are members that the pickers write before they call onChanged_.
 * refresh() brings the rows, the offered options, the region and the two code errors in line with
 * the current values. The grade chips are not part of it: they read conditionGrade_ when
 * refreshChoices() runs on texts_.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_device_details_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_purchase.h"
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

using trade_in::FormFactor;

IntakeDeviceDetails::IntakeDeviceDetails(IntakeFormTexts &texts, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), texts_(texts), onChanged_(std::move(onChanged)) {
  // The pick callbacks go through this guard, so one that arrives after the section is gone
  // returns before it touches a member.
  const QPointer<IntakeDeviceDetails> self(this);
  const auto words = &IntakeFormTexts::words;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  // The codes.
  const IntakeFormTexts::Words imeiError = words("Enter a valid 14–16 digit IMEI (15-digit must pass the checksum)",
                                                 "বৈধ ১৪–১৬ অঙ্কের আইএমইআই দিন (১৫ অঙ্ক হলে চেকসাম মিলতে হবে)");
  // The last argument strips white space from typed or pasted text, so a number copied as "35 12
  // 34" reaches the check as "351234".
  fields_.device = tradeInField(QStringLiteral("tradein-device-field"), this, true);
  column->addWidget(texts_.captioned(words("Serial / IMEI", "সিরিয়াল / আইএমইআই"), fields_.device, this));
  column->addWidget(texts_.text(words("14–16 digits = IMEI", "১৪–১৬ অঙ্ক = আইএমইআই"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));
  // Made without being hidden: refresh() decides whether the error shows, so it has to run before
  // the section is first seen.
  deviceError_ = texts_.text(imeiError, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-device-error"), this);
  column->addWidget(deviceError_);
  fields_.imei2 = tradeInField(QStringLiteral("tradein-imei2-field"), this, true);
  // Only a hint for on-screen keyboards. It does not filter the text, so imei2Invalid() may still
  // meet other characters. The first field has no such hint because it takes serial numbers too.
  fields_.imei2->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(texts_.captioned(words("IMEI 2 (dual-SIM, optional)", "আইএমইআই ২ (ডুয়াল-সিম, ঐচ্ছিক)"), fields_.imei2, this));
  imei2Error_ = texts_.text(imeiError, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-imei2-error"), this);
  column->addWidget(imei2Error_);

  // Grade and battery.
  column->addWidget(texts_.pickerRow(
      words("Condition grade", "অবস্থা গ্রেড"), trade_in::kConditionGrades, QStringLiteral("tradein-grade"),
      [](const QString &o) { return o; }, [](const QString &o, bool bn) { return trade_in::conditionLabel(o, bn); },
      [this] { return conditionGrade_; },
      [self](const QString &o) {
        if (!self) return;
        // Stored before onChanged_(), so whoever saves in answer already reads the new grade.
        self->conditionGrade_ = o;
        self->onChanged_();
      },
      this));
  fields_.battery = tradeInField(QStringLiteral("tradein-battery-field"), this);
  fields_.battery->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(texts_.captioned(words("Battery health %", "ব্যাটারি স্বাস্থ্য %"), fields_.battery, this));

  // What the device type has.
  const auto suggest = [this](IntakeFormTexts::Words label, const QString &key, const QStringList &options) {
    GadgetSuggestField::Props props;
    // The field takes its caption as plain text in the current language. tellCaptionOf() then
    // finds the label by that same text, so the words are used here first and moved only
    // afterwards.
    props.label = label(texts_.bengali());
    props.key = key;
    props.options = options;
    auto *field = new GadgetSuggestField(props, this);
    texts_.tellCaptionOf(field, std::move(label));
    return field;
  };
  // The default lists stand in until refresh() passes the options of the form.
  colorField_ = suggest(words("Color", "রঙ"), QStringLiteral("tradein-color-field"), trade_in::kDefaultColors);
  fields_.color = colorField_->lineEdit();
  storageField_ = suggest(words("Storage", "স্টোরেজ"), QStringLiteral("tradein-storage-field"), trade_in::kDefaultStorages);
  fields_.storage = storageField_->lineEdit();
  ramField_ = suggest(words("RAM", "র্যাম"), QStringLiteral("tradein-ram-phone-field"), trade_in::kDefaultRams);
  fields_.ram = ramField_->lineEdit();
  // Starts with no region; a restored one reaches the dropdown through setRegion() in refresh().
  regionField_ = new GadgetRegionDropdown(
      std::nullopt,
      [self](const std::optional<QString> &region) {
        if (!self) return;
        self->region_ = region;
        self->onChanged_();
      },
      words("Region", "রিজিয়ন")(texts_.bengali()), QStringLiteral("tradein-region-field"), this);
  // These words must equal the ones given to the dropdown above, because the caption is looked up
  // by its text.
  texts_.tellCaptionOf(regionField_, words("Region", "রিজিয়ন"));
  auto *ramPhoneSlot = new QWidget(this);
  // An empty place for the RAM field. One widget serves both layouts, so the typed RAM survives a
  // change of device type.
  phoneRamSlot_ = new QVBoxLayout(ramPhoneSlot);
  phoneRamSlot_->setContentsMargins(0, 0, 0, 0);
  phoneRows_ = new QWidget(this);
  auto *phoneColumn = new QVBoxLayout(phoneRows_);
  phoneColumn->setContentsMargins(0, 0, 0, 0);
  phoneColumn->setSpacing(12);
  // The row's layout becomes the new parent of its cells, so it does not matter that they were
  // made as children of the section.
  phoneColumn->addWidget(tradeInRow(phoneRows_, {colorField_, storageField_}));
  phoneColumn->addWidget(tradeInRow(phoneRows_, {ramPhoneSlot, regionField_}));
  column->addWidget(phoneRows_);
  fields_.cpu = tradeInField(QStringLiteral("tradein-cpu-field"), this);
  fields_.ssd = tradeInField(QStringLiteral("tradein-ssd-field"), this);
  fields_.gpu = tradeInField(QStringLiteral("tradein-gpu-field"), this);
  fields_.screenGrade = tradeInField(QStringLiteral("tradein-screen-grade-field"), this);
  laptopRows_ = new QWidget(this);
  auto *laptopColumn = new QVBoxLayout(laptopRows_);
  laptopColumn->setContentsMargins(0, 0, 0, 0);
  laptopColumn->setSpacing(12);
  laptopColumn->addWidget(texts_.captioned(words("CPU", "সিপিইউ"), fields_.cpu, laptopRows_));
  auto *ramLaptopSlot = new QWidget(laptopRows_);
  laptopRamSlot_ = new QVBoxLayout(ramLaptopSlot);
  laptopRamSlot_->setContentsMargins(0, 0, 0, 0);
  laptopColumn->addWidget(tradeInRow(laptopRows_, {ramLaptopSlot, texts_.captioned(words("SSD", "এসএসডি"), fields_.ssd, laptopRows_)}));
  laptopColumn->addWidget(tradeInRow(laptopRows_, {texts_.captioned(words("GPU", "জিপিইউ"), fields_.gpu, laptopRows_),
                                                  texts_.captioned(words("Screen grade", "স্ক্রিন গ্রেড"), fields_.screenGrade, laptopRows_)}));
  column->addWidget(laptopRows_);
  // Gives the RAM field a place before the first refresh(), which then moves it if the device is a
  // laptop.
  placeRamField(FormFactor::phone);
}

// Does not call onChanged_, so putting a draft back does not ask for another save. The widgets
// follow at the next refresh() and refreshChoices().
void IntakeDeviceDetails::restore(const QString &conditionGrade, const std::optional<QString> &region) {
  conditionGrade_ = conditionGrade;
  region_ = region;
}

void IntakeDeviceDetails::placeRamField(FormFactor formFactor) {
  QVBoxLayout *slot = formFactor == FormFactor::laptop ? laptopRamSlot_ : phoneRamSlot_;
  const QString key = formFactor == FormFactor::laptop ? QStringLiteral("tradein-ram-field") : QStringLiteral("tradein-ram-phone-field");
  // Both conditions count. On the first call the field already has the phone name but still sits
  // directly in the section, so the name alone would skip the placement. Later the return spares a
  // field being typed in from being moved at every refresh.
  if (ramField_->lineEdit()->objectName() == key && ramField_->parentWidget() == slot->parentWidget()) return;
  ramField_->lineEdit()->setObjectName(key);
  // QWidget::setParent() hides the widget, which is why show() follows once it is in its new slot.
  ramField_->setParent(slot->parentWidget());
  slot->addWidget(ramField_);
  ramField_->show();
}

void IntakeDeviceDetails::refresh(FormFactor formFactor, const QStringList &colors, const QStringList &storages, const QStringList &rams) {
  // Every form factor other than laptop gets the phone rows. Hidden rows keep their text, so
  // switching the type and back loses nothing typed.
  const bool laptop = formFactor == FormFactor::laptop;
  phoneRows_->setVisible(!laptop);
  laptopRows_->setVisible(laptop);
  placeRamField(formFactor);
  colorField_->setOptions(colors);
  storageField_->setOptions(storages);
  ramField_->setOptions(rams);
  regionField_->setRegion(region_);
  // Nothing here listens to the line edits, so the errors keep up with typing only if the owner
  // calls refresh() when the text changes.
  deviceError_->setVisible(trade_in::deviceImeiInvalid(fields_.device->text()));
  imei2Error_->setVisible(trade_in::imei2Invalid(fields_.imei2->text()));
}

}  // namespace tavro
