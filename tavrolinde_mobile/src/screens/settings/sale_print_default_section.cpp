/*
 * Shows two choosers, the shop-wide print mode as radio tiles and this device's choice as chips,
 * and reports clicks through two callbacks without storing the choice itself. The owner answers by
 * calling setState(), which moves the selection and writes the texts about the mode in effect.
 * Both choosers are built from the table kSalePrintFormats, and their widgets are kept in hashes
 * keyed by mode so that setState() can find the match. The constructor leaves the effect texts
 * empty, so setState() has to run before the section has anything to say.
 */
#include "tavrolinde_mobile/src/screens/settings/sale_print_default_section_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// One row holds all the wording of a mode: title and text for its tile, short name for its chip.
// The mode itself is plain ASCII and is read as Latin-1; the wording is UTF-8.
struct SalePrintFormatCopy {
  const char *mode;
  const char *titleEn;
  const char *titleBn;
  const char *textEn;
  const char *textBn;
  const char *shortEn;
  const char *shortBn;
};

// Row order is the order of tiles and chips on screen. The mode text is what the callbacks pass on
// and what setState() compares, so renaming one breaks the match with values already stored. A new
// row gets its tile and chip without further code, but setState() would also show the print dialog
// warning for it.
const SalePrintFormatCopy kSalePrintFormats[] = {
    {"thermal", "Thermal receipt", "থার্মাল রসিদ",
     "The small 58mm / 80mm till slip prints straight away. This is what your shop does today.",
     "ছোট ৫৮মিমি / ৮০মিমি কাউন্টার স্লিপ সাথে সাথে প্রিন্ট হবে। আপনার দোকান এখন এটিই করে।", "Thermal", "থার্মাল"},
    {"a4", "A4 invoice", "A4 ইনভয়েস",
     "A full-page invoice prints straight away — the paperwork a customer keeps for warranty claims or expenses.",
     "সম্পূর্ণ এক পৃষ্ঠার ইনভয়েস সাথে সাথে প্রিন্ট হবে — ওয়ারেন্টি দাবি বা হিসাবের জন্য ক্রেতা যে কাগজটি রেখে দেন।", "A4", "A4"},
    {"ask", "Ask each time", "প্রতিবার জিজ্ঞেস করুন",
     "Nothing prints on its own. The cashier picks the thermal slip or the A4 invoice for each customer.",
     "নিজে থেকে কিছু প্রিন্ট হবে না। ক্যাশিয়ার প্রতিটি ক্রেতার জন্য থার্মাল স্লিপ বা A4 ইনভয়েস বেছে নেবেন।", "Ask", "জিজ্ঞেস"},
    {"none", "Print nothing", "কিছুই প্রিন্ট করবেন না",
     "No paper unless the cashier asks for it. Saves paper on walk-ins; receipts can still be shared by WhatsApp or email.",
     "ক্যাশিয়ার না চাইলে কোনো কাগজ নয়। সাধারণ ক্রেতাদের ক্ষেত্রে কাগজ সাশ্রয় হয়; রসিদ এখনও হোয়াটসঅ্যাপ বা ইমেইলে শেয়ার করা যায়।", "Nothing", "কিছুই নয়"},
};

// Needed for the Bengali wording: read as Latin-1, each byte of it would become a separate
// character.
QString salePrintU8(const char *text) { return QString::fromUtf8(text); }

}  // namespace

// The match is exact, so "a4" gives "A4 invoice", while "A4" matches no row and comes back
// unchanged.
QString salePrintFormatLabel(const QString &mode, bool bn) {
  for (const SalePrintFormatCopy &copy : kSalePrintFormats) {
    if (mode == QLatin1String(copy.mode)) return salePrintU8(bn ? copy.titleBn : copy.titleEn);
  }
  return mode;
}

SalePrintDefaultSection::SalePrintDefaultSection(std::function<void(const QString &)> onChanged,
                                                 std::function<void(const QString &)> onDeviceChanged, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), onDeviceChanged_(std::move(onDeviceChanged)) {
  setObjectName(QStringLiteral("sale-print-section"));
  // Labels made here keep the language found now; setState() asks again for the two texts it
  // writes.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("After each sale"), QStringLiteral("প্রতিটি বিক্রয়ের পর")),
                                  kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, this));
  column->addWidget(settingsLabel(
      trEnBn(bn, QStringLiteral("Choose what the counter prints the moment a sale is complete. This is a shop-wide setting; every device follows it unless you override that device below."),
             QStringLiteral("বিক্রয় সম্পন্ন হওয়ার সাথে সাথে কাউন্টার কী প্রিন্ট করবে তা বেছে নিন। এটি দোকান-ব্যাপী সেটিং; নিচে আলাদা করে না বদলালে প্রতিটি ডিভাইস এটিই অনুসরণ করবে।")),
      kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
  // Qt makes radio buttons exclusive by themselves just among children of one parent, and here
  // each sits in its own tile. The group makes them exclude each other across the tiles.
  auto *group = new QButtonGroup(this);
  for (const SalePrintFormatCopy &copy : kSalePrintFormats) {
    const QString mode = QString::fromLatin1(copy.mode);
    auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
    auto *tileColumn = new QVBoxLayout(tile);
    tileColumn->setContentsMargins(12, 8, 12, 10);
    tileColumn->setSpacing(2);
    auto *radio = new QRadioButton(salePrintU8(bn ? copy.titleBn : copy.titleEn), tile);
    radio->setObjectName(QStringLiteral("sale-print-option-") + mode);
    radio->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
    group->addButton(radio);
    tileColumn->addWidget(radio);
    auto *text = settingsLabel(salePrintU8(bn ? copy.textBn : copy.textEn), kitTextTheme().bodySmall, std::nullopt,
                               ColorToken::fgMuted, tile, true);
    text->setContentsMargins(26, 0, 0, 0);
    tileColumn->addWidget(text);
    // clicked does not fire on setChecked(), so setState() can set the radios without calling
    // onChanged_ again. With toggled, the owner's answer to a click would start another round.
    connect(radio, &QRadioButton::clicked, this, [this, mode] {
      if (onChanged_) onChanged_(mode);
    });
    tiles_.insert(mode, radio);
    tileFrames_.insert(mode, tile);
    column->addWidget(tile);
  }
  column->addSpacing(4);
  column->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("This device"), QStringLiteral("এই ডিভাইস")), kitTextTheme().titleSmall,
                                  QFont::DemiBold, ColorToken::fg, this));
  column->addWidget(settingsLabel(
      trEnBn(bn, QStringLiteral("Only this phone or tablet. Use it when one counter has a different printer from the rest of the shop — for example a thermal-only till in an A4 shop. Saved on this device immediately."),
             QStringLiteral("শুধু এই ফোন বা ট্যাবলেট। কোনো এক কাউন্টারের প্রিন্টার বাকিদের থেকে আলাদা হলে এটি ব্যবহার করুন — যেমন A4 দোকানে শুধু থার্মাল প্রিন্টারযুক্ত একটি কাউন্টার। এই ডিভাইসে সাথে সাথেই সংরক্ষিত হয়।")),
      kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
  // The chips wrap onto a further row where the page is narrow.
  auto *chips = new FlowLayout(6, 6);
  // The outer lambda may capture by reference because it runs just inside this constructor; the
  // click handler outlives it and so copies choice. The chips get the section as parent at once,
  // since the layout belongs to no widget until addLayout().
  const auto addChip = [&](const QString &choice, const QString &label) {
    auto *chip = new FilterChip(label, false, [this, choice] {
      if (onDeviceChanged_) onDeviceChanged_(choice);
    }, this);
    chip->setObjectName(QStringLiteral("sale-print-device-") + choice);
    chips_.insert(choice, chip);
    chips->addWidget(chip);
  };
  // "follow" is a device choice and not a print mode, so it has no row in the table and its chip
  // is added by hand ahead of the modes.
  addChip(QStringLiteral("follow"), trEnBn(bn, QStringLiteral("Follow shop"), QStringLiteral("দোকান অনুসরণ")));
  for (const SalePrintFormatCopy &copy : kSalePrintFormats) addChip(QString::fromLatin1(copy.mode), salePrintU8(bn ? copy.shortBn : copy.shortEn));
  column->addLayout(chips);
  inEffect_ = settingsLabel(QString(), kitTextTheme().bodyMedium, QFont::DemiBold, ColorToken::fg, this, true);
  inEffect_->setObjectName(QStringLiteral("sale-print-in-effect"));
  column->addWidget(inEffect_);
  others_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
  others_->setObjectName(QStringLiteral("sale-print-other-devices"));
  column->addWidget(others_);
  auto *warning = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, this);
  warning->setObjectName(QStringLiteral("sale-print-transport-warning"));
  auto *warningColumn = new QVBoxLayout(warning);
  warningColumn->setContentsMargins(12, 8, 12, 8);
  warningColumn->addWidget(settingsLabel(
      trEnBn(bn, QStringLiteral("A full-page invoice cannot go to a thermal printer — it opens this device's system print dialog instead, so someone has to be at the device to confirm it."),
             QStringLiteral("A4 ইনভয়েস থার্মাল প্রিন্টারে যায় না — এটি এই ডিভাইসের সিস্টেম প্রিন্ট ডায়ালগ খুলবে, তাই নিশ্চিত করতে কাউকে ডিভাইসটির সামনে থাকতে হবে।")),
      kitTextTheme().bodySmall, std::nullopt, ColorToken::warningStrong, warning, true));
  warning_ = warning;
  column->addWidget(warning);
}

void SalePrintDefaultSection::setState(const QString &value, const QString &deviceChoice, const SalePrintPlan &plan, bool enabled) {
  const bool bn = isBengaliContext(this);
  for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
    // The hash gives the tiles in no set order, and that does no harm: an exclusive group ignores
    // setChecked(false) on its checked radio, and checking the new one clears the old one.
    it.value()->setChecked(it.key() == value);
    it.value()->setEnabled(enabled);
  }
  for (auto it = tileFrames_.begin(); it != tileFrames_.end(); ++it) {
    const bool selected = it.key() == value;
    it.value()->setTones(selected ? ColorToken::accentSubtle : ColorToken::surface, selected ? ColorToken::accent : ColorToken::border);
  }
  for (auto it = chips_.begin(); it != chips_.end(); ++it) {
    it.value()->setSelectedChip(it.key() == deviceChoice);
    it.value()->setEnabled(enabled);
  }
  // Both lines come from the plan, not from value. With shopDefault "a4", mode "thermal" and
  // deviceOverride true, this one reads "Thermal receipt" with the override note, and others_
  // names "A4 invoice". Without an override others_ is hidden.
  inEffect_->setText(trEnBn(bn, QStringLiteral("In effect on this device: "), QStringLiteral("এই ডিভাইসে চালু আছে: ")) +
                     salePrintFormatLabel(plan.mode, bn) +
                     (plan.deviceOverride ? trEnBn(bn, QStringLiteral(" (set on this device, overriding the shop)"), QStringLiteral(" (এই ডিভাইসে নির্ধারিত, দোকানের সেটিং উপেক্ষা করে)"))
                                          : trEnBn(bn, QStringLiteral(" (from the shop setting)"), QStringLiteral(" (দোকানের সেটিং থেকে)"))));
  others_->setVisible(plan.deviceOverride);
  others_->setText(trEnBn(bn, QStringLiteral("Every other device prints: "), QStringLiteral("বাকি সব ডিভাইস প্রিন্ট করবে: ")) +
                   salePrintFormatLabel(plan.shopDefault, bn));
  // "ask" brings up the warning as well as "a4", since the cashier may then pick the full page.
  // The mode tested is the one in effect here, so a device whose plan is "thermal" shows no
  // warning even in a shop set to "a4".
  warning_->setVisible(plan.mode != QLatin1String("thermal") && plan.mode != QLatin1String("none"));
}

}  // namespace tavro
