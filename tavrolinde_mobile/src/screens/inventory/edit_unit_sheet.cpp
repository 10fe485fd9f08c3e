/*
 * Builds the form for editing one stocked device, saves what changed and removes the device from
 * stock. The constructor fills the inputs from the stored unit; save() reads them into a draft,
 * and buildUnitChangeSet() keeps only the fields to send. Model-wide flags go out first, then new
 * photos are uploaded, and last the unit change is sent with the resulting photo keys. saving_ and
 * removing_ keep a second save or removal from starting, and refreshBusy() carries them to the
 * widgets. The sheet can be destroyed while a coroutine waits, so its coroutines test a QPointer
 * to it before touching members again.
 */
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_inputs.h"
#include "tavrolinde_mobile/src/screens/inventory/unit_photo_zoom.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/state/online_stock_writes.h"
#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_mobile/src/util/gadget_variant_suggestions.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Folds none, empty and whitespace-only text into none, so the change comparison treats them as
// the same value.
std::optional<QString> editUnitTrimOrNull(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QLabel *editUnitText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                     std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// No grade reads "Not graded"; a code without a known label is shown as the raw code instead of a
// blank entry.
QString editUnitConditionLabel(const std::optional<QString> &code, bool bn) {
  if (!code) return trEnBn(bn, QStringLiteral("Not graded"), QStringLiteral("গ্রেড নেই"));
  return unitGradeOptionLabel(code, bn).value_or(*code);
}

// Blank text, non-numeric text and a number too large for 64 bits all give none, so a caller that
// must tell blank from bad input has to test for blank first, as editUnitInRange does.
std::optional<qint64> editUnitWhole(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Blank, or a whole number within the bounds.
bool editUnitInRange(const QString &text, qint64 low, qint64 high) {
  if (text.trimmed().isEmpty()) return true;
  // Text that is not a number fails here, while blank text has already passed. With bounds 0 and
  // 100, "100" passes and "101" fails.
  const std::optional<qint64> value = editUnitWhole(text);
  return value && *value >= low && *value <= high;
}

}  // namespace

// Turns the typed price into paisa. None stands for blank, unparsable or above the cap, and
// buildUnitChangeSet then leaves the price out of the change.
std::optional<qint64> parseUnitPricePaisa(const QString &text) {
  QString plain = text;
  // Commas are dropped wherever they stand, so both Western and South Asian grouping work:
  // "100,000" and "1,00,000" both reach the parser as "100000".
  plain.remove(QLatin1Char(','));
  plain = plain.trimmed();
  if (plain.isEmpty()) return std::nullopt;
  const std::optional<qint64> paisa = takaInputToPaisa(plain);
  if (!paisa || *paisa > kUnitPriceCapPaisa) return std::nullopt;
  return paisa;
}

// Compares the draft with the stored unit and sets only the fields to send. uploaded has two empty
// states: none means the photos are not considered at all, as in save()'s first check, while an
// empty list means nothing was uploaded but removed photos still count.
UpdateUnitInput buildUnitChangeSet(const ProductUnit &stored, const EditUnitDraft &draft, const QStringList &originalKeys,
                                   const std::optional<QStringList> &uploaded) {
  UpdateUnitInput input;
  const std::optional<qint64> price = parseUnitPricePaisa(draft.price);
  // A blank price never clears a stored one; only a parsed amount that differs from the stored
  // price is sent.
  if (price && price != stored.sellingPriceMinor) input.sellingPriceMinor = price;
  if (draft.condition != stored.conditionGrade) input.conditionGrade = FieldValue<QString>::given(draft.condition);
  // Both sides are trimmed before comparing, so a stored " Black " against a typed "Black" is no
  // change. Text that was emptied is given as none, which differs from leaving the field
  // untouched.
  const auto textChange = [](FieldValue<QString> &field, const QString &typed, const std::optional<QString> &was) {
    const std::optional<QString> now = editUnitTrimOrNull(typed);
    if (now != editUnitTrimOrNull(was)) field = FieldValue<QString>::given(now);
  };
  textChange(input.color, draft.color, stored.color);
  textChange(input.storage, draft.storage, stored.storage);
  // The stored region is brought to its canonical form first, the same way the drop-down was
  // filled. A stored spelling with no canonical form therefore counts as "Not set" and is not
  // rewritten unless a region is picked.
  if (draft.region != canonicalGadgetRegionOrNull(unitRegion(stored.attrsJson))) input.region = FieldValue<QString>::given(draft.region);
  const std::optional<qint64> battery = editUnitWhole(draft.battery);
  // Emptying the battery field while a value is stored gives none here, so the reading can be
  // cleared, unlike the price.
  if (battery != stored.batteryHealthPct) input.batteryHealthPct = FieldValue<qint64>::given(battery);
  // The warranty is not compared with a stored value: any number typed is sent, including 0, and
  // blank sends nothing.
  if (const std::optional<qint64> warranty = editUnitWhole(draft.warranty)) input.warrantyDays = *warranty;
  textChange(input.cosmeticNotes, draft.notes, stored.cosmeticNotes);
  if (uploaded) {
    // Kept photos come first and new ones follow in upload order. With originals a and b, keeping
    // only a and uploading nothing gives the list a, which differs and is sent; keeping both gives
    // the same list and sends nothing.
    const QStringList keys = draft.keptKeys + *uploaded;
    if (!uploaded->isEmpty() || keys != originalKeys) input.photosR2Keys = keys;
  }
  return input;
}

// save() asks this twice: to detect that nothing changed, and again before sending. A field added
// to UpdateUnitInput must be added here too, or a change to that field alone is dropped.
bool unitChangeSetHasFields(const UpdateUnitInput &input) {
  // The price and the photo list are tested for being set, not for their content, so a price of 0
  // or an empty photo list that removes the last picture still counts as a change.
  return input.sellingPriceMinor || input.conditionGrade.isPresent() || input.color.isPresent() || input.storage.isPresent() ||
         input.region.isPresent() || input.batteryHealthPct.isPresent() || input.warrantyDays.isPresent() ||
         input.cosmeticNotes.isPresent() || input.photosR2Keys;
}

// Wording and field names for the manager PIN dialog in both kinds of removal: purging destroys
// the record and frees its IMEI or serial, otherwise the device is written off and its history
// kept. This sheet asks for the write-off only.
ManagerPinOptions unitRemovalPinOptions(bool purging, const QString &keyPrefix, bool bn) {
  ManagerPinOptions options;
  options.hint = purging ? trEnBn(bn, QStringLiteral("The record is destroyed and the IMEI / serial becomes free, so you can enter it again through Trade-in. Use this only for a wrong entry."),
                                  QStringLiteral("ডিভাইসের রেকর্ড মুছে যাবে এবং IMEI / সিরিয়াল আবার ব্যবহারযোগ্য হবে, ফলে ট্রেড-ইন দিয়ে পুনরায় যোগ করা যাবে। শুধু ভুল এন্ট্রির জন্য।"))
                         : trEnBn(bn, QStringLiteral("It will be written off and removed from stock. Its history is kept."),
                                  QStringLiteral("এটি রাইট-অফ করা হবে এবং স্টক থেকে সরানো হবে। এর ইতিহাস রাখা থাকবে।"));
  options.actionLabel = purging ? trEnBn(bn, QStringLiteral("Delete permanently"), QStringLiteral("স্থায়ীভাবে মুছুন"))
                                : trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান"));
  options.reasonRequired = true;
  options.destructive = true;
  options.icon = QStringLiteral("trash");
  // The prefix must bring its own separator: "edit-unit-remove-" gives "edit-unit-remove-pin".
  options.pinFieldKey = keyPrefix + QStringLiteral("pin");
  options.reasonFieldKey = keyPrefix + QStringLiteral("reason");
  options.submitKey = keyPrefix + QStringLiteral("confirm");
  return options;
}

// Picks the message for a failed save or removal. The order matters: a network failure wins over
// any code, specific codes count only on validation errors, and whatever is left gets the general
// text for the action.
QString unitEditFailureText(const ProductsError &error, bool removing, bool bn) {
  const QString code = error.code().value_or(QString());
  const bool validation = error.kind() == ProductsErrorKind::validation;
  if (error.kind() == ProductsErrorKind::network) {
    return trEnBn(bn, QStringLiteral("You need a connection to edit a device"), QStringLiteral("ডিভাইস সম্পাদনা করতে ইন্টারনেট সংযোগ প্রয়োজন"));
  }
  if (validation && code == QLatin1String("unit_not_editable")) {
    return trEnBn(bn, QStringLiteral("Only in-stock devices can be edited"), QStringLiteral("শুধুমাত্র স্টকে থাকা ডিভাইস সম্পাদনা করা যায়"));
  }
  if (validation && code == QLatin1String("unit_not_deletable")) {
    return trEnBn(bn, QStringLiteral("Only in-stock devices can be removed"), QStringLiteral("শুধুমাত্র স্টকে থাকা ডিভাইস সরানো যায়"));
  }
  if (validation && code == QLatin1String("unit_not_found")) {
    return trEnBn(bn, QStringLiteral("This device no longer exists"), QStringLiteral("এই ডিভাইসটি আর নেই"));
  }
  // An unauthorized answer is read as a wrong PIN only when removing, because a save sends no PIN
  // and must not blame one.
  if ((validation && code == QLatin1String("manager_pin_invalid")) || (removing && error.kind() == ProductsErrorKind::unauthorized)) {
    return trEnBn(bn, QStringLiteral("Manager PIN incorrect"), QStringLiteral("ম্যানেজার পিন ভুল"));
  }
  if (removing) return trEnBn(bn, QStringLiteral("Couldn't remove the device"), QStringLiteral("ডিভাইস সরানো যায়নি"));
  return trEnBn(bn, QStringLiteral("Couldn't save the device"), QStringLiteral("ডিভাইস সংরক্ষণ করা যায়নি"));
}

// unit_ stays as it was handed in for the sheet's whole life; save() measures each change against
// it. onChanged runs after a successful save or removal, once the sheet was told to close, and may
// be empty.
EditUnitSheet::EditUnitSheet(ProviderContainer &container, UsedStockUnit unit, UnitsChangedCallback onChanged,
                             std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), unit_(std::move(unit)), onChanged_(std::move(onChanged)), close_(std::move(close)) {
  setObjectName(QStringLiteral("edit-unit-sheet"));
  // Set before any text is built, since the labels below and buildPhotos() choose their language
  // by it.
  bn_ = isBengaliContext(parent);
  const ProductUnit &stored = unit_.unit;
  // originalKeys_ stays fixed as the reference for photo changes, while keptKeys_ loses an entry
  // for each stored photo the user removes.
  originalKeys_ = unitOwnPhotoKeys(stored.photosR2KeysJson);
  keptKeys_ = originalKeys_;
  // Any status other than "draft" counts as active, matching the two entries of the status box, so
  // opening and saving the sheet does not register a status change.
  prevModelStatus_ = unit_.productStatus == QLatin1String("draft") ? QStringLiteral("draft") : QStringLiteral("active");

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The sheet scrolls inside the panel, which keeps the theme's surface behind it.
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(10);
  outer->addWidget(body);

  column->addWidget(editUnitText(trEnBn(bn_, QStringLiteral("Edit device"), QStringLiteral("ডিভাইস সম্পাদনা")), kitTextTheme().titleLarge,
                                 ColorToken::fg, body, QFont::DemiBold));
  QLabel *name = editUnitText(unit_.displayName().value_or(trEnBn(bn_, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস"))),
                              kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
  name->setObjectName(QStringLiteral("edit-unit-name"));
  // Caps the wrapped name at about two lines so a long model name cannot push the form down.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
  column->addWidget(name);

  // The model's flags.
  auto *model = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, body);
  auto *modelColumn = new QVBoxLayout(model);
  modelColumn->setContentsMargins(12, 10, 12, 10);
  listed_ = new QCheckBox(trEnBn(bn_, QStringLiteral("Show on website"), QStringLiteral("ওয়েবসাইটে দেখান")), model);
  listed_->setObjectName(QStringLiteral("edit-unit-listed"));
  listed_->setChecked(unit_.productListed);
  QLabel *listedHint = editUnitText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, model);
  listedHint->setObjectName(QStringLiteral("edit-unit-listed-hint"));
  const auto hint = [this, listedHint] {
    listedHint->setText(listed_->isChecked()
                            ? trEnBn(bn_, QStringLiteral("Visible on your website and sellable at the counter. Applies to this whole model."),
                                     QStringLiteral("ওয়েবসাইটে দৃশ্যমান ও কাউন্টারে বিক্রয়যোগ্য। পুরো মডেলে প্রযোজ্য।"))
                            : trEnBn(bn_, QStringLiteral("Hidden from your website — still sellable at the counter. Applies to this whole model."),
                                     QStringLiteral("ওয়েবসাইটে লুকানো — তবুও কাউন্টারে বিক্রয়যোগ্য। পুরো মডেলে প্রযোজ্য।")));
  };
  // Called once by hand because toggled fires only on a change; without it the hint would stay
  // empty until the first click.
  hint();
  connect(listed_, &QCheckBox::toggled, this, hint);
  modelColumn->addWidget(listed_);
  modelColumn->addWidget(listedHint);
  modelColumn->addWidget(editUnitText(trEnBn(bn_, QStringLiteral("Status"), QStringLiteral("স্ট্যাটাস")), kitTextTheme().labelMedium, ColorToken::fg, model));
  status_ = new QComboBox(model);
  status_->setObjectName(QStringLiteral("edit-unit-status"));
  status_->addItem(trEnBn(bn_, QStringLiteral("Active"), QStringLiteral("সক্রিয়")), QStringLiteral("active"));
  status_->addItem(trEnBn(bn_, QStringLiteral("Draft"), QStringLiteral("খসড়া")), QStringLiteral("draft"));
  // The indexes follow the order of the two addItem calls above: 0 is active, 1 is draft.
  status_->setCurrentIndex(prevModelStatus_ == QLatin1String("draft") ? 1 : 0);
  modelColumn->addWidget(status_);
  column->addWidget(model);

  const auto labelled = [&](const QString &label, QWidget *field, QBoxLayout *into) {
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(editUnitText(label, kitTextTheme().labelMedium, ColorToken::fg, body));
    box->addWidget(field);
    // The equal stretch lets two fields placed in the same row, such as colour and storage, share
    // its width evenly.
    into->addLayout(box, 1);
  };

  price_ = new QLineEdit(body);
  price_->setObjectName(QStringLiteral("edit-unit-price"));
  // Limits typing to digits, dots and commas but does not make the text a number: "1..2" can be
  // typed and is left to parseUnitPricePaisa. A minus sign cannot be entered.
  price_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), price_));
  if (stored.sellingPriceMinor && *stored.sellingPriceMinor >= 0) {
    // The remainder is padded to two digits, so 1250005 paisa shows as 12500.05 and not 12500.5.
    // Integer arithmetic keeps the amount exact, which lets an untouched price compare equal when
    // it is parsed again.
    price_->setText(QStringLiteral("%1.%2").arg(*stored.sellingPriceMinor / 100).arg(*stored.sellingPriceMinor % 100, 2, 10, QLatin1Char('0')));
  }
  price_->setPlaceholderText(sessionCurrencySymbol(bn_) + QChar(u' '));
  labelled(trEnBn(bn_, QStringLiteral("Asking price"), QStringLiteral("চাহিদা মূল্য")) + QStringLiteral(" (") + sessionCurrencySymbol(bn_) +
               QChar(u')'),
           price_, column);

  condition_ = new QComboBox(body);
  condition_->setObjectName(QStringLiteral("edit-unit-condition"));
  // This entry carries no data on purpose: draft() recognises "Not graded" by the invalid QVariant
  // and leaves the condition none.
  condition_->addItem(editUnitConditionLabel(std::nullopt, bn_));
  for (const char *code : {"brand_new", "like_new", "grade_a", "grade_b", "grade_c"}) {
    condition_->addItem(editUnitConditionLabel(QString::fromLatin1(code), bn_), QString::fromLatin1(code));
  }
  if (stored.conditionGrade) {
    int found = condition_->findData(*stored.conditionGrade);
    // A grade this list does not know stays selectable as itself, so keeping it sends nothing.
    if (found < 0) {
      condition_->addItem(*stored.conditionGrade, *stored.conditionGrade);
      found = condition_->count() - 1;
    }
    condition_->setCurrentIndex(found);
  }
  labelled(trEnBn(bn_, QStringLiteral("Condition"), QStringLiteral("অবস্থা")), condition_, column);

  auto *pair = new QHBoxLayout;
  pair->setSpacing(12);
  static const QStringList colours{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue"),  QStringLiteral("Silver"),
                                   QStringLiteral("Gold"),  QStringLiteral("Gray"),  QStringLiteral("Green"), QStringLiteral("Red"),
                                   QStringLiteral("Purple"), QStringLiteral("Pink"), QStringLiteral("Titanium")};
  static const QStringList storages{QStringLiteral("64GB"),  QStringLiteral("128GB"), QStringLiteral("256GB"),
                                    QStringLiteral("512GB"), QStringLiteral("1TB"),   QStringLiteral("2TB")};
  // Passes the unit's own value along with the fixed suggestions, so a colour or size outside
  // those lists can be offered too.
  const auto learned = [](const std::optional<QString> &value) {
    return value ? std::optional<QStringList>(QStringList{*value}) : std::nullopt;
  };
  const UnitSuggestInput color = makeUnitSuggestInput(QStringLiteral("edit-unit-color"), stored.color.value_or(QString()),
                                                      unionSuggestions(colours, learned(stored.color)), body);
  const UnitSuggestInput storage = makeUnitSuggestInput(QStringLiteral("edit-unit-storage"), stored.storage.value_or(QString()),
                                                        unionSuggestions(storages, learned(stored.storage)), body);
  colorText_ = color.text;
  storageText_ = storage.text;
  labelled(trEnBn(bn_, QStringLiteral("Color"), QStringLiteral("রঙ")), color.widget, pair);
  labelled(trEnBn(bn_, QStringLiteral("Storage"), QStringLiteral("স্টোরেজ")), storage.widget, pair);
  column->addLayout(pair);

  const UnitRegionInput region =
      makeUnitRegionInput(QStringLiteral("edit-unit-region"), canonicalGadgetRegionOrNull(unitRegion(stored.attrsJson)), body);
  regionValue_ = region.value;
  labelled(trEnBn(bn_, QStringLiteral("Region"), QStringLiteral("রিজিয়ন")), region.widget, column);

  auto *numbers = new QHBoxLayout;
  numbers->setSpacing(12);
  battery_ = new QLineEdit(stored.batteryHealthPct ? QString::number(*stored.batteryHealthPct) : QString(), body);
  battery_->setObjectName(QStringLiteral("edit-unit-battery"));
  // Three digits still allow 999, so save() checks the 0 to 100 range itself; the warranty's four
  // digits are checked there against 3650 in the same way.
  battery_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), battery_));
  // Starts blank even when other fields are prefilled, which fits the change set's rule that a
  // blank warranty is left alone.
  warranty_ = new QLineEdit(body);
  warranty_->setObjectName(QStringLiteral("edit-unit-warranty"));
  warranty_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), warranty_));
  labelled(trEnBn(bn_, QStringLiteral("Battery health %"), QStringLiteral("ব্যাটারি স্বাস্থ্য %")), battery_, numbers);
  labelled(trEnBn(bn_, QStringLiteral("Warranty (days)"), QStringLiteral("ওয়ারেন্টি (দিন)")), warranty_, numbers);
  column->addLayout(numbers);

  notes_ = new QPlainTextEdit(stored.cosmeticNotes.value_or(QString()), body);
  notes_->setObjectName(QStringLiteral("edit-unit-notes"));
  notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 3 + 16);
  QLabel *counter = editUnitText(QString(), kitTextTheme().labelSmall, ColorToken::fgMuted, body);
  counter->setAlignment(Qt::AlignRight);
  // Enforces the 2000 limit by cutting the text after the fact, as QPlainTextEdit has no maximum
  // length. Once connected, setPlainText fires textChanged and runs this again, but the text is
  // then exactly 2000 long, so the nesting stops after one level.
  const auto count = [this, counter] {
    QString text = notes_->toPlainText();
    if (text.size() > 2000) {
      text.truncate(2000);
      notes_->setPlainText(text);
      // Replacing the whole text moves the cursor to the start; this puts it back at the end so
      // typing continues there.
      notes_->moveCursor(QTextCursor::End);
    }
    counter->setText(QStringLiteral("%1/2000").arg(text.size()));
  };
  count();
  connect(notes_, &QPlainTextEdit::textChanged, this, count);
  labelled(trEnBn(bn_, QStringLiteral("Cosmetic notes"), QStringLiteral("কসমেটিক নোট")), notes_, column);
  column->addWidget(counter);

  column->addWidget(editUnitText(trEnBn(bn_, QStringLiteral("Device photos"), QStringLiteral("ডিভাইসের ছবি")), kitTextTheme().labelLarge,
                                 ColorToken::fg, body, QFont::DemiBold));
  photos_ = new QWidget(body);
  new QVBoxLayout(photos_);
  photos_->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(photos_);

  save_ = new QPushButton(trEnBn(bn_, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ")), body);
  save_->setObjectName(QStringLiteral("edit-unit-save"));
  save_->setProperty("variant", QStringLiteral("filled"));
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("inventory.edit_unit_save")); });
  column->addWidget(save_);
  remove_ = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, body),
                            trEnBn(bn_, QStringLiteral("Remove from stock"), QStringLiteral("স্টক থেকে সরান")), body);
  remove_->setObjectName(QStringLiteral("edit-unit-remove"));
  remove_->setProperty("variant", QStringLiteral("text"));
  bindButtonTextColor(remove_, ColorToken::danger);
  connect(remove_, &QPushButton::clicked, this, [this] { fireAndForget(remove(), QStringLiteral("inventory.edit_unit_remove")); });
  column->addWidget(remove_);
  // refreshBusy() enables and disables exactly this list, so a new input has to be added here or
  // it stays editable during a save or removal.
  inputs_ = {price_, condition_, color.widget, storage.widget, region.widget, battery_, warranty_, notes_, listed_, status_};
  // Comes last because it needs photos_ and the key lists to be in place.
  buildPhotos();
}

// Rebuilds the whole photo area from keptKeys_, newPhotos_ and the busy flags. Call it after
// changing any of them, as the thumbnails and buttons do not update on their own.
void EditUnitSheet::buildPhotos() {
  QLayout *box = photos_->layout();
  while (QLayoutItem *item = box->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      // Deletion is deferred because a rebuild can be started by a click on a cross inside the old
      // holder, and deleting that button during its own signal would crash. Hiding it at once
      // keeps old and new rows from showing together.
      item->widget()->deleteLater();
    }
    // takeAt hands over the layout item, which is separate from its widget and must be freed here.
    delete item;
  }
  auto *holder = new QWidget(photos_);
  auto *grid = new QGridLayout(holder);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);
  const bool busy = saving_ || removing_;
  int cell = 0;
  // Frames one thumbnail with its cross and, when onOpen is set, a transparent button that opens
  // the picture. The frame is 76 wide around a 68 wide picture, leaving a margin of 4 on each side
  // for the cross to reach into.
  const auto place = [&](QWidget *thumb, const QString &key, std::function<void()> onRemove, std::function<void()> onOpen) {
    auto *frame = new QWidget(holder);
    frame->setObjectName(key);
    frame->setFixedSize(76, 76);
    thumb->setParent(frame);
    thumb->move(4, 4);
    if (onOpen) {
      auto *open = new QToolButton(frame);
      open->setObjectName(key + QStringLiteral("-open"));
      open->setGeometry(4, 4, 68, 68);
      open->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
      connect(open, &QToolButton::clicked, this, std::move(onOpen));
    }
    // Created after the open button so that it stacks above it; otherwise a click where the two
    // overlap would open the photo instead of removing it.
    auto *x = new QToolButton(frame);
    x->setObjectName(key + QStringLiteral("-remove"));
    x->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, frame));
    // A round chip of its own over the photo, so the cross reads on any picture in either brightness.
    bindStyleSheet(x, [](const ViraroziColors &colors) {
      return QStringLiteral("QToolButton { background-color: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
    });
    x->setToolTip(trEnBn(bn_, QStringLiteral("Delete"), QStringLiteral("মুছুন")));
    x->setGeometry(52, 0, 24, 24);
    x->setEnabled(!busy);
    connect(x, &QToolButton::clicked, this, std::move(onRemove));
    // Six thumbnails to a row: cell 5 ends the first row and cell 6 starts the next at row 1,
    // column 0.
    grid->addWidget(frame, cell / 6, cell % 6);
    ++cell;
  };
  // Walks the original list and skips removed keys, because the photo address is looked up by the
  // position in the stored list. With a, b, c stored and b removed, c still uses index 2; counting
  // over keptKeys_ would ask for the wrong picture.
  for (int i = 0; i < originalKeys_.size(); ++i) {
    const QString key = originalKeys_.at(i);
    if (!keptKeys_.contains(key)) continue;
    ProductThumb::Setup setup;
    setup.side = 68;
    setup.glyph = QStringLiteral("phone");
    setup.imageUrl = activeUnitPhotoUrl(container_, unit_.unit, i);
    auto *thumb = new ProductThumb(container_, setup, holder);
    thumb->setProperty("photoUrl", setup.imageUrl.value_or(QString()));
    // Stays empty when the photo has no address, and place() then adds no open button.
    std::function<void()> open;
    if (setup.imageUrl) {
      open = [this, url = *setup.imageUrl] { fireAndForget(showUnitPhotoZoom(this, container_, {url, {}}), QStringLiteral("inventory.unit_photo_zoom")); };
    }
    place(thumb, QStringLiteral("edit-unit-photo-%1").arg(i),
          [this, key] {
            keptKeys_.removeAll(key);
            buildPhotos();
          },
          std::move(open));
  }
  for (int j = 0; j < newPhotos_.size(); ++j) {
    auto *thumb = new QLabel(holder);
    thumb->setFixedSize(68, 68);
    QPixmap picture;
    picture.loadFromData(newPhotos_.at(j).bytes);
    // Scales until both sides cover the square and lets the fixed-size label crop the rest: a 4000
    // by 3000 picture becomes about 90 by 68. Bytes that cannot be decoded leave the label blank,
    // but the photo can still be removed.
    if (!picture.isNull()) thumb->setPixmap(picture.scaled(68, 68, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    // The zoom handler keeps its own handle on the bytes instead of an index, so it does not
    // depend on newPhotos_ staying unchanged.
    const QByteArray bytes = newPhotos_.at(j).bytes;
    place(thumb, QStringLiteral("edit-unit-new-photo-%1").arg(j),
          [this, j] {
            // The index is valid for this build only; each removal rebuilds the row with fresh
            // indexes, and the bound check covers a click that arrives late.
            if (j < newPhotos_.size()) newPhotos_.removeAt(j);
            buildPhotos();
          },
          [this, bytes] { fireAndForget(showUnitPhotoZoom(this, container_, {std::nullopt, bytes}), QStringLiteral("inventory.unit_photo_zoom")); });
  }
  box->addWidget(holder);
  auto *add = new QPushButton(themedIcon(QStringLiteral("camera"), ColorToken::fg, photos_),
                              trEnBn(bn_, QStringLiteral("Add photos"), QStringLiteral("ছবি যোগ করুন")), photos_);
  add->setObjectName(QStringLiteral("edit-unit-add-photo"));
  add->setProperty("variant", QStringLiteral("outlined"));
  add->setEnabled(!busy && photoCount() < kUnitPhotoLimit);
  connect(add, &QPushButton::clicked, this, [this] { fireAndForget(addPhoto(), QStringLiteral("inventory.unit_photo_add")); });
  box->addWidget(add);
  QLabel *line = editUnitText(photoCount() >= kUnitPhotoLimit
                                  ? trEnBn(bn_, QStringLiteral("Maximum number of photos reached."), QStringLiteral("সর্বোচ্চ ছবির সংখ্যা পৌঁছে গেছে।"))
                                  : trEnBn(bn_, QStringLiteral("Add this device's own photos instead of the catalog image."),
                                           QStringLiteral("ক্যাটালগ ছবির বদলে এই ডিভাইসের নিজস্ব ছবি যোগ করুন।")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, photos_);
  line->setObjectName(QStringLiteral("edit-unit-photo-line"));
  box->addWidget(line);
}

// Must follow every change of saving_ or removing_ while the sheet stays open. The photo buttons
// read the flags only when they are built, hence the rebuild at the end.
void EditUnitSheet::refreshBusy() {
  const bool busy = saving_ || removing_;
  for (QWidget *input : inputs_) input->setEnabled(!busy);
  save_->setEnabled(!busy);
  remove_->setEnabled(!busy);
  save_->setText(saving_ ? QStringLiteral("…") : trEnBn(bn_, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ")));
  buildPhotos();
}

// Copies the current inputs into plain values, so the comparison needs no widgets. New photos are
// not part of it, as they have no keys until they are uploaded.
EditUnitDraft EditUnitSheet::draft() const {
  EditUnitDraft draft;
  draft.price = price_->text();
  const QVariant condition = condition_->currentData();
  // Only "Not graded" has invalid data, so the draft's condition then stays none.
  if (condition.isValid()) draft.condition = condition.toString();
  draft.color = colorText_();
  draft.storage = storageText_();
  draft.region = regionValue_();
  draft.battery = battery_->text();
  draft.warranty = warranty_->text();
  draft.notes = notes_->toPlainText();
  draft.keptKeys = keptKeys_;
  return draft;
}

void EditUnitSheet::say(const QString &text) { showAppSnackBarOn(this, text); }

// Picks one photo and adds it to newPhotos_; nothing is uploaded before save(). A dismissed picker
// or a missing photo source ends it silently, while an exception is told to the user.
QCoro::Task<void> EditUnitSheet::addPhoto() {
  if (saving_ || removing_ || photoCount() >= kUnitPhotoLimit) co_return;
  QPointer<EditUnitSheet> self(this);
  std::optional<CapturedPhoto> picked;
  try {
    // The local shared pointer keeps the source alive while the picker is open.
    std::shared_ptr<PhotoSource> source = container_.read(photoSourceProvider);
    if (!source) co_return;
    picked = co_await source->pick();
  } catch (const std::exception &) {
    if (self) say(trEnBn(bn_, QStringLiteral("Couldn't add the photo."), QStringLiteral("ছবি যোগ করা যায়নি।")));
    co_return;
  }
  if (!self || !picked) co_return;
  // The limit is checked again because the sheet is not marked busy while picking, so another pick
  // may have filled the last place in the meantime.
  if (photoCount() < kUnitPhotoLimit) newPhotos_.append(std::move(*picked));
  buildPhotos();
}

// Validates, works out what changed and sends it in steps. A failure in the flags or the unit
// change stops the save and leaves the sheet open with the input intact; a failed photo upload
// does not stop it and only changes the closing message.
QCoro::Task<void> EditUnitSheet::save() {
  if (saving_ || removing_) co_return;
  QPointer<EditUnitSheet> self(this);
  if (!editUnitInRange(battery_->text(), 0, 100)) {
    say(trEnBn(bn_, QStringLiteral("Battery must be 0–100"), QStringLiteral("ব্যাটারি ০–১০০ হতে হবে")));
    co_return;
  }
  if (!editUnitInRange(warranty_->text(), 0, 3650)) {
    say(trEnBn(bn_, QStringLiteral("Warranty must be 0–3650 days"), QStringLiteral("ওয়ারেন্টি ০–৩৬৫০ দিন হতে হবে")));
    co_return;
  }
  // Taken once before anything is sent, so the check for changes and the final request work from
  // the same values.
  const EditUnitDraft typed = draft();
  const bool listed = listed_->isChecked();
  const QString modelStatus = status_->currentData().toString().isEmpty() ? QStringLiteral("active") : status_->currentData().toString();
  const bool listedChanged = listed != unit_.productListed;
  const bool statusChanged = modelStatus != prevModelStatus_;
  // keptKeys_ starts equal to originalKeys_ and only loses entries, so the lists differ exactly
  // when a stored photo was removed.
  const bool photosChanged = !newPhotos_.isEmpty() || keptKeys_ != originalKeys_;
  // A trial run without upload results, so that pressing save on an untouched form sends and
  // uploads nothing. Photos are therefore judged separately by photosChanged.
  const bool unitChanged = unitChangeSetHasFields(buildUnitChangeSet(unit_.unit, typed, originalKeys_, std::nullopt)) || photosChanged;
  if (!listedChanged && !statusChanged && !unitChanged) {
    say(trEnBn(bn_, QStringLiteral("No changes to save"), QStringLiteral("সংরক্ষণের মতো কোনো পরিবর্তন নেই")));
    co_return;
  }
  saving_ = true;
  refreshBusy();
  // Ends a failed save: unlocks the form, then shows the reason. It uses the sheet's members, so
  // after an await it may be called only once self has been checked.
  const auto stop = [&](const QString &text) {
    saving_ = false;
    refreshBusy();
    say(text);
  };
  // These flags belong to the product, not to this unit. They go first, and a failure here ends
  // the save before any photo is uploaded. If a later step fails they are already stored, and a
  // retry sends them again because unit_ still holds the old values.
  if (listedChanged || statusChanged) {
    ProductFields fields;
    if (statusChanged) fields.status = modelStatus;
    if (listedChanged) fields.listed = listed;
    bool stored = false;
    try {
      stored = container_.read(productActionsControllerProvider)->update(unit_.unit.productId, fields).isOk();
    } catch (const std::exception &) {
      stored = false;
    }
    if (!stored) {
      stop(trEnBn(bn_, QStringLiteral("Could not save the online-store settings."), QStringLiteral("ওয়েবসাইট সেটিং সংরক্ষণ করা যায়নি।")));
      co_return;
    }
  }
  bool photosFailed = false;
  if (unitChanged) {
    const QString offline =
        trEnBn(bn_, QStringLiteral("You need a connection to edit a device"), QStringLiteral("ডিভাইস সম্পাদনা করতে ইন্টারনেট সংযোগ প্রয়োজন"));
    // Asked before the upload, so that no photos are sent for a change that could not follow. A
    // save that touches only the model flags does not reach this check.
    if (!canAskProducts(container_)) {
      stop(offline);
      co_return;
    }
    QStringList uploadedKeys;
    if (!newPhotos_.isEmpty()) {
      // A local copy, because its size is read right after the await and before self is checked,
      // when newPhotos_ may already be gone.
      const QList<CapturedPhoto> picked = newPhotos_;
      try {
        uploadedKeys = co_await uploadUnitPhotos(container_, picked, unit_.unit.id);
        // The client leaves out the photos that failed: fewer keys than photos is a failed upload too.
        photosFailed = uploadedKeys.size() < picked.size();
      } catch (const std::exception &error) {
        photosFailed = true;
        // After an exception the unit is saved with its kept photos only, so the other edits are
        // not lost with the upload.
        uploadedKeys.clear();
        reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("inventory.unit_photos_upload"));
      }
      if (!self) co_return;
    }
    // Built again now that the keys are known. uploadedKeys is passed even when empty, which makes
    // removed photos count.
    const UpdateUnitInput change = buildUnitChangeSet(unit_.unit, typed, originalKeys_, uploadedKeys);
    // The change can be empty here when new photos were the only edit and none was uploaded. No
    // request is made then, and the message below reports the failed photos.
    if (unitChangeSetHasFields(change)) {
      const std::optional<ProductsResult<QString>> answer = co_await updateProductUnit(container_, unit_.unit.id, change);
      if (!self) co_return;
      // No answer at all is told as a missing connection, unlike an error answer, which gets its
      // own text.
      if (!answer) {
        stop(offline);
        co_return;
      }
      if (answer->isErr()) {
        stop(unitEditFailureText(answer->error(), false, bn_));
        co_return;
      }
    }
  }
  if (!self) co_return;
  saving_ = false;
  // The sheet goes away now: what follows uses copies only.
  const UnitsChangedCallback onChanged = onChanged_;
  // Fetched before closing, since the message has to appear on the window that remains. The
  // QPointer covers that window going away while onChanged runs.
  QPointer<QWidget> window(this->window());
  const QString message = photosFailed ? trEnBn(bn_, QStringLiteral("Saved — but the photos couldn't be uploaded. Try again."),
                                                QStringLiteral("সংরক্ষিত — কিন্তু ছবি আপলোড করা যায়নি। আবার চেষ্টা করুন।"))
                                       : trEnBn(bn_, QStringLiteral("Device updated"), QStringLiteral("ডিভাইস আপডেট হয়েছে"));
  close_();
  // The caller's refresh is awaited first, so the message appears after it has finished.
  if (onChanged) co_await onChanged();
  if (window) showAppSnackBarOn(window, message);
}

// Writes the device off after a manager PIN and a reason. The order is: signed-in user, PIN
// dialog, connection check, request; a dismissed dialog ends it without a message.
QCoro::Task<void> EditUnitSheet::remove() {
  if (saving_ || removing_) co_return;
  QPointer<EditUnitSheet> self(this);
  // The id is needed twice, in the PIN hash and in the request. Reading it once before the dialog
  // keeps both tied to the same user.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    say(trEnBn(bn_, QStringLiteral("Sign in to remove a device"), QStringLiteral("ডিভাইস সরাতে সাইন-ইন করুন")));
    co_return;
  }
  const QString title = trEnBn(bn_, QStringLiteral("Remove this device?"), QStringLiteral("এই ডিভাইসটি সরাবেন?"));
  const ManagerPinOptions options = unitRemovalPinOptions(false, QStringLiteral("edit-unit-remove-"), bn_);
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  if (!self || !pin) co_return;
  if (!canAskProducts(container_)) {
    say(trEnBn(bn_, QStringLiteral("You need a connection to edit a device"), QStringLiteral("ডিভাইস সম্পাদনা করতে ইন্টারনেট সংযোগ প্রয়োজন")));
    co_return;
  }
  // Set only after the dialog has closed, so dismissing it leaves nothing to unlock.
  removing_ = true;
  refreshBusy();
  // The request carries this hash made with the user's id, not the PIN as typed.
  const QString hash = pinAttestationHash(user->id, pin->pin);
  const ProductsResult<QString> answer = co_await removeUnitFromStock(container_, unit_.unit.id, hash, user->id, pin->reason);
  if (!self) co_return;
  // Unlocked before the answer is examined, so a refusal leaves a usable form; another attempt
  // asks for the PIN again.
  removing_ = false;
  refreshBusy();
  if (answer.isErr()) {
    say(unitEditFailureText(answer.error(), true, bn_));
    co_return;
  }
  const UnitsChangedCallback onChanged = onChanged_;
  QPointer<QWidget> window(this->window());
  const QString message = trEnBn(bn_, QStringLiteral("Device removed from stock"), QStringLiteral("ডিভাইস স্টক থেকে সরানো হয়েছে"));
  close_();
  if (onChanged) co_await onChanged();
  if (window) showAppSnackBarOn(window, message);
}

// Opens the sheet as a modal. The route's bool result is not used: the caller learns of a change
// through onChanged. The container is kept by address only and must outlive the sheet.
QCoro::Task<void> showEditUnitSheet(QWidget *context, ProviderContainer &container, UsedStockUnit unit, UnitsChangedCallback onChanged) {
  AppModalSheetOptions options;
  options.scrollableContent = true;
  ProviderContainer *owner = &container;
  // A named builder: g++ 12 mishandles a lambda made inside a co_await expression.
  ModalContentBuilder<bool> build = [owner, unit = std::move(unit), onChanged = std::move(onChanged)](ModalRoute<bool> &route) -> QWidget * {
    // The sheet gets its own copies of the unit and the callback, and closes itself through the
    // route, which must therefore still exist when close_ is called.
    return new EditUnitSheet(*owner, unit, onChanged, [&route] { route.dismiss(); }, route.context());
  };
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
