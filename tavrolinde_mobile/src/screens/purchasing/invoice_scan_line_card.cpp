/*
 * Shows one invoice line of the review as an editable card and reports what the user does through
 * callbacks. The constructor builds the widgets once and finishes with `update`, which writes a
 * row's state into them and can be run again for each new state. Edits go out as raw text or
 * chosen values; the card keeps no copy of the row, only the flags and whether the free quantity
 * was typed. The content sits in `body_`, which the card places by hand, so the card also answers
 * for its own height and remembers recent answers until a layout, font or style change makes them
 * stale.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_pack_step.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// Notes start empty and hidden; `setLineCardText` later shows or hides them according to their
// text.
QLabel *lineCardNote(const QString &key, ColorToken tone, QWidget *parent) {
  QLabel *label = entryText({}, kitTextTheme().bodySmall, tone, key, parent);
  label->hide();
  return label;
}

QLineEdit *lineCardField(const QString &key, int maxLength, const QString &pattern, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setMaxLength(maxLength);
  // The field owns the validator. It restricts what can be typed or pasted, while a text set from
  // code is not refused by it. An empty pattern leaves the characters free, as for the batch
  // number.
  if (!pattern.isEmpty()) field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
  return field;
}

// An empty text hides the label, so it takes no room in the column. An unchanged text is not set
// again, which spares a new layout on each `update`.
void setLineCardText(QLabel *label, const QString &text) {
  label->setVisible(!text.isEmpty());
  if (label->text() != text) label->setText(text);
}

}  // namespace

InvoiceScanLineCard::InvoiceScanLineCard(const InvoiceScanReviewRow &row, InvoiceScanLineCardFlags flags, Callbacks callbacks, QWidget *parent)
    : QFrame(parent), body_(new QWidget(this)), flags_(flags), callbacks_(std::move(callbacks)) {
  const QString key = row.grid.rowKey;
  const bool bn = flags.bengali;
  setObjectName(QStringLiteral("invoice-scan-line-") + key);
  // The rule is tied to this card's object name because QLabel is itself a QFrame: a bare QFrame
  // rule would draw the border and background around the labels inside as well. The name is
  // captured by value since the binding may run the function again later.
  bindStyleSheet(this, [name = objectName()](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(name, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  body_->installEventFilter(this);
  // The layout belongs to `body_`, not to the card. Widgets below are created with the card as
  // parent and move to `body_` once their layout becomes part of this column.
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(14, 10, 14, 14);
  column->setSpacing(8);

  auto *headerRow = new QHBoxLayout;
  // "Extracted: " is ours and muted; the name read from the invoice follows in medium weight.
  headerCaption_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-extracted-label-") + key, this);
  headerCaption_->setWordWrap(false);
  headerRow->setSpacing(0);
  headerRow->addWidget(headerCaption_);
  header_ = listRowText({}, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("invoice-scan-extracted-") + key, this,
                        QFont::Medium);
  headerRow->addWidget(header_, 1);
  headerRow->addSpacing(8);
  remove_ = new QToolButton(this);
  remove_->setObjectName(QStringLiteral("invoice-scan-remove-") + key);
  remove_->setToolTip(trEnBn(bn, QStringLiteral("Remove line"), QStringLiteral("লাইন সরান")));
  remove_->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, remove_));
  remove_->setAutoRaise(true);
  remove_->setMinimumSize(40, 40);
  // The callbacks are optional, so this and the other handlers test theirs at the moment of use;
  // an empty one makes the control do nothing.
  connect(remove_, &QToolButton::clicked, this, [this] {
    if (callbacks_.onRemove) callbacks_.onRemove();
  });
  headerRow->addWidget(remove_, 0, Qt::AlignTop);
  column->addLayout(headerRow);
  packNote_ = lineCardNote(QStringLiteral("invoice-scan-pack-note-") + key, ColorToken::fgMuted, this);
  column->addWidget(packNote_);

  candidates_ = new InvoiceScanCandidatePicker({key, row.grid.candidates, row.grid.productId, row.grid.preselect, row.grid.lead, !flags.busy},
                                               [this](const InvoiceMatchCandidateDto &candidate) {
                                                 if (callbacks_.onChooseCandidate) callbacks_.onChooseCandidate(candidate);
                                               },
                                               this);
  column->addWidget(candidates_);
  product_ = new QPushButton(this);
  product_->setObjectName(QStringLiteral("invoice-scan-product-") + key);
  product_->setProperty("variant", QStringLiteral("outlined"));
  product_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  product_->setMinimumHeight(40);
  connect(product_, &QPushButton::clicked, this, [this] {
    if (callbacks_.onPickProduct) callbacks_.onPickProduct();
  });
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Matched product"), QStringLiteral("মিলানো পণ্য")), product_, this));
  productError_ = lineCardNote(QStringLiteral("invoice-scan-product-error-") + key, ColorToken::danger, this);
  column->addWidget(productError_);
  adopt_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this),
                           trEnBn(bn, QStringLiteral("Add to inventory"), QStringLiteral("ইনভেন্টরিতে যোগ করুন")), this);
  adopt_->setObjectName(QStringLiteral("invoice-scan-adopt-") + key);
  adopt_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(adopt_, 48);
  connect(adopt_, &QPushButton::clicked, this, [this] {
    if (callbacks_.onAdopt) callbacks_.onAdopt();
  });
  column->addWidget(adopt_);

  batch_ = lineCardField(QStringLiteral("invoice-scan-batch-") + key, 64, {}, this);
  batch_->setText(row.grid.batchText);
  // `textEdited` fires for the user's edits only, not for `setText`. With `textChanged`, the texts
  // written by `update` would be reported back as if they had been typed.
  connect(batch_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (callbacks_.onBatchChanged) callbacks_.onBatchChanged(text);
  });
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নম্বর")), batch_, this));
  expiry_ = new QPushButton(themedIcon(QStringLiteral("calendar3"), ColorToken::fg, this), QString(), this);
  expiry_->setObjectName(QStringLiteral("invoice-scan-expiry-") + key);
  expiry_->setProperty("variant", QStringLiteral("outlined"));
  // The button is one of the travel fields, and Enter travel skips a widget whose policy is
  // NoFocus. Strong focus lets it be reached by Tab and by click as well.
  expiry_->setFocusPolicy(Qt::StrongFocus);
  setEntryButtonHeight(expiry_, 48);
  expiry_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(expiry_, &QPushButton::clicked, this, [this] {
    if (callbacks_.onPickExpiry) callbacks_.onPickExpiry();
  });
  column->addWidget(expiry_);
  expiryHint_ = lineCardNote(QStringLiteral("invoice-scan-expiry-hint-") + key, ColorToken::danger, this);
  column->addWidget(expiryHint_);

  auto *figures = new QHBoxLayout;
  figures->setSpacing(10);
  // Seven digits cap the quantity at 9,999,999; the free quantity below has the same limit.
  qty_ = lineCardField(QStringLiteral("invoice-scan-qty-") + key, 7, QStringLiteral("[0-9]*"), this);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  qty_->setText(row.qtyText);
  connect(qty_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (callbacks_.onQtyChanged) callbacks_.onQtyChanged(text);
  });
  auto *qtyBox = new QWidget(this);
  auto *qtyColumn = new QVBoxLayout(qtyBox);
  qtyColumn->setContentsMargins(0, 0, 0, 0);
  qtyColumn->setSpacing(4);
  qtyCaption_ = entryText({}, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-qty-label-") + key, qtyBox);
  qtyColumn->addWidget(qtyCaption_);
  qtyColumn->addWidget(qty_);
  figures->addWidget(qtyBox, 1);
  cost_ = lineCardField(QStringLiteral("invoice-scan-cost-") + key, 12, QStringLiteral("[0-9.]*"), this);
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  setEntryPrefix(cost_, sessionCurrencySymbol(bn) + QLatin1Char(' '));
  cost_->setText(row.costText);
  connect(cost_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (callbacks_.onCostChanged) callbacks_.onCostChanged(text);
  });
  auto *costBox = new QWidget(this);
  auto *costColumn = new QVBoxLayout(costBox);
  costColumn->setContentsMargins(0, 0, 0, 0);
  costColumn->setSpacing(4);
  costCaption_ = entryText({}, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-cost-label-") + key, costBox);
  costColumn->addWidget(costCaption_);
  costColumn->addWidget(cost_);
  figures->addWidget(costBox, 1);
  column->addLayout(figures);

  basis_ = new QWidget(this);
  basis_->setObjectName(QStringLiteral("invoice-scan-cost-basis-") + key);
  auto *basisColumn = new QVBoxLayout(basis_);
  basisColumn->setContentsMargins(0, 0, 0, 0);
  basisColumn->setSpacing(4);
  basisColumn->addWidget(entryText(trEnBn(bn, QStringLiteral("What the figure above is quoted per"), QStringLiteral("ওপরের দর কিসের হিসেবে")),
                                   kitTextTheme().labelMedium, ColorToken::fgMuted, {}, basis_));
  auto *basisRow = new QHBoxLayout;
  basisRow->setSpacing(0);
  basisPack_ = new QPushButton(basis_);
  basisPack_->setObjectName(QStringLiteral("invoice-scan-cost-basis-pack-") + key);
  basisPiece_ = new QPushButton(basis_);
  basisPiece_->setObjectName(QStringLiteral("invoice-scan-cost-basis-piece-") + key);
  for (QPushButton *choice : {basisPack_, basisPiece_}) {
    choice->setProperty("variant", QStringLiteral("outlined"));
    setEntryButtonHeight(choice, 48);
    basisRow->addWidget(choice, 1);
  }
  connect(basisPack_, &QPushButton::clicked, this, [this] {
    // The factor is read from the button at the click, where `update` stored the one last offered.
    // The handler therefore needs no row and cannot hold on to an older factor.
    if (callbacks_.onApplyPack) callbacks_.onApplyPack(basisPack_->property("factor").toLongLong());
  });
  connect(basisPiece_, &QPushButton::clicked, this, [this] {
    if (callbacks_.onUndoPack) callbacks_.onUndoPack();
  });
  basisColumn->addLayout(basisRow);
  column->addWidget(basis_);

  bonus_ = lineCardField(QStringLiteral("invoice-scan-bonus-") + key, 7, QStringLiteral("[0-9]*"), this);
  bonus_->setInputMethodHints(Qt::ImhDigitsOnly);
  bonus_->setText(row.bonusText);
  bonusTyped_ = row.bonusTyped;
  connect(bonus_, &QLineEdit::textEdited, this, [this] {
    // Set before the report goes out, because `emitFigures` sends this flag along with the texts.
    bonusTyped_ = true;
    emitFigures();
  });
  auto *bonusBox = new QWidget(this);
  auto *bonusColumn = new QVBoxLayout(bonusBox);
  bonusColumn->setContentsMargins(0, 0, 0, 0);
  bonusColumn->setSpacing(4);
  bonusCaption_ = entryText({}, kitTextTheme().labelMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-bonus-label-") + key, bonusBox);
  bonusColumn->addWidget(bonusCaption_);
  bonusColumn->addWidget(bonus_);
  column->addWidget(bonusBox);
  echo_ = lineCardNote(QStringLiteral("invoice-scan-bonus-echo-") + key, ColorToken::fgMuted, this);
  residual_ = lineCardNote(QStringLiteral("invoice-scan-bonus-residual-") + key, ColorToken::fgMuted, this);
  stranded_ = lineCardNote(QStringLiteral("invoice-scan-bonus-stranded-") + key, ColorToken::warningStrong, this);
  zero_ = lineCardNote(QStringLiteral("invoice-scan-bonus-zero-") + key, ColorToken::danger, this);
  for (QLabel *note : {echo_, residual_, stranded_, zero_}) column->addWidget(note);

  // Starts with empty inputs; the `update` at the end of the constructor supplies the real ones.
  // The three callbacks are, in order, undo, acknowledge and apply, the first and last being the
  // same ones the two basis buttons use.
  packStep_ = new InvoiceScanPackStep({}, {[this] { if (callbacks_.onUndoPack) callbacks_.onUndoPack(); },
                                           [this](bool value) { if (callbacks_.onAckPack) callbacks_.onAckPack(value); },
                                           [this](qint64 factor) { if (callbacks_.onApplyPack) callbacks_.onApplyPack(factor); }},
                                      this);
  column->addWidget(packStep_);

  const auto figuresChanged = [this] { emitFigures(); };
  vat_ = new GrnLineVatField(figuresChanged, this);
  vat_->setObjectName(QStringLiteral("invoice-scan-vat-") + key);
  vat_->input()->setText(row.vatText);
  discount_ = new GrnLineDiscountField(figuresChanged, this);
  discount_->setObjectName(QStringLiteral("invoice-scan-discount-") + key);
  discount_->input()->setText(row.discountText);
  mrp_ = new GrnLineMrpField(figuresChanged, this);
  mrp_->setObjectName(QStringLiteral("invoice-scan-mrp-") + key);
  mrp_->input()->setText(row.mrpText);
  column->addWidget(vat_);
  column->addWidget(discount_);
  column->addWidget(mrp_);
  // Has to stay last: `update` reaches into nearly every widget created above, so one created
  // after this call would still be unset when it is used.
  update(row, flags);
}

// A width of 0 marks a free slot. It cannot be mistaken for a stored answer, because
// `heightForWidth` turns away widths of 0 and below before it searches.
void InvoiceScanLineCard::forgetHeights() const {
  heights_.fill({0, 0});
  nextHeight_ = 0;
}

QSize InvoiceScanLineCard::withMargins(QSize inner) const {
  const QMargins margins = contentsMargins();
  return inner.grownBy(margins);
}

// Measuring the body means laying out all its wrapped texts, and layouts ask for the same few
// widths repeatedly, so the last `kKnownWidths` answers are kept and the oldest is overwritten.
// Example: with margins of 1 on each side, a width of 360 asks the body about 358, and a body
// height of 500 is stored and returned as 502.
int InvoiceScanLineCard::heightForWidth(int width) const {
  if (width <= 0) return -1;
  for (const auto &[known, height] : heights_) {
    if (known == width) return height;
  }
  const QMargins margins = contentsMargins();
  const int height = body_->heightForWidth(std::max(0, width - margins.left() - margins.right())) + margins.top() + margins.bottom();
  heights_[nextHeight_] = {width, height};
  nextHeight_ = (nextHeight_ + 1) % kKnownWidths;
  return height;
}

QSize InvoiceScanLineCard::sizeHint() const {
  QSize hint = withMargins(body_->sizeHint());
  // The body's own hint need not match the height its wrapped texts take at that width, so the
  // height is replaced by the one computed for the hinted width.
  if (hint.width() > 0) hint.setHeight(heightForWidth(hint.width()));
  return hint;
}

QSize InvoiceScanLineCard::minimumSizeHint() const { return withMargins(body_->minimumSizeHint()); }

bool InvoiceScanLineCard::event(QEvent *event) {
  switch (event->type()) {
    // The body posts a layout request to the card when its wanted size changed.
    case QEvent::LayoutRequest:
      // The heights are dropped before `updateGeometry` because the parent's layout then asks for
      // the size again and would otherwise be given the old answer.
      forgetHeights();
      updateGeometry();
      break;
    case QEvent::Resize:
    case QEvent::ContentsRectChange:
      // The card has no layout of its own, so this is what keeps the body filling the area inside
      // the frame.
      body_->setGeometry(contentsRect());
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
      forgetHeights();
      break;
    default:
      break;
  }
  return QFrame::event(event);
}

bool InvoiceScanLineCard::eventFilter(QObject *watched, QEvent *event) {
  // A body laid out again may want another height even while the card is hidden (no request reaches it then).
  if (watched == body_ && event->type() == QEvent::LayoutRequest) forgetHeights();
  return QFrame::eventFilter(watched, event);
}

// Sends the free quantity, VAT, discount and MRP together whichever of them changed, so the
// receiver gets a consistent set. An edit to the VAT alone thus carries the free quantity too, and
// the flag tells whether that quantity was typed by the user.
void InvoiceScanLineCard::emitFigures() {
  if (callbacks_.onFiguresChanged) {
    callbacks_.onFiguresChanged(bonus_->text(), vat_->input()->text(), discount_->input()->text(), mrp_->input()->text(), bonusTyped_);
  }
}

// Gives the word for one piece of the product, such as the unit in the cost caption, in the card's
// language. Without pack facts an empty dosage form is passed on and `packPieceUomToken` settles
// the word.
QString InvoiceScanLineCard::pieceWord(const InvoiceScanReviewRow &row, bool plural) const {
  const std::optional<QString> form = row.grid.packFacts ? row.grid.packFacts->dosageForm : std::nullopt;
  const QString token = packPieceUomToken(form, 1);
  return plural ? packUnitCountWord(token, flags_.bengali) : uomWordLocalized(token, flags_.bengali);
}

// The order here is the order Enter follows. The free quantity, VAT, discount and MRP are left
// out, so Enter passes from the cost to whatever the ring holds next. The pointers turn null when
// the card is destroyed.
QList<QPointer<QWidget>> InvoiceScanLineCard::travelFields() const { return {batch_, expiry_, qty_, cost_}; }

// Rewrites the card from `row` and `flags` without rebuilding any widget, so focus and cursor
// survive. Object names were fixed from the constructor's row key, so the row passed here should
// carry the same key.
void InvoiceScanLineCard::update(const InvoiceScanReviewRow &row, InvoiceScanLineCardFlags flags) {
  flags_ = flags;
  const bool bn = flags.bengali;
  const bool on = !flags.busy;
  const InvoiceScanGridRow &grid = row.grid;
  const std::optional<AppliedPackConversion> &conversion = grid.appliedConversion;

  QString header;
  if (!grid.extractedName.isEmpty()) {
    header = grid.extractedName;
    if (row.matchConfidence) {
      // The confidence is a fraction: 0.874 becomes 87.4 and shows as 87, while a row without one
      // shows the name alone.
      header += QStringLiteral("  · ") + localizedInt(qRound64(*row.matchConfidence * 100), bn) +
                trEnBn(bn, QStringLiteral("% match"), QStringLiteral("% মিল"));
    }
  }
  setLineCardText(headerCaption_, header.isEmpty() ? QString() : trEnBn(bn, QStringLiteral("Extracted: "), QStringLiteral("পড়া হয়েছে: ")));
  setLineCardText(header_, header);
  remove_->setEnabled(on);
  const QString packText = grid.packText ? grid.packText->trimmed() : QString();
  // The note warns that the printed figures are per pack. Once a conversion is applied the
  // captions of quantity and cost say so themselves, and the note goes away.
  setLineCardText(packNote_, !packText.isEmpty() && !conversion
                                 ? trEnBn(bn, QStringLiteral("Pack %1 — the invoice’s Qty and rate are per pack, not per piece"),
                                          QStringLiteral("প্যাক %1 — চালানের পরিমাণ ও দর প্যাক হিসেবে, পিস হিসেবে নয়"))
                                       .arg(packText)
                                 : QString());
  candidates_->setVisible(!grid.candidates.isEmpty());
  candidates_->setInputs({grid.rowKey, grid.candidates, grid.productId, grid.preselect, grid.lead, on});
  // The product id is the fallback for a missing name, and it is dereferenced even when a name
  // exists, since `value_or` evaluates its argument first. The match test in front is what guards
  // that access.
  product_->setText(grid.isMatched() ? grid.productName.value_or(*grid.productId)
                                     : trEnBn(bn, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন")));
  product_->setEnabled(on);
  setLineCardText(productError_, grid.isMatched() ? QString() : trEnBn(bn, QStringLiteral("Pick a product"), QStringLiteral("পণ্য বাছুন")));
  adopt_->setVisible(!grid.isMatched());
  // Adopting is held back while `assisting` is set as well; the other controls depend on `busy`
  // alone.
  adopt_->setEnabled(on && !flags.assisting);

  // A batch number being typed is not overwritten, as replacing the text would also move the
  // cursor.
  if (batch_->text() != grid.batchText && !batch_->hasFocus()) batch_->setText(grid.batchText);
  batch_->setEnabled(on);
  expiry_->setVisible(flags.hasExpiry);
  expiry_->setEnabled(on);
  if (grid.expiry) {
    DhakaDateOptions options;
    if (bn) options.locale = QLocale(QLocale::Bengali, QLocale::Bangladesh);
    expiry_->setText(trEnBn(bn, QStringLiteral("Exp "), QStringLiteral("মেয়াদ ")) + formatDhakaDate(scanRowExpiryInstant(row), options));
  } else {
    expiry_->setText(flags.pharmacy ? trEnBn(bn, QStringLiteral("Pick expiry"), QStringLiteral("মেয়াদ বাছুন"))
                                    : trEnBn(bn, QStringLiteral("Expiry (optional)"), QStringLiteral("মেয়াদ (ঐচ্ছিক)")));
  }
  // Asked for only when the expiry is needed and still missing: the shop is a pharmacy, the field
  // is shown and no date is set. Elsewhere the button itself says the date is optional.
  setLineCardText(expiryHint_, flags.hasExpiry && flags.pharmacy && !grid.expiry
                                   ? trEnBn(bn, QStringLiteral("Not printed on the invoice — read the pack"),
                                            QStringLiteral("চালানে ছাপা নেই — প্যাক দেখে লিখুন"))
                                   : QString());

  qtyCaption_->setText(conversion ? trEnBn(bn, QStringLiteral("Packs"), QStringLiteral("প্যাক")) : trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")));
  // Texts the review sets itself (a restored draft, a picked product's price) reach the fields; what is being
  // typed is left alone.
  for (const auto &[field, text] : {std::pair<QLineEdit *, const QString *>{qty_, &row.qtyText}, {cost_, &row.costText},
                                    {vat_->input(), &row.vatText}, {discount_->input(), &row.discountText}, {mrp_->input(), &row.mrpText}}) {
    if (field->text() != *text && !field->hasFocus()) field->setText(*text);
  }
  qty_->setEnabled(on);
  const QString priceWord = flags.pharmacy ? QStringLiteral("T.P.") : trEnBn(bn, QStringLiteral("Cost"), QStringLiteral("দর"));
  const QString piece = pieceWord(row, false);
  // With a conversion of factor 10 outside a pharmacy this reads "Cost per pack of 10"; without
  // one it is the price word, "per" and the piece word.
  costCaption_->setText(conversion ? priceWord + trEnBn(bn, QStringLiteral(" per pack of "), QStringLiteral(" প্রতি প্যাক, প্যাকে ")) +
                                         localizedInt(conversion->factor, bn)
                                   : priceWord + trEnBn(bn, QStringLiteral(" per "), QStringLiteral(" প্রতি ")) + piece);
  cost_->setEnabled(on);

  const std::optional<qint64> offered = scanRowPackFactorOffered(row);
  // With no factor on offer there is nothing to choose between, and the whole basis block
  // disappears.
  basis_->setVisible(offered.has_value());
  if (offered) {
    basisPack_->setText(trEnBn(bn, QStringLiteral("per pack of %1"), QStringLiteral("প্রতি প্যাক (%1)")).arg(localizedInt(*offered, bn)));
    basisPack_->setProperty("factor", *offered);
    basisPiece_->setText(trEnBn(bn, QStringLiteral("per "), QStringLiteral("প্রতি ")) + piece);
    // The basis in force is the filled one.
    for (const auto &[choice, chosen] : {std::pair{basisPack_, conversion.has_value()}, std::pair{basisPiece_, !conversion}}) {
      const QString variant = chosen ? QStringLiteral("filled") : QStringLiteral("outlined");
      if (choice->property("variant").toString() == variant) continue;
      choice->setProperty("variant", variant);
      // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the button
      // has to be unpolished and polished to take the new variant. The check above skips this work
      // when the variant is already right.
      choice->style()->unpolish(choice);
      choice->style()->polish(choice);
    }
  }
  basisPack_->setEnabled(on);
  basisPiece_->setEnabled(on);

  bonusCaption_->setText(conversion ? trEnBn(bn, QStringLiteral("Free packs"), QStringLiteral("ফ্রি প্যাক"))
                                    : trEnBn(bn, QStringLiteral("Free qty"), QStringLiteral("ফ্রি পরিমাণ")));
  if (bonus_->text() != row.bonusText) bonus_->setText(row.bonusText);
  // Taken from the row again, so a flag the review has reset does not linger here and go out with
  // the next report.
  bonusTyped_ = row.bonusTyped;
  bonus_->setEnabled(on);
  // One fold of the row feeds the stock echo, the rounding note and the amounts handed to the VAT
  // and discount fields, which keeps them in agreement.
  const ScanRowFold fold = scanRowFold(row);
  setLineCardText(echo_, fold.bonusPieces > 0
                             ? trEnBn(bn, QStringLiteral("%1 in stock (%2 free) at %3 each"), QStringLiteral("%1 স্টকে (%2 ফ্রি), প্রতিটি %3"))
                                   .arg(localizedInt(fold.pieces, bn), localizedInt(fold.bonusPieces, bn), paperMoney(fold.unitCostMinor, bn))
                             : QString());
  setLineCardText(residual_, fold.roundingResidualMinor > 0
                                 ? trEnBn(bn, QStringLiteral("%1 does not divide into a per-piece cost — paid %2, the receipt stores %3"),
                                          QStringLiteral("%1 প্রতি পিসে ভাগ হয় না — দেওয়া %2, রসিদে থাকবে %3"))
                                       .arg(paperMoney(fold.roundingResidualMinor, bn), paperMoney(fold.paidMinor, bn),
                                            paperMoney(fold.goodsMinor, bn))
                                 : QString());
  const qint64 stranded = strandedScanRowBonus(row);
  // Both tests matter: without a conversion there is no pack size to name, and
  // `conversion->factor` is read only when they hold. With factor 10 and 3 stranded pieces the
  // text says that 3 free do not make a whole pack of 10.
  setLineCardText(stranded_, stranded > 0 && conversion
                                 ? trEnBn(bn, QStringLiteral("%1 free %2 do not make a whole pack of %3 — they are NOT on this receipt. Switch "
                                                             "back to per piece, or enter the free goods in packs."),
                                          QStringLiteral("%1টি ফ্রি %2 দিয়ে %3-এর পুরো প্যাক হয় না — এগুলো এই রসিদে নেই। পিস হিসেবে ফিরুন, বা ফ্রি "
                                                         "মাল প্যাকে লিখুন।"))
                                       .arg(localizedInt(stranded, bn), pieceWord(row, true), localizedInt(conversion->factor, bn))
                                 : QString());
  setLineCardText(zero_, scanRowBonusLeavesZeroCost(row)
                             ? trEnBn(bn, QStringLiteral("The free quantity leaves less than 1 paisa a piece — check the figures"),
                                      QStringLiteral("ফ্রি পরিমাণের কারণে প্রতি পিসের দর ১ পয়সার কম — সংখ্যাগুলো দেখুন"))
                             : QString());

  packStep_->setInputs({grid.rowKey, grid.packBasis(), conversion, grid.qty, grid.rateMinor,
                        grid.packFacts ? grid.packFacts->dosageForm : std::nullopt, grid.packConfirmed, on});
  vat_->update(fold.goodsMinor, scanRowVatInvalid(row));
  // The discount field receives the VAT amount as well as the goods amount, so a VAT edit has to
  // come back through `update` before the discount's figures follow it.
  discount_->update(fold.goodsMinor, scanRowVatMinor(row), scanRowDiscountInvalid(row), scanRowDiscountOverCeiling(row));
  mrp_->update(scanRowMrpInvalid(row));
}

}  // namespace tavro
