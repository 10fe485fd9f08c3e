/*
 * Builds the smaller sections of the add-product form. A tap or choice goes out through a handler
 * struct or callback, and the form's current state comes back through `setValues`, `setListed` or
 * `setMatches`. On the checkboxes and the unit list that way back is silent, so showing a value
 * does not report it as a user's choice. Fixed texts are registered in a `TwoLanguageTexts`, which
 * a locale watcher tells again when the language turns. The sold-by section and the duplicate
 * warning also keep their last values, because part of their wording is built from data and has to
 * be drawn anew.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"

#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Callers pass an empty text and let `TwoLanguageTexts` fill it, so that the heading can follow a
// later change of language.
QLabel *sectionHeading(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(label, ColorToken::fg);
  return label;
}

QLabel *mutedLine(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(label, ColorToken::fgMuted);
  return label;
}

// The row belongs to `column` once it is added. Callers append their chips and then a stretch,
// which takes the spare width and keeps the chips together at the left.
QHBoxLayout *chipRow(QVBoxLayout *column) {
  auto *row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  column->addLayout(row);
  return row;
}

}  // namespace

// Chips start unselected and the switches off; `setValues` brings in the form's state. Chips are
// stored in the order A, B, C, none, and `setValues` pairs them with its own arrays by index, so
// an entry added or moved here needs the same change there.
AddDrugRegulatoryFields::AddDrugRegulatoryFields(bool bn, DrugRegulatoryHandlers handlers, QWidget *parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("product-add-regulatory"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  TwoLanguageTexts words(bn);

  QLabel *ncdHeading = sectionHeading(QString(), this);
  words.text(ncdHeading, "NCD class", "এনসিডি ক্লাস");
  column->addWidget(ncdHeading);
  QHBoxLayout *ncdRow = chipRow(column);
  const QList<std::pair<QString, std::optional<NcdClass>>> classes{
      {QStringLiteral("A"), NcdClass::a}, {QStringLiteral("B"), NcdClass::b}, {QStringLiteral("C"), NcdClass::c}, {QString(), std::nullopt}};
  for (const auto &[label, value] : classes) {
    // `value = value` copies the class into the lambda. The structured binding refers to the local
    // `classes`, which is gone when the constructor returns, while the chip lives on.
    auto *chip = new FilterChip(label, false, [this, value = value] {
      if (handlers_.onNcdClass) handlers_.onNcdClass(value);
    }, this);
    chip->setObjectName(QStringLiteral("product-add-ncd-") + (value ? label.toLower() : QStringLiteral("none")));
    // Only the chip without a class has words to translate; the letters read the same in both
    // languages.
    if (!value) words.text(chip, "None", "কোনোটি না");
    ncdRow->addWidget(chip);
    ncdChips_.append(chip);
  }
  ncdRow->addStretch(1);

  QLabel *gradeHeading = sectionHeading(QString(), this);
  words.text(gradeHeading, "Min license grade", "ন্যূনতম লাইসেন্স গ্রেড");
  column->addWidget(gradeHeading);
  QHBoxLayout *gradeRow = chipRow(column);
  const QList<std::optional<QString>> grades{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), std::nullopt};
  for (const std::optional<QString> &grade : grades) {
    // For the last entry the label starts empty and gets its words below. Its tap hands on the
    // empty optional, which clears the grade.
    auto *chip = new FilterChip(grade.value_or(QString()), false, [this, grade] {
      if (handlers_.onLicenseGrade) handlers_.onLicenseGrade(grade);
    }, this);
    chip->setObjectName(QStringLiteral("product-add-grade-") + (grade ? grade->toLower() : QStringLiteral("none")));
    if (!grade) words.text(chip, "None", "কোনোটি না");
    gradeRow->addWidget(chip);
    gradeChips_.append(chip);
  }
  gradeRow->addStretch(1);

  antibiotic_ = new QCheckBox(this);
  words.text(antibiotic_, "Antibiotic", "অ্যান্টিবায়োটিক");
  antibiotic_->setObjectName(QStringLiteral("product-add-antibiotic"));
  // `clicked`, not `toggled`: the `setChecked` in `setValues` emits `toggled` but not `clicked`,
  // so only the user's own change reaches the handler.
  connect(antibiotic_, &QCheckBox::clicked, this, [this](bool on) {
    if (handlers_.onAntibiotic) handlers_.onAntibiotic(on);
  });
  column->addWidget(antibiotic_);
  rx_ = new QCheckBox(this);
  words.text(rx_, "Rx required", "প্রেসক্রিপশন প্রয়োজন");
  rx_->setObjectName(QStringLiteral("product-add-rx-required"));
  connect(rx_, &QCheckBox::clicked, this, [this](bool on) {
    if (handlers_.onRxRequired) handlers_.onRxRequired(on);
  });
  column->addWidget(rx_);
  // The lambda copies `words` at this point, so every text has to be registered above it. One
  // registered later could stay in the old language.
  watchLocale(this, [this, words] { words.tellAgain(isBengaliContext(this)); });
}

void AddDrugRegulatoryFields::setValues(const DrugRegulatoryValues &values) {
  const std::array<std::optional<NcdClass>, 4> classes{NcdClass::a, NcdClass::b, NcdClass::c, std::nullopt};
  for (int i = 0; i < ncdChips_.size(); ++i) {
    // For class B the four comparisons give false, true, false, false, and the second chip lights.
    // Without a class the last one matches, since two empty optionals are equal, and the None chip
    // lights.
    ncdChips_[i]->setSelectedChip(classes[i] == values.ncdClass);
    ncdChips_[i]->setEnabled(!values.locked);
  }
  const std::array<std::optional<QString>, 4> grades{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), std::nullopt};
  for (int i = 0; i < gradeChips_.size(); ++i) {
    // Grades are compared as exact text. A value other than A, B or C, for example a lower-case b,
    // selects no chip, not even None, which stands for an absent grade.
    gradeChips_[i]->setSelectedChip(grades[i] == values.minLicenseGrade);
    gradeChips_[i]->setEnabled(!values.locked);
  }
  antibiotic_->setChecked(values.antibiotic);
  antibiotic_->setEnabled(!values.locked);
  rx_->setChecked(values.rxRequired);
  rx_->setEnabled(!values.locked);
}

// The price label and the unit list stay empty here, because both depend on the kind of selling.
// `setValues` fills them, so the form calls it once the section exists.
AddSoldBySection::AddSoldBySection(bool bn, QLineEdit *pricePerUnit, SoldByHandlers handlers, QWidget *parent)
    : QWidget(parent), bn_(bn), handlers_(std::move(handlers)) {
  setObjectName(QStringLiteral("product-add-sold-by"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  TwoLanguageTexts words(bn);
  QLabel *heading = sectionHeading(QString(), this);
  words.text(heading, "Sold by", "যেভাবে বিক্রি হয়");
  column->addWidget(heading);
  // This sentence needs the currency sign put in each time it is told, hence `say` with a
  // function. `arg` replaces both places marked %1 in a single call.
  QLabel *explanation = mutedLine(QString(), this);
  // The shop's own currency in the examples: taka's sign in both languages, a dollar's or rupee's elsewhere.
  words.say([explanation](const QString &text) { explanation->setText(text.arg(sessionCurrencySymbol(true))); },
            "Choose weight or volume to sell loose at a per-unit price (e.g. rice %1/kg, oil %1/L).",
            "ওজন/আয়তনে বিক্রি হলে প্রতি একক দাম দিন (যেমন চাল %1/কেজি, তেল %1/লিটার)।");
  column->addWidget(explanation);
  QHBoxLayout *row = chipRow(column);
  struct Choice {
    const char *value;
    const char *en;
    const char *bn;
  };
  for (const Choice &choice : {Choice{"each", "Each", "প্রতি পিস"}, Choice{"weight", "By weight", "ওজনে"},
                               Choice{"volume", "By volume", "আয়তনে"}}) {
    const QString value = QString::fromLatin1(choice.value);
    auto *chip = new FilterChip(QString(), false, [this, value] {
      if (handlers_.onSoldBy) handlers_.onSoldBy(value);
    }, this);
    words.text(chip, choice.en, choice.bn);
    chip->setObjectName(QStringLiteral("product-add-sold-by-") + value);
    // `setValues` finds the chip to select by this property, so it has to equal the `soldBy` text
    // the form works with. The visible words cannot serve, as they change with the language.
    chip->setProperty("soldByValue", value);
    row->addWidget(chip);
    chips_.append(chip);
  }
  row->addStretch(1);

  priceRow_ = new QWidget(this);
  auto *priceColumn = new QVBoxLayout(priceRow_);
  priceColumn->setContentsMargins(0, 0, 0, 0);
  priceColumn->setSpacing(4);
  priceLabel_ = new QLabel(priceRow_);
  priceLabel_->setObjectName(QStringLiteral("product-add-sold-by-price-label"));
  priceLabel_->setFont(kitFont(kitTextTheme().labelMedium, QFont::DemiBold));
  bindTextColor(priceLabel_, ColorToken::fgMuted);
  priceColumn->addWidget(priceLabel_);
  auto *fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(8);
  // Moves the form's field under `priceRow_`. It then hides and shows with the row, and Qt deletes
  // it together with the row unless it is given another parent first.
  pricePerUnit->setParent(priceRow_);
  pricePerUnit->setObjectName(QStringLiteral("product-add-sold-by-price"));
  fieldRow->addWidget(pricePerUnit, 1);
  unit_ = new QComboBox(priceRow_);
  unit_->setObjectName(QStringLiteral("product-add-sold-by-uom"));
  unit_->setMinimumWidth(88);
  // This signal also fires when code changes the list: `clear` reports an empty text and
  // `addItems` the first unit. `updating_` mutes both during `setValues`, so only a choice by the
  // user gets through.
  connect(unit_, &QComboBox::currentTextChanged, this, [this](const QString &unit) {
    if (!updating_ && handlers_.onUnit && !unit.isEmpty()) handlers_.onUnit(unit);
  });
  fieldRow->addWidget(unit_);
  priceColumn->addLayout(fieldRow);
  column->addWidget(priceRow_);

  incomplete_ = new QLabel(this);
  words.text(incomplete_, "Enter a positive per-unit price for weight/volume selling.",
             "ওজন/আয়তনে বিক্রির জন্য প্রতি এককের একটি ধনাত্মক দাম দিন।");
  incomplete_->setObjectName(QStringLiteral("product-add-sold-by-incomplete"));
  incomplete_->setWordWrap(true);
  incomplete_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(incomplete_, ColorToken::danger);
  column->addWidget(incomplete_);
  // The choice and the unit as they stand; only the words turn.
  watchLocale(this, [this, words] {
    // Has to come before `setValues`, which picks the language of the price label by `bn_`.
    bn_ = isBengaliContext(this);
    words.tellAgain(bn_);
    setValues(values_);
  });
}

void AddSoldBySection::setValues(const SoldByValues &values) {
  // Kept so that a language change can draw the section again without asking the form. In that
  // call `values` is `values_` itself, and the assignment changes nothing.
  values_ = values;
  for (FilterChip *chip : chips_) chip->setSelectedChip(chip->property("soldByValue").toString() == values.soldBy);
  // Any other value counts as sold by the piece: the price row and the warning line hide, and the
  // unit list keeps its entries for the next time it is shown.
  const bool loose = values.soldBy == QLatin1String("weight") || values.soldBy == QLatin1String("volume");
  priceRow_->setVisible(loose);
  incomplete_->setVisible(loose && values.incomplete);
  if (!loose) return;
  const QStringList units = values.soldBy == QLatin1String("volume") ? QStringList{QStringLiteral("L"), QStringLiteral("ml")}
                                                                      : QStringList{QStringLiteral("kg"), QStringLiteral("g")};
  // A unit that does not fit the kind of selling gives way to the first one that does: volume with
  // the unit kg shows L. This settles the display only; `values_` keeps the unit as it was passed.
  const QString shown = units.contains(values.unit) ? values.unit : units.first();
  priceLabel_->setText(bn_ ? QStringLiteral("প্রতি ") + shown + QStringLiteral(" দাম (টাকা)")
                           : QStringLiteral("Price per ") + shown + QStringLiteral(" (") + sessionCurrencySymbol(false) + QLatin1Char(')'));
  updating_ = true;
  // Refills the list only when it is still empty or holds the other kind's units. Both lists have
  // two entries and differ in the first (kg or L), so the count and that entry are enough to tell.
  if (unit_->count() != 2 || unit_->itemText(0) != units.first()) {
    unit_->clear();
    unit_->addItems(units);
  }
  unit_->setCurrentText(shown);
  updating_ = false;
}

WarrantyDaysField::WarrantyDaysField(bool bn, QLineEdit *field, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-add-warranty"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  TwoLanguageTexts words(bn);
  auto *caption = new QLabel(this);
  caption->setFont(kitFont(kitTextTheme().labelMedium, QFont::DemiBold));
  bindTextColor(caption, ColorToken::fgMuted);
  column->addWidget(caption);
  field->setParent(this);
  field->setObjectName(QStringLiteral("product-add-warranty-days"));
  // One function sets the caption and the field's accessible name, so the two stay equal in both
  // languages. It holds plain pointers, so the field has to live as long as this section can be
  // told a new language.
  words.say([caption, field](const QString &text) {
    caption->setText(text);
    field->setAccessibleName(text);
  }, "Warranty (days)", "ওয়ারেন্টি (দিন)");
  words.hint(field, "e.g. 365", "যেমন 365");
  column->addWidget(field);
  QLabel *note = mutedLine(QString(), this);
  words.text(note, "Each unit inherits this warranty when received (optional).", "প্রতিটি ইউনিট গ্রহণের সময় এই ওয়ারেন্টি পাবে (ঐচ্ছিক)।");
  column->addWidget(note);
  watchLocale(this, [this, words] { words.tellAgain(isBengaliContext(this)); });
}

ListedToggle::ListedToggle(bool bn, std::function<void(bool)> onChanged, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  TwoLanguageTexts words(bn);
  toggle_ = new QCheckBox(this);
  words.text(toggle_, "Show on website", "ওয়েবসাইটে দেখান");
  toggle_->setObjectName(QStringLiteral("product-add-listed"));
  // The switch starts on, so a form that never calls `setListed` shows the product as listed.
  toggle_->setChecked(true);
  connect(toggle_, &QCheckBox::clicked, this, [onChanged = std::move(onChanged)](bool on) {
    if (onChanged) onChanged(on);
  });
  column->addWidget(toggle_);
  QLabel *note = mutedLine(QString(), this);
  words.text(note, "Turn off for a POS-only product.", "বন্ধ করলে পণ্যটি শুধু পস-এ থাকবে।");
  column->addWidget(note);
  watchLocale(this, [this, words] { words.tellAgain(isBengaliContext(this)); });
}

// Does not call `onChanged`: that is tied to `clicked`, which `setChecked` does not emit.
void ListedToggle::setListed(bool listed) { toggle_->setChecked(listed); }

QWidget *buildLockedFieldsInfo(bool bn, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("product-add-locked-info"));
  box->setAttribute(Qt::WA_StyledBackground);
  // The rule selects by object name, so the icon and text labels inside do not get a border of
  // their own. The name in the rule and the one set above have to stay the same.
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("#product-add-locked-info { background: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::infoSubtle), cssColor(colors, ColorToken::info));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  auto *icon = new QLabel(box);
  icon->setPixmap(themedIcon(QStringLiteral("lock"), ColorToken::infoStrong, box).pixmap(16, 16));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto *text = new QLabel(box);
  TwoLanguageTexts words(bn);
  words.text(text, "Regulatory fields are inherited from the catalog and locked.", "নিয়ন্ত্রক ক্ষেত্রগুলো ক্যাটালগ থেকে নেওয়া ও লক করা।");
  watchLocale(box, [box, words] { words.tellAgain(isBengaliContext(box)); });
  text->setWordWrap(true);
  text->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(text, ColorToken::infoStrong);
  row->addWidget(text, 1);
  return box;
}

// Joins the parts with single spaces: the name Paracetamol with the strength 500 mg and no form
// gives "Paracetamol 500 mg". An absent or empty part is left out, so it leaves no double space.
QString duplicateMatchLine(const ExistingProductMatch &match, bool bn) {
  QStringList parts{match.name};
  if (match.strength && !match.strength->isEmpty()) parts.append(*match.strength);
  if (match.form && !match.form->isEmpty()) parts.append(QStringLiteral("· ") + dosageFormLabel(match.form, bn));
  return parts.join(QLatin1Char(' '));
}

DuplicateWarning::DuplicateWarning(bool bn, QWidget *parent) : QWidget(parent), bn_(bn) {
  setObjectName(QStringLiteral("product-add-duplicate-warning"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#product-add-duplicate-warning { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  auto *header = new QHBoxLayout;
  header->setSpacing(8);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, this).pixmap(18, 18));
  header->addWidget(icon);
  auto *title = new QLabel(this);
  TwoLanguageTexts words(bn);
  words.text(title, "This product may already be in your inventory", "এই পণ্যটি ইতিমধ্যে আপনার তালিকায় থাকতে পারে");
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bindTextColor(title, ColorToken::warningStrong);
  header->addWidget(title, 1);
  column->addLayout(header);
  lines_ = new QVBoxLayout;
  // 26 is the header's icon width of 18 plus its spacing of 8, which puts the lines under the
  // title's text. Change the three numbers together.
  lines_->setContentsMargins(26, 0, 0, 0);
  lines_->setSpacing(2);
  column->addLayout(lines_);
  // The same matches, their dosage forms named in the new language.
  watchLocale(this, [this, words] {
    // `bn_` is renewed before `drawLines`, which names the dosage forms by it.
    bn_ = isBengaliContext(this);
    words.tellAgain(bn_);
    drawLines();
  });
}

void DuplicateWarning::setMatches(const QList<ExistingProductMatch> &matches) {
  // An unchanged list keeps its labels, so a form that passes its matches on every update causes
  // no rebuild. An empty list removes the lines but leaves the header; hiding the whole card is
  // left to the owner.
  if (matches == matches_) return;
  matches_ = matches;
  drawLines();
}

void DuplicateWarning::drawLines() {
  // `takeAt` hands over the layout item but not the widget in it, so both are released separately.
  // `deleteLater` keeps an old label alive until control is back in the event loop.
  while (QLayoutItem *item = lines_->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // Five matches give three lines, two give two, and none gives none.
  for (int i = 0; i < std::min<qsizetype>(3, matches_.size()); ++i) {
    // One line each, cut with an ellipsis when a long name does not fit; the whole line is the tooltip.
    auto *line = new LineCappedLabel(1, ColorToken::fg, this);
    line->setObjectName(QStringLiteral("product-add-duplicate-line"));
    line->setFont(kitFont(kitTextTheme().bodySmall));
    line->setText(duplicateMatchLine(matches_[i], bn_));
    setPlainToolTip(line, line->text());
    lines_->addWidget(line);
  }
}

// Works from `matches_` with the same limit and wording as `drawLines`, not from the labels, so
// old labels still waiting for deletion do not count. A change to the limit belongs in both
// places.
QStringList DuplicateWarning::shownLines() const {
  QStringList out;
  for (int i = 0; i < std::min<qsizetype>(3, matches_.size()); ++i) out.append(duplicateMatchLine(matches_[i], bn_));
  return out;
}

}  // namespace tavro
