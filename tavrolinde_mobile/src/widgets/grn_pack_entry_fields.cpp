/*
 * Turns three typed texts into a piece count and a cost per piece. An edit in a field runs
 * recompute, which redraws through refresh and then passes a complete result to the host's
 * callback. The texts are the shared state: computation reads them afresh at each call, so no
 * parsed value has to be kept in step with them. Construction and a language switch run refresh
 * alone, so neither reports to the host.
 */
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <variant>

namespace tavro {

namespace {

// Limits each factor before it limits their product. With both factors at most 1,000,000 the
// product is at most 10^12, which fits a qint64, so the multiplication in the check below cannot
// overflow.
constexpr qint64 kMaxPackPieces = 1'000'000;

}  // namespace

// For example, a pack cost of 54,000 minor units, 10 packs and 120 units per pack give 1,200
// pieces at 450 each. A cost of 100 with 30 units per pack gives 3 per piece, and the remaining 10
// is dropped.
std::optional<GrnPackComputation> computeGrnPackEntry(qint64 packCostMinor, qint64 packs, qint64 unitsPerPack) {
  if (packCostMinor <= 0 || packs <= 0 || unitsPerPack <= 0) return std::nullopt;
  // Packs have at most five digits and a pack at most 10,000 pieces; the check keeps other callers honest.
  if (packs > kMaxPackPieces || unitsPerPack > kMaxPackPieces || packs * unitsPerPack > kMaxPackPieces) {
    return std::nullopt;
  }
  // The argument order differs from this function's own: units per pack come first and the cost
  // last. All three are qint64, so swapped arguments would still compile.
  const FloorPackConversion conversion = floorPackConversion(unitsPerPack, packs, packCostMinor);
  return GrnPackComputation{conversion.pieces, conversion.unitCostMinor};
}

// An empty field and an unreadable one get the same hint; the flag tells them apart, so a field
// not yet filled in does not look like a mistake.
GrnPackEcho grnPackEchoLine(const QString &unitsText, const std::optional<QString> &dosageForm, bool bengali) {
  const QString trimmed = trimText(unitsText);
  const std::optional<PackSpec> spec = trimmed.isEmpty() ? std::nullopt : parsePackSpec(trimmed);
  if (!spec) {
    return {trEnBn(bengali, QStringLiteral("Type it the way the challan prints it — 8X15's, 3x10, 30's, 100ML."),
                   QStringLiteral("চালানে যেভাবে ছাপা আছে সেভাবেই লিখুন — 8X15's, 3x10, 30's, 100ML।")),
            !trimmed.isEmpty()};
  }
  const QString word = packUnitCountWord(packPieceUomToken(dosageForm, spec->packSize, spec->containerWord), bengali);
  // Whether loose pieces of this dosage form count as strips is an input to the shape, so the same
  // notation can be echoed differently for different forms.
  const bool stripForm = looseSemanticsForForm(dosageForm) == LooseSemantics::strip;
  const PackEchoShape shape = packEchoShape(*spec, stripForm);
  const auto n = [bengali](qint64 value) { return localizedInt(value, bengali); };
  // With 8 strips of 15 and a total of 120, the English line reads "8 strips × 15 = 120", then the
  // unit word and "per box". Any other shape falls through to the plain count per pack at the end.
  if (const auto *box = std::get_if<PackEchoStripInBox>(&shape)) {
    if (bengali) {
      return {QStringLiteral("%1 পাতা × %2 = প্রতি বাক্সে %3 %4")
                  .arg(n(box->stripsPerBox), n(box->piecesPerStrip), n(box->total), word),
              false};
    }
    return {QStringLiteral("%1 strips × %2 = %3 %4 per box").arg(n(box->stripsPerBox), n(box->piecesPerStrip),
                                                                 n(box->total), word),
            false};
  }
  if (bengali) return {QStringLiteral("প্রতি প্যাকে %1 %2").arg(n(spec->packSize), word), false};
  return {QStringLiteral("%1 %2 per pack").arg(n(spec->packSize), word), false};
}

GrnPackEntryFields::GrnPackEntryFields(std::optional<qint64> knownUnitsPerPack, std::optional<QString> dosageForm,
                                       OnResult onResult, QWidget *parent)
    : QWidget(parent), dosageForm_(std::move(dosageForm)), onResult_(std::move(onResult)) {
  setObjectName(QStringLiteral("grn-pack-fields"));
  packs_ = new QLineEdit(this);
  packs_->setObjectName(QStringLiteral("grn-pack-packs"));
  packs_->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(packs_, digitsInputRule(5));
  cost_ = new QLineEdit(this);
  cost_->setObjectName(QStringLiteral("grn-pack-cost"));
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(cost_, priceInputRule());
  setEntryPrefix(cost_, sessionCurrencySymbol() + QLatin1Char(' '));
  unitsPerPack_ = new QLineEdit(this);
  unitsPerPack_->setObjectName(QStringLiteral("grn-pack-units-per-pack"));
  unitsPerPack_->setMaxLength(64);
  unitsPerPack_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // A missing, zero or negative value leaves the field empty, so its placeholder shows instead of
  // a number that could not be used.
  if (knownUnitsPerPack && *knownUnitsPerPack >= 1) unitsPerPack_->setText(QString::number(*knownUnitsPerPack));

  echo_ = new LineCappedLabel(3, ColorToken::fgMuted, this);
  echo_->setObjectName(QStringLiteral("grn-pack-units-echo"));
  echo_->setFont(kitFont(kitTextTheme().bodySmall));
  math_ = entryText({}, kitTextTheme().titleSmall, ColorToken::fg, QStringLiteral("grn-pack-math"), this);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto *pair = new QHBoxLayout;
  pair->setSpacing(12);
  // Each caption and hint is put in the language now in force, and again whenever it is switched.
  QList<std::function<void(bool)>> words;
  // The caption is created empty and then found as a QLabel inside the box, so this relies on the
  // caption being the label findChild returns first. The text is set later by the stored function.
  // `words` is captured by reference, which holds because this helper is used only inside the
  // constructor.
  const auto captioned = [this, &words](QLineEdit *field, const char *en, const char *bnText) {
    QWidget *box = entryCaptioned(QString(), field, this);
    auto *caption = box->findChild<QLabel *>();
    // Captures pointers and texts by value, since this function outlives the constructor's locals
    // in the copy that the locale watcher holds.
    words.append([caption, field, en = QString::fromUtf8(en), bnText = QString::fromUtf8(bnText)](bool bn) {
      caption->setText(trEnBn(bn, en, bnText));
      field->setAccessibleName(caption->text());
    });
    return box;
  };
  words.append([this](bool bn) {
    cost_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. 540"), QStringLiteral("যেমন ৫৪০")));
    unitsPerPack_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. 8X15's"), QStringLiteral("যেমন 8X15's")));
  });
  pair->addWidget(captioned(packs_, "Packs received", "প্যাক সংখ্যা"), 1, Qt::AlignTop);
  pair->addWidget(captioned(cost_, "Cost per pack", "প্রতি প্যাকের দাম"), 1, Qt::AlignTop);
  layout->addLayout(pair);
  layout->addWidget(captioned(unitsPerPack_, "Units per pack — as the challan prints it", "প্রতি প্যাকে ইউনিট — চালানে যেভাবে ছাপা"));
  layout->addWidget(echo_);
  layout->addWidget(math_);

  // Connected after the units field was seeded, so the seed does not trigger recompute and the
  // host is not called from within the constructor.
  for (QLineEdit *field : {packs_, cost_, unitsPerPack_}) {
    connect(field, &QLineEdit::textChanged, this, [this] { recompute(); });
  }
  for (const auto &put : std::as_const(words)) put(bengali());
  // A language switched while the fields show: captions, hints, the echo and the result turn to it, with
  // what was typed kept.
  watchLocale(this, [this, words] {
    for (const auto &put : words) put(bengali());
    refresh();
  });
  // Draws the first echo, including that of a seeded pack size, without reporting a result.
  refresh();
}

// Asked anew on each call instead of being stored, so a redraw after a language switch sees the
// new language.
bool GrnPackEntryFields::bengali() const { return isBengaliContext(this); }

// None for an empty text, for one that is not a whole number or does not fit a qint64, and for 0.
std::optional<qint64> GrnPackEntryFields::packsValue() const {
  bool whole = false;
  const qint64 value = trimText(packs_->text()).toLongLong(&whole);
  if (!whole || value < 1) return std::nullopt;
  return value;
}

// Uses the same parser as the echo line, so the size that is calculated with is the size the user
// sees echoed.
std::optional<qint64> GrnPackEntryFields::unitsPerPackValue() const {
  const std::optional<PackSpec> spec = parsePackSpec(trimText(unitsPerPack_->text()));
  if (!spec || spec->packSize < 1) return std::nullopt;
  return spec->packSize;
}

// A validation error, a missing amount and a non-positive amount all become none; the reason is
// not passed on. The result is in paisa, so 540 taka count as 54,000.
std::optional<qint64> GrnPackEntryFields::packCostPaisa() const {
  MoneyTakaOptions options;
  options.requirePositive = true;
  const PaisaValidationResult read = validateMoneyTaka(cost_->text(), options);
  if (read.error || !read.paisa || *read.paisa <= 0) return std::nullopt;
  return read.paisa;
}

// None covers both a field that is not usable yet and a set of values that computeGrnPackEntry
// rejects for its size.
std::optional<GrnPackComputation> GrnPackEntryFields::computation() const {
  const std::optional<qint64> packs = packsValue();
  const std::optional<qint64> units = unitsPerPackValue();
  const std::optional<qint64> cost = packCostPaisa();
  if (!packs || !units || !cost) return std::nullopt;
  return computeGrnPackEntry(*cost, *packs, *units);
}

// The echo depends on the units text alone, so it shows while the other two fields are still
// empty. The result line needs all three and is hidden and cleared without them.
void GrnPackEntryFields::refresh() {
  const bool bn = bengali();
  const GrnPackEcho echo = grnPackEchoLine(unitsPerPack_->text(), dosageForm_, bn);
  echo_->setText(echo.text);
  echo_->setColor(echo.flagged ? ColorToken::warning : ColorToken::fgMuted);
  const std::optional<GrnPackComputation> result = computation();
  math_->setVisible(result.has_value());
  if (result) {
    MoneyFormatOptions money;
    money.showDecimal = true;
    const QString cost = Money(result->costPerPieceMinor).format(money);
    math_->setText(trEnBn(bn, QStringLiteral("%1 pcs @ %2"), QStringLiteral("%1 পিস @ %2"))
                       .arg(localizedInt(result->pieces, bn), cost));
  } else {
    math_->clear();
  }
  update();
}

// The display is updated before the host hears of the result. The host is called on each edit that
// leaves a complete result, even one equal to the last, and is not called when an edit leaves
// none.
void GrnPackEntryFields::recompute() {
  refresh();
  if (const std::optional<GrnPackComputation> result = computation()) {
    if (onResult_) onResult_(*result);
  }
}

}  // namespace tavro
