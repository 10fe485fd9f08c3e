/*
 * Builds the two form inputs for a product's pack and its price, each with a line under it that
 * reads the typed value back. The free functions work out labels, echoes and reference lines from
 * the props and the typed text alone, and the widgets' refresh() puts the results on screen after
 * a text change, a locale change or setProps(). The pack text is not parsed here: the echo follows
 * the pack entry in the props, so the owner has to answer onChanged with setProps() carrying the
 * new entry, or the echo keeps describing the old pack.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields_p.h"

#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

namespace tavro {

namespace pack_price_fields_detail {

QString ppfText(const char *text) { return QString::fromUtf8(text); }

// Minor units as taka with two decimals in the shown language: "Tk 75.00", "৳৭৫.০০".
QString ppfMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// Decides both the strip wording of the pack echo and whether the quick chips are offered.
bool ppfStripForm(const std::optional<QString> &dosageForm) {
  return looseSemanticsForForm(dosageForm) == LooseSemantics::strip;
}

QString ppfNum(qint64 value, bool bengali) { return localizedInt(value, bengali); }

// The label, the field and its echo, stacked: what both inputs share.
struct EchoFieldParts {
  QLabel *label = nullptr;
  QLineEdit *edit = nullptr;
  LineCappedLabel *echo = nullptr;
};

// A field passed in is reused with its text and moved under `owner`, which then destroys it with
// its other children; a null one is replaced by a new field. The returned pointers own nothing.
EchoFieldParts buildEchoField(QWidget *owner, QVBoxLayout *layout, QLineEdit *edit) {
  EchoFieldParts parts;
  parts.label = productFormFieldLabel(owner);
  parts.edit = edit ? edit : new QLineEdit(owner);
  parts.edit->setParent(owner);
  parts.edit->setFont(TextStyle{14, 400, QColor(), 1.4, appFontFamilies()}.font());
  parts.echo = new LineCappedLabel(3, ColorToken::fgMuted, owner);
  parts.echo->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
  layout->addWidget(parts.label);
  layout->addSpacing(2);
  layout->addWidget(parts.edit);
  layout->addWidget(parts.echo);
  return parts;
}

// No text clears and hides the line, so it takes up no room in the layout.
void showEcho(LineCappedLabel *echo, const std::optional<QString> &text, bool warning) {
  echo->setText(text.value_or(QString()));
  echo->setColor(warning ? ColorToken::warningStrong : ColorToken::fgMuted);
  echo->setVisible(text.has_value());
}

// The quick chips in rows that wrap at the available width.
class PackChipWrap final : public QWidget {
 public:
  explicit PackChipWrap(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  void addChip(QWidget *chip) {
    chip->setParent(this);
    chips_.append(chip);
  }
  // Needed after the chip texts change: their size hints differ then, but no resize event arrives
  // to place them again. updateGeometry() makes the parent layout ask for the new height.
  void relayout() {
    arrange(width(), true);
    updateGeometry();
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(width, false); }
  // The preferred width holds all chips in one row. Widths 80, 90 and 100 add up to 288 with a gap
  // after each, and dropping the last gap gives 282. With no chips the clamp keeps the width at 0
  // instead of -6.
  QSize sizeHint() const override {
    int width = 0;
    for (QWidget *chip : chips_) width += chip->sizeHint().width() + kGap;
    return {std::max(0, width - kGap), arrange(std::max(0, width - kGap), false)};
  }
  // The narrowest useful width is that of the widest chip; the height is what the rows need at
  // that width.
  QSize minimumSizeHint() const override {
    int widest = 0;
    for (QWidget *chip : chips_) widest = std::max(widest, chip->sizeHint().width());
    return {widest, arrange(widest, false)};
  }

 protected:
  void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

 private:
  static constexpr int kGap = 6;

  // Places the chips row by row (when `apply`) and gives the height they take at `width`.
  int arrange(int width, bool apply) const {
    // With three chips of 90 by 30 at width 200, the first two sit at x = 0 and 96. The third
    // would end at 282, so it moves to y = 36 and the result is 36 + 30 = 66.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget *chip : chips_) {
      const QSize size = chip->sizeHint();
      // The x > 0 test keeps a chip that is wider than the row at the row's start; without it a
      // first chip like that would be pushed down by one gap.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      if (apply) chip->setGeometry(x, y, size.width(), size.height());
      x += size.width() + kGap;
      rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
  }

  // In display order. The chips are owned as child widgets, not by this list.
  QList<QWidget *> chips_;
};

}  // namespace pack_price_fields_detail

// --- Pack field ----------------------------------------------------------------------------------------------

const QStringList &packQuickChips() {
  // PackField::chips_ runs parallel to this list by index. Entries must stay lower case, because
  // refresh() compares them with the lower-cased field text.
  static const QStringList chips = {QStringLiteral("1x10"), QStringLiteral("3x10"), QStringLiteral("5x10"),
                                    QStringLiteral("10x10")};
  return chips;
}

// The cases are tried in order: an invalid entry gives the only warning, typed text is explained
// as a pack, a blank field of a strip form gets a hint, and a blank field of another form gets no
// echo.
std::optional<PackFieldEcho> packFieldEcho(const QString &text, const PackEntry &entry,
                                           const std::optional<QString> &dosageForm, bool bengali) {
  using namespace pack_price_fields_detail;
  if (entry.invalid()) {
    return PackFieldEcho{bengali ? ppfText("চালানে যেভাবে ছাপা আছে সেভাবেই লিখুন — 3x10, 30s, বা 1 bottle")
                                 : ppfText("Type it the way the invoice prints it — 3x10, 30s, or 1 bottle"),
                         true};
  }
  const PackSpec &spec = entry.spec();
  const bool strips = ppfStripForm(dosageForm);
  if (!trimText(text).isEmpty()) {
    // The word is chosen for the whole pack's piece count, entry.factor(), and the strip, box and
    // flat readings below all end in it.
    const QString word = packUnitCountWord(packPieceUomToken(dosageForm, entry.factor(), spec.containerWord), bengali);
    const PackEchoShape shape = packEchoShape(spec, strips);
    QString echo;
    // With 3 strips per box, 10 pieces per strip and a total of 30, the English text is "1 box = 3
    // strips × 10 = 30" and then the piece word.
    if (const auto *box = std::get_if<PackEchoStripInBox>(&shape)) {
      echo = bengali ? ppfText("১ বক্স = ") + ppfNum(box->stripsPerBox, true) + ppfText(" পাতা × ") + ppfNum(box->piecesPerStrip, true) +
                           ppfText(" = ") + ppfNum(box->total, true) + QLatin1Char(' ') + word
                     : ppfText("1 box = ") + ppfNum(box->stripsPerBox, false) + ppfText(" strips × ") +
                           ppfNum(box->piecesPerStrip, false) + ppfText(" = ") + ppfNum(box->total, false) + QLatin1Char(' ') + word;
    } else if (const auto *strip = std::get_if<PackEchoStripOnly>(&shape)) {
      echo = (bengali ? ppfText("১ পাতা = ") : ppfText("1 strip = ")) + ppfNum(strip->piecesPerStrip, bengali) + QLatin1Char(' ') + word;
    } else if (const auto *flat = std::get_if<PackEchoFlat>(&shape)) {
      const QString n = ppfNum(flat->count, bengali);
      // A strip form entered as a bare count, say 30, is accepted, but the echo also tells the
      // user how to enter strips.
      if (flat->stripForm) {
        echo = bengali ? ppfText("এক প্যাকে ") + n + QLatin1Char(' ') + word + ppfText(" · কোনো পাতা নেই — পাতায় এলে 3x10 লিখুন")
                       : n + QLatin1Char(' ') + word + ppfText(" in one pack · no strip unit — type 3x10 if yours comes in strips");
      } else {
        echo = bengali ? ppfText("এক প্যাকে ") + n + QLatin1Char(' ') + word : n + QLatin1Char(' ') + word + ppfText(" in one pack");
      }
    } else {
      // The remaining shape has no count to show. A missing or blank container word falls back to
      // "unit", giving "Sold as one unit".
      const QString container = spec.containerWord ? trimText(*spec.containerWord) : QString();
      const QString c = container.isEmpty() ? (bengali ? ppfText("একক") : ppfText("unit")) : uomWordLocalized(container, bengali);
      echo = bengali ? ppfText("একটি ") + c + ppfText(" হিসেবে বিক্রি হয়") : ppfText("Sold as one ") + c;
    }
    return PackFieldEcho{echo, false};
  }
  // Blank is allowed, so this is a hint and not a warning. The word is asked for a count of 1
  // because the product would sell as a single piece.
  if (strips) {
    const QString word = uomWordLocalized(packPieceUomToken(dosageForm, 1, spec.containerWord), bengali);
    return PackFieldEcho{
        bengali ? ppfText("এখনো প্যাক দেওয়া হয়নি — এটি একটি ") + word + ppfText(" হিসেবে বিক্রি হবে, আর আপনার ওয়েবসাইটে খুচরা ") + word +
                      ppfText(" দেখাবে। নিচের প্যাক থেকে বেছে নিন, অথবা ইনভয়েসে যেভাবে ছাপা সেভাবে লিখুন।")
                : ppfText("No pack yet — this will sell as ONE ") + word + ppfText(", and your website will offer single ") + word +
                      ppfText("s. Tap a pack below, or type it as the invoice prints it."),
        false};
  }
  return std::nullopt;
}

QString packQuickChipLabel(const QString &chip, const std::optional<QString> &dosageForm, bool bengali) {
  using namespace pack_price_fields_detail;
  // "3x10" gives a = 3, b = 10 and "3 strips = 30" plus the piece word; "1x10" takes the singular
  // "1 strip = 10". A side that is missing or not a number counts as 1, so "10" alone would read
  // as 10 strips of 1.
  const qsizetype x = chip.indexOf(QLatin1Char('x'));
  bool okA = false;
  bool okB = false;
  qint64 a = chip.left(x < 0 ? chip.size() : x).toLongLong(&okA);
  qint64 b = x < 0 ? 0 : chip.mid(x + 1).toLongLong(&okB);
  if (!okA) a = 1;
  if (!okB) b = 1;
  const qint64 total = a * b;
  const QString word = packUnitCountWord(packPieceUomToken(dosageForm, total), bengali);
  if (bengali) return ppfNum(a, true) + ppfText(" পাতা = ") + ppfNum(total, true) + QLatin1Char(' ') + word;
  return ppfNum(a, false) + (a == 1 ? ppfText(" strip = ") : ppfText(" strips = ")) + ppfNum(total, false) + QLatin1Char(' ') + word;
}

PackField::PackField(PackFieldProps props, QLineEdit *edit, QWidget *parent) : QWidget(parent), props_(std::move(props)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  const pack_price_fields_detail::EchoFieldParts parts = pack_price_fields_detail::buildEchoField(this, layout, edit);
  label_ = parts.label;
  edit_ = parts.edit;
  echo_ = parts.echo;
  edit_->setMaxLength(64);
  // textEdited fires for the user's typing but not for setText(), so an owner that fills the field
  // from code does not get its own change reported back.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) {
    // The handler is copied before the call: the owner may call setProps() from inside it, which
    // replaces props_ and would destroy the function while it runs.
    if (const auto handler = props_.onChanged) handler(text);
  });
  // textChanged also covers setText(), so the echo and the chip selection follow changes made by
  // code too.
  connect(edit_, &QLineEdit::textChanged, this, [this] { refresh(); });

  quick_ = new QWidget(this);
  auto *quickLayout = new QVBoxLayout(quick_);
  quickLayout->setContentsMargins(0, 4, 0, 0);
  quickLayout->setSpacing(6);
  quickLead_ = new QLabel(quick_);
  quickLead_->setTextFormat(Qt::PlainText);
  quickLead_->setWordWrap(true);
  quickLead_->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
  quickLayout->addWidget(quickLead_);
  // refresh() casts chipRow_ back to PackChipWrap, so it must not be given another kind of widget.
  chipRow_ = new pack_price_fields_detail::PackChipWrap(quick_);
  for (const QString &chip : packQuickChips()) {
    auto *button = new FilterChip(QString(), false, [this, chip] {
      // setText() emits no textEdited, so the owner is told by hand on the next line. Tapping the
      // chip that is already selected reports it again.
      edit_->setText(chip);
      if (const auto handler = props_.onChanged) handler(chip);
    }, quick_);
    button->setFont(TextStyle{12, 500, QColor(), 1.3, appFontFamilies()}.font());
    chips_.append(button);
    static_cast<pack_price_fields_detail::PackChipWrap *>(chipRow_)->addChip(button);
  }
  quickLayout->addWidget(chipRow_);
  layout->addWidget(quick_);
  bindTextColor(quickLead_, ColorToken::fgMuted);
  watchLocale(this, [this] { refresh(); });
  // refresh() writes to the label, the echo and the chips, so it first runs here, when all of them
  // exist.
  refresh();
}

// Leaves the typed text alone; just the labels, the echo and the chips are worked out again.
void PackField::setProps(PackFieldProps props) {
  props_ = std::move(props);
  refresh();
}

// isVisibleTo() asks whether the echo would show if this field did, so the answer also holds while
// the form itself is not on screen.
QString PackField::echoText() const { return echo_->isVisibleTo(this) ? echo_->text() : QString(); }

std::optional<QString> PackField::selectedQuickChip() const {
  // refresh() leaves the selection marks as they were when it hides the chips, so a hidden row
  // must be ruled out before they are read.
  if (!quick_->isVisibleTo(this)) return std::nullopt;
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    if (chips_[i]->isSelectedChip()) return packQuickChips()[i];
  }
  return std::nullopt;
}

void PackField::refresh() {
  const bool bengali = isBengaliContext(this);
  const QString &prefix = props_.keyPrefix;
  label_->setText(bengali ? QStringLiteral("প্যাক — চালানে যেভাবে ছাপা আছে") : QStringLiteral("Pack — as the invoice prints it"));
  edit_->setObjectName(prefix + QStringLiteral("-pack"));
  edit_->setAccessibleName(label_->text());
  edit_->setPlaceholderText(bengali ? QStringLiteral("যেমন 3x10, 30s, 1 bottle") : QStringLiteral("e.g. 3x10, 30s, 1 bottle"));
  echo_->setObjectName(prefix + QStringLiteral("-pack-echo"));
  const std::optional<PackFieldEcho> echo = packFieldEcho(edit_->text(), props_.packEntry, props_.dosageForm, bengali);
  warning_ = echo && echo->warning;
  pack_price_fields_detail::showEcho(echo_, echo ? std::optional<QString>(echo->text) : std::nullopt, warning_);

  // Both are needed: the owner asks for quick packs and the dosage form is one sold in strips. The
  // chips are all strip packs and would mean nothing for a bottle.
  const bool chipsShown = props_.quickPacks && pack_price_fields_detail::ppfStripForm(props_.dosageForm);
  quick_->setVisible(chipsShown);
  if (!chipsShown) return;
  quickLead_->setText(bengali ? QStringLiteral("অথবা আপনি যে প্যাক বিক্রি করেন সেটি চাপুন:") : QStringLiteral("Or tap the pack you sell:"));
  // Case and outer spaces are ignored, so " 3X10 " selects the 3x10 chip, while "3 x 10" with
  // inner spaces selects none.
  const QString current = trimText(edit_->text()).toLower();
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    const QString &chip = packQuickChips()[i];
    chips_[i]->setObjectName(prefix + QStringLiteral("-pack-quick-") + chip);
    chips_[i]->setText(packQuickChipLabel(chip, props_.dosageForm, bengali));
    chips_[i]->setSelectedChip(current == chip);
  }
  // The new labels can be wider or narrower than the old ones, so the rows are placed again after
  // the loop.
  static_cast<pack_price_fields_detail::PackChipWrap *>(chipRow_)->relayout();
}

// --- One price field -----------------------------------------------------------------------------------------

namespace pack_price_fields_detail {

// What one price applies to: how many pieces the pack holds, whether packPieceUom() recognised the
// unit, and the unit's word in the shown language.
struct PieceWord {
  qint64 pieces = 1;
  bool recognised = false;
  QString word;
};

PieceWord pieceWordOf(const OnePriceFieldProps &props, bool bengali) {
  // An explicit piece count in the props wins over the factor of the pack entry;
  // onePriceFieldEcho() uses the same rule, so the label and the total agree.
  const qint64 pieces = props.pieces.value_or(props.packEntry.factor());
  const PackPieceUom uom = packPieceUom(props.dosageForm, pieces, props.packEntry.spec().containerWord);
  return {pieces, uom.recognised, uomWordLocalized(uom.uom, bengali)};
}

}  // namespace pack_price_fields_detail

QString onePriceFieldLabel(const OnePriceFieldProps &props, bool bengali) {
  using namespace pack_price_fields_detail;
  const PieceWord piece = pieceWordOf(props, bengali);
  const QString symbol = sessionCurrencySymbol(bengali);
  const bool mrp = props.framing == PackPriceFraming::mrp;
  // The label names the piece when the pack holds several or the unit is recognised. A single
  // piece of an unrecognised unit gets the plain "Price" or "MRP" label, since there is no
  // dependable word to put after "per".
  if (piece.pieces > 1 || piece.recognised) {
    if (mrp) {
      return bengali ? ppfText("প্রতি ") + piece.word + ppfText(" MRP (") + symbol + QLatin1Char(')')
                     : ppfText("MRP per ") + piece.word + ppfText(" (") + symbol + QLatin1Char(')');
    }
    return bengali ? ppfText("প্রতি ") + piece.word + ppfText(" দাম (") + symbol + QLatin1Char(')')
                   : ppfText("Price per ") + piece.word + ppfText(" (") + symbol + QLatin1Char(')');
  }
  if (mrp) {
    return (bengali ? ppfText("MRP — আপনি যে দামে বিক্রি করেন (") : ppfText("MRP — the price you charge (")) + symbol + QLatin1Char(')');
  }
  return (bengali ? ppfText("দাম (") : ppfText("Price (")) + symbol + QLatin1Char(')');
}

// Multiplies the price of one piece up to the pack: 7.50 typed with 10 pieces is 750 × 10 = 7500
// minor units, shown as "= Tk 75.00 per pack of 10".
std::optional<QString> onePriceFieldEcho(const OnePriceFieldProps &props, const QString &typed, bool bengali) {
  using namespace pack_price_fields_detail;
  const qint64 pieces = props.pieces.value_or(props.packEntry.factor());
  const std::optional<qint64> price = parseTakaToPaisa(typed);
  // For a single piece the total would just repeat the price, and text that does not parse as an
  // amount has no total.
  if (pieces < 2 || !price) return std::nullopt;
  qint64 total = 0;
  // An amount too large for 64 bits drops the echo instead of showing a wrapped number.
  if (__builtin_mul_overflow(pieces, *price, &total)) return std::nullopt;
  const QString count = QString::number(pieces);  // ASCII digits in both languages
  if (bengali) return ppfText("= ") + count + ppfText(" পিসের প্যাকে ") + ppfMoney(total, true);
  return ppfText("= ") + ppfMoney(total, false) + ppfText(" per pack of ") + count;
}

std::optional<QString> onePriceFieldReference(const OnePriceFieldProps &props, const QString &typed, bool bengali) {
  using namespace pack_price_fields_detail;
  const qint64 reference = props.referenceMinor.value_or(0);
  // A missing reference counts as 0, and anything below 1 gives no line, which also hides the
  // button that carries it.
  if (reference < 1) return std::nullopt;
  const QString word = pieceWordOf(props, bengali).word;
  QString text;
  if (props.referenceKind == PackReferenceKind::packPrint) {
    text = bengali ? ppfText("প্যাকে ছাপানো MRP: প্রতি ") + word + QLatin1Char(' ') + ppfMoney(reference, true)
                   : ppfText("Printed MRP: ") + ppfMoney(reference, false) + ppfText(" per ") + word;
  } else {
    text = bengali ? ppfText("ক্যাটালগ দাম: প্রতি ") + word + QLatin1Char(' ') + ppfMoney(reference, true)
                   : ppfText("Catalog price: ") + ppfMoney(reference, false) + ppfText(" per ") + word;
  }
  // With a reference of 800, typing 7.50 gives -50 and adds "Tk 0.50 below", and typing 9.00 gives
  // 100 and adds "you are Tk 1.00 above". An equal price or unreadable text adds nothing.
  if (const std::optional<qint64> price = parseTakaToPaisa(typed)) {
    const qint64 difference = *price - reference;
    if (difference < 0) {
      // Negated so that the amount prints without a minus sign; the word after it carries the
      // direction.
      text += ppfText(" · ") + ppfMoney(-difference, bengali) + (bengali ? ppfText(" কম") : ppfText(" below"));
    } else if (difference > 0) {
      text += bengali ? ppfText(" · আপনি ") + ppfMoney(difference, true) + ppfText(" বেশি নিচ্ছেন")
                      : ppfText(" · you are ") + ppfMoney(difference, false) + ppfText(" above");
    }
  }
  return text;
}

OnePriceField::OnePriceField(OnePriceFieldProps props, QLineEdit *edit, QWidget *parent)
    : QWidget(parent), props_(std::move(props)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  const pack_price_fields_detail::EchoFieldParts parts = pack_price_fields_detail::buildEchoField(this, layout, edit);
  label_ = parts.label;
  edit_ = parts.edit;
  echo_ = parts.echo;
  // The filter is what limits the typed text; the input hint after it concerns the keyboard an
  // input method offers.
  installTextInputFilter(edit_, priceInputRule());
  edit_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The handler gets no text here, unlike the pack field's, so the owner has to read the price
  // from the line edit.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (const auto handler = props_.onChanged) handler();
  });
  connect(edit_, &QLineEdit::textChanged, this, [this] { refresh(); });

  reference_ = new QPushButton(this);
  reference_->setProperty("variant", QStringLiteral("text"));
  reference_->setFlat(true);
  reference_->setMinimumSize(44, 44);
  reference_->setCursor(Qt::PointingHandCursor);
  reference_->setFont(TextStyle{12, 600, QColor(), 1.3, appFontFamilies()}.font());
  reference_->setStyleSheet(QStringLiteral("text-align: left; padding: 0px;"));
  connect(reference_, &QPushButton::clicked, this, [this] {
    const qint64 reference = props_.referenceMinor.value_or(0);
    // A click does not fill the field: the amount goes to the owner in minor units, and the owner
    // decides what to write. The handler is copied for the same reason as in the pack field.
    if (const auto handler = props_.onUseReference; reference >= 1 && handler) handler(reference);
  });
  layout->addWidget(reference_, 0, Qt::AlignLeft);

  note_ = new QLabel(this);
  // Plain text keeps a note that contains "<" or "&" from being read as markup.
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->setFont(TextStyle{11, 400, QColor(), 1.4, appFontFamilies()}.font());
  layout->addWidget(note_);
  bindTextColor(note_, ColorToken::fgMuted);
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void OnePriceField::setProps(OnePriceFieldProps props) {
  props_ = std::move(props);
  refresh();
}

QString OnePriceField::labelText() const { return label_->text(); }

QString OnePriceField::echoText() const { return echo_->isVisibleTo(this) ? echo_->text() : QString(); }

void OnePriceField::refresh() {
  const bool bengali = isBengaliContext(this);
  const QString &prefix = props_.keyPrefix;
  label_->setText(onePriceFieldLabel(props_, bengali));
  edit_->setObjectName(prefix + QStringLiteral("-price"));
  // Reads the label, so it must come after the label's text is set for the current language and
  // props.
  edit_->setAccessibleName(label_->text());
  echo_->setObjectName(prefix + QStringLiteral("-price-echo"));
  // The price echo is just a computed total, so it is shown in the muted colour and not as a
  // warning.
  pack_price_fields_detail::showEcho(echo_, onePriceFieldEcho(props_, edit_->text(), bengali), false);

  // Worked out from the typed text as well, so the button's difference changes with each edit.
  const std::optional<QString> reference = onePriceFieldReference(props_, edit_->text(), bengali);
  reference_->setObjectName(prefix + QStringLiteral("-price-reference"));
  reference_->setText(reference.value_or(QString()));
  reference_->setAccessibleName(bengali ? QStringLiteral("ছাপা দামটি বসান") : QStringLiteral("Use the printed price"));
  reference_->setVisible(reference.has_value());

  note_->setObjectName(prefix + QStringLiteral("-price-note"));
  note_->setText(props_.note.value_or(QString()));
  // Visibility follows whether a note is set, so clearing it in the props also frees its space.
  note_->setVisible(props_.note.has_value());
}

}  // namespace tavro
