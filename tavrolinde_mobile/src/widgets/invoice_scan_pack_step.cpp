/*
 * Builds the controls on a scanned line's card from the values last handed in and turns taps into
 * callbacks. Both widgets work alike: setInputs() stores changed values and rebuild() empties the
 * column and fills it again, as the constructor and a language switch also do. A tap alters
 * nothing here; it calls the host, whose answer comes back through setInputs() and redraws the
 * column. That answer may arrive while the tapped button is still emitting its signal, so old
 * widgets must be retired, not deleted at once. The pack step shows at most one panel, chosen in
 * rebuild().
 */
#include "tavrolinde_mobile/src/widgets/invoice_scan_pack_step.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_qty_pack_warning.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace {

// The unit words of a line: the single word ("tablet") and the word after a count of n ("tablets").
QString packStepSingleWord(const std::optional<QString> &form, bool bn) {
  return uomWordLocalized(packPieceUomToken(form, 1), bn);
}
// n only selects the form of the word. The number is not part of the result, so the texts below
// print it separately.
QString packStepCountWord(const std::optional<QString> &form, qint64 n, bool bn) {
  return packUnitCountWord(packPieceUomToken(form, n), bn);
}

// The key becomes the object name. The caller connects the click and places the button.
QPushButton *packStepButton(const QString &text, const QString &key, const QString &variant, bool enabled, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  setScanButtonVariant(button, variant);
  button->setEnabled(enabled);
  return button;
}

// Gives back two things: the panel, which the caller still has to add to its column, and through
// inside the panel's own layout for the caller to fill. The panel owns that layout, so neither
// needs deleting by hand.
TonePanel *packStepPanel(ColorToken fill, ColorToken outline, const QString &key, QWidget *parent, QVBoxLayout **inside) {
  auto *panel = new TonePanel(fill, outline, 10, parent);
  panel->setObjectName(key);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  *inside = column;
  return panel;
}

}  // namespace

// Rounds after scaling: 0.125 becomes 12.5 and then "13%". Nothing is clamped, so a fraction above
// 1 shows as more than 100%.
QString scanPercentText(double fraction, bool bengali) {
  return localizedInt(std::llround(fraction * 100), bengali) + QLatin1Char('%');
}

// --- Candidate picker ----------------------------------------------------------------------------------------

InvoiceScanCandidatePicker::InvoiceScanCandidatePicker(InvoiceScanCandidatePickerInputs inputs, OnPick onPick, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), onPick_(std::move(onPick)) {
  // Reads the key from inputs_, because the parameter of nearly the same name has already been
  // moved from. The widget's own name is set only here, while its children are named from the
  // current key at each rebuild.
  setObjectName(QStringLiteral("invoice-scan-candidates-") + inputs_.rowKey);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(6);
  // Needs column_ in place, as the first thing rebuild() does is empty it.
  rebuild();
  // Made anew in a language switched while it shows, as its host's next values would make it.
  watchLocale(this, [this] { rebuild(); });
}

void InvoiceScanCandidatePicker::setInputs(InvoiceScanCandidatePickerInputs inputs) {
  // Equal values leave the buttons alone. Without this, a host that passes the same line again
  // would replace a button in the middle of a press or take the focus from it.
  if (inputs == inputs_) return;
  inputs_ = std::move(inputs);
  rebuild();
}

void InvoiceScanCandidatePicker::rebuild() {
  // May run inside the click of one of these buttons, when the host answers onPick_ with new
  // values. The button is only hidden here and lives until the event loop deletes it.
  clearScanLayout(column_);
  // With no candidates the whole widget hides, so it takes up no room in the host's layout, and
  // the column stays empty.
  setVisible(!inputs_.candidates.isEmpty());
  if (inputs_.candidates.isEmpty()) return;
  const bool bn = isBengaliContext(this);
  const QString &key = inputs_.rowKey;

  auto *status = new QHBoxLayout;
  status->setSpacing(6);
  const ColorToken tone = inputs_.autoMatched ? ColorToken::success : ColorToken::warning;
  auto *icon = new QLabel(this);
  icon->setPixmap(themedIcon(inputs_.autoMatched ? QStringLiteral("check-circle") : QStringLiteral("exclamation-triangle"), tone, this)
                      .pixmap(16, 16));
  // Kept at the top so that the icon stays beside the first line when the status text wraps.
  status->addWidget(icon, 0, Qt::AlignTop);
  QLabel *text = entryText(inputs_.autoMatched ? trEnBn(bn, QStringLiteral("Auto-matched — clear lead over the runner-up"),
                                                        QStringLiteral("স্বয়ংক্রিয় মিল — পরেরটির চেয়ে স্পষ্ট এগিয়ে"))
                                               : trEnBn(bn, QStringLiteral("Too close to call — pick the right one"),
                                                        QStringLiteral("খুব কাছাকাছি — সঠিকটি বাছুন")),
                           kitTextTheme().bodySmall, tone, QStringLiteral("invoice-scan-candidates-status-") + key, this);
  // The heavier weight marks the state in which the receiver has to choose; an automatic match
  // stays in the normal weight.
  text->setFont(kitFont(kitTextTheme().bodySmall, inputs_.autoMatched ? QFont::Normal : QFont::DemiBold));
  status->addWidget(text, 1);
  // Tests whether a lead was given, not its size: a lead of 0 is shown as "lead 0%", and only a
  // missing one leaves the label out.
  if (inputs_.lead) {
    status->addWidget(entryText(trEnBn(bn, QStringLiteral("lead "), QStringLiteral("ব্যবধান ")) + scanPercentText(*inputs_.lead, bn),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-candidates-lead-") + key, this),
                      0, Qt::AlignTop);
  }
  column_->addLayout(status);

  for (const InvoiceMatchCandidateDto &candidate : inputs_.candidates) {
    // Selection goes by product id and does not depend on autoMatched. With no selected id, no
    // button is highlighted.
    const bool selected = inputs_.selectedProductId && *inputs_.selectedProductId == candidate.productId;
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("invoice-scan-candidate-") + key + QLatin1Char('-') + candidate.productId);
    // The button has no text of its own, and QPushButton does not size itself from a layout placed
    // inside it. This height is what gives the labels their room.
    button->setMinimumHeight(48);
    button->setEnabled(inputs_.enabled);
    button->setProperty("selected", selected);
    // The padding is 0 because the layout inside the button brings its own margins.
    bindStyleSheet(button, [selected](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { text-align: left; border: 1px solid %1; border-radius: 8px; background: %2; padding: 0; }")
          .arg(cssColor(colors, selected ? ColorToken::accent : ColorToken::border),
               selected ? cssColor(colors, ColorToken::accentSubtle) : QStringLiteral("transparent"));
    });
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(12, 6, 12, 6);
    inside->setSpacing(8);
    // A missing generic name and an empty one end up the same, so the separator dot never stands
    // at the end of the name.
    const QString generic = candidate.genericName ? *candidate.genericName : QString();
    auto *name = new LineCappedLabel(1, ColorToken::fg, button);
    name->setObjectName(button->objectName() + QStringLiteral("-name"));
    name->setText(generic.isEmpty() ? candidate.name : candidate.name + QStringLiteral(" · ") + generic);
    // The labels cover most of the button. Letting the mouse through them makes a tap on the text
    // count as a tap on the button.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(name, 1, Qt::AlignVCenter);
    QLabel *confidence = entryText(scanPercentText(candidate.confidence, bn), kitTextTheme().bodySmall, ColorToken::fgMuted,
                                   button->objectName() + QStringLiteral("-confidence"), button);
    // Stays on one line at its natural width; the name has the stretch and gives way when space is
    // short.
    confidence->setWordWrap(false);
    confidence->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(confidence, 0, Qt::AlignVCenter);
    // The candidate is captured by value, as the host may replace inputs_, and the list the loop
    // ran over, during the call.
    connect(button, &QPushButton::clicked, this, [this, candidate] {
      if (inputs_.enabled && onPick_) onPick_(candidate);
    });
    column_->addWidget(button);
  }
}

// --- Pack step -------------------------------------------------------------------------------------------------

InvoiceScanPackStep::InvoiceScanPackStep(InvoiceScanPackStepInputs inputs, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("invoice-scan-pack-step-") + inputs_.rowKey);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // As in the picker, the column has to exist first, and the build happens before the language
  // watch is set up.
  rebuild();
  // Made anew in a language switched while it shows, the focus kept on the same control: the answers given
  // live in the host's values, not here.
  watchLocale(this, [this] { rebuildKeepingFocus(this, [this] { rebuild(); }); });
}

void InvoiceScanPackStep::setInputs(InvoiceScanPackStepInputs inputs) {
  // The comparison covers every field, so a new quantity or cost alone is enough to redraw the
  // figures quoted in the texts.
  if (inputs == inputs_) return;
  inputs_ = std::move(inputs);
  rebuild();
}

void InvoiceScanPackStep::rebuild() {
  clearScanLayout(column_);
  const bool bn = isBengaliContext(this);
  bool shows = true;
  // Tested before the basis, so a conversion already taken shows its result and the undo whatever
  // the basis still says. With the order turned round, an unstated basis would put the question
  // again after it was answered.
  if (inputs_.applied) {
    buildApplied(bn);
  } else if (inputs_.basis.kind == ScanPackBasisKind::unstated) {
    buildUnstated(bn);
  } else if (inputs_.basis.kind == ScanPackBasisKind::conflict) {
    buildConflict(bn);
  } else {
    // Any other basis leaves nothing to settle, so the emptied widget is hidden.
    shows = false;
  }
  setVisible(shows);
}

void InvoiceScanPackStep::buildApplied(bool bn) {
  const QString &key = inputs_.rowKey;
  // Relies on rebuild() having found applied set; the method must not be called without it.
  const AppliedPackConversion &applied = *inputs_.applied;
  QVBoxLayout *inside = nullptr;
  TonePanel *panel = packStepPanel(ColorToken::successSubtle, ColorToken::success, QStringLiteral("invoice-scan-pack-applied-") + key, this, &inside);
  // Nothing is calculated here. The count before comes from the conversion, while the result and
  // the cost are the line's present values. With 3 before, a printed pack of "10's" and a quantity
  // of 30, the text reads "3 x 10's = 30", then the unit word and the cost.
  const QString from = localizedInt(applied.qtyBefore, bn);
  const QString qty = localizedInt(inputs_.quantity, bn);
  const QString word = packStepCountWord(inputs_.dosageForm, applied.factor, bn);
  const QString cost = receiptMoneyText(inputs_.unitCostMinor, bn, true);
  const QString text =
      bn ? QStringLiteral("চালানের প্যাক থেকে রূপান্তরিত: %1 x %2 = %3 %4, প্রতিটি %5").arg(from, applied.printedPack, qty, word, cost)
         : QStringLiteral("Converted from the invoice’s packs: %1 x %2 = %3 %4 at %5 each").arg(from, applied.printedPack, qty, word, cost);
  inside->addWidget(entryText(text, kitTextTheme().bodyMedium, ColorToken::successStrong, QStringLiteral("invoice-scan-pack-applied-text-") + key, panel));
  QPushButton *undo = packStepButton(trEnBn(bn, QStringLiteral("Undo — these numbers were already per piece"),
                                            QStringLiteral("ফিরিয়ে নিন — সংখ্যাগুলো আগেই প্রতি পিস ছিল")),
                                     QStringLiteral("invoice-scan-pack-undo-") + key, QStringLiteral("text"), inputs_.enabled, panel);
  undo->setIcon(themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::accent, undo));
  // Undo carries no numbers: the host has to know the values from before the conversion and pass
  // them back.
  connect(undo, &QPushButton::clicked, this, [this] {
    if (inputs_.enabled && callbacks_.onUndo) callbacks_.onUndo();
  });
  inside->addWidget(undo, 0, Qt::AlignLeft);
  column_->addWidget(panel);
}

void InvoiceScanPackStep::buildUnstated(bool bn) {
  const QString &key = inputs_.rowKey;
  // Without a stored pack count the question is put with 1 to a pack.
  const qint64 b = inputs_.basis.productCount.value_or(1);
  // Two readings of the same printed figures, the pack reading at index 0 and the piece reading at
  // index 1; the texts and buttons below depend on that order. With 10 to a pack, 5 at 2000 minor
  // units reads either as 5 packs making 50 pieces at 200 each, or as 5 pieces at 2000 each. Both
  // make 10000 on the line.
  const auto readings = scanBasisReadings(b, inputs_.quantity, inputs_.unitCostMinor);
  const ScanBasisReading &asPacks = readings[0];
  const QString single = packStepSingleWord(inputs_.dosageForm, bn);
  const QString word = packStepCountWord(inputs_.dosageForm, b, bn);
  const auto n = [bn](qint64 value) { return localizedInt(value, bn); };
  const auto money = [bn](qint64 minor) { return receiptMoneyText(minor, bn, true); };

  QVBoxLayout *inside = nullptr;
  TonePanel *panel = packStepPanel(ColorToken::warningSubtle, ColorToken::warning, QStringLiteral("invoice-scan-pack-unstated-") + key, this, &inside);
  // The total is taken from the pack reading alone, since the sentence states that both readings
  // give the same one.
  const QString question =
      bn ? QStringLiteral("এটি কি প্যাক প্রতি, না প্রতি %1? এই চালানে প্যাকের কোনো ঘর নেই, আর এই পণ্যটি প্রতি প্যাকে %2 %3 হিসেবে সংরক্ষিত। "
                          "দুই হিসাবেই লাইনের মোট একই %4 আসে, তাই কোনটি সঠিক তা কেবল আপনিই বলতে পারেন।")
               .arg(single, n(b), word, money(asPacks.lineTotalMinor))
         : QStringLiteral("Is this per pack or per %1? This invoice prints no pack column, and this product is stored %2 %3 to a pack. "
                          "Both readings come to the same %4 on the line, so only you can say which it is.")
               .arg(single, n(b), word, money(asPacks.lineTotalMinor));
  inside->addWidget(entryText(question, kitTextTheme().bodyMedium, ColorToken::warningStrong, QStringLiteral("invoice-scan-pack-question-") + key, panel));
  const QString packReading =
      bn ? QStringLiteral("প্যাক প্রতি: %1 x %2 = %3 %4, প্রতিটি %5")
               .arg(n(asPacks.printedQty), money(asPacks.printedCostMinor), n(asPacks.pieces), word, money(asPacks.costPerPieceMinor))
         : QStringLiteral("Per pack: %1 x %2 = %3 %4 at %5 each")
               .arg(n(asPacks.printedQty), money(asPacks.printedCostMinor), n(asPacks.pieces), word, money(asPacks.costPerPieceMinor));
  inside->addWidget(entryText(packReading, kitTextTheme().bodySmall, ColorToken::fg, QStringLiteral("invoice-scan-pack-read-pack-") + key, panel));
  QPushButton *perPack = packStepButton(trEnBn(bn, QStringLiteral("It’s per pack"), QStringLiteral("এটি প্যাক প্রতি")),
                                        QStringLiteral("invoice-scan-pack-choose-pack-") + key, QStringLiteral("outlined"), inputs_.enabled, panel);
  // Sends the factor, not converted figures; the host does the conversion. b is copied, so the
  // factor sent is the one this question was asked with.
  connect(perPack, &QPushButton::clicked, this, [this, b] {
    if (inputs_.enabled && callbacks_.onApply) callbacks_.onApply(b);
  });
  inside->addWidget(perPack, 0, Qt::AlignLeft);
  const ScanBasisReading &asPieces = readings[1];
  const QString pieceReading = bn ? QStringLiteral("প্রতি %1: %2 %3, প্রতিটি %4").arg(single, n(asPieces.printedQty), word, money(asPieces.printedCostMinor))
                                  : QStringLiteral("Per %1: %2 %3 at %4 each").arg(single, n(asPieces.printedQty), word, money(asPieces.printedCostMinor));
  inside->addWidget(entryText(pieceReading, kitTextTheme().bodySmall, ColorToken::fg, QStringLiteral("invoice-scan-pack-read-piece-") + key, panel));
  QPushButton *perPiece = packStepButton(bn ? QStringLiteral("এটি প্রতি ") + single : QStringLiteral("It’s per ") + single,
                                         QStringLiteral("invoice-scan-pack-choose-piece-") + key, QStringLiteral("outlined"), inputs_.enabled, panel);
  // The figures already count pieces under this answer, so nothing is converted and the host is
  // only told that the line was checked.
  connect(perPiece, &QPushButton::clicked, this, [this] {
    if (inputs_.enabled && callbacks_.onAcknowledge) callbacks_.onAcknowledge(true);
  });
  inside->addWidget(perPiece, 0, Qt::AlignLeft);
  column_->addWidget(panel);
}

void InvoiceScanPackStep::buildConflict(bool bn) {
  const QString &key = inputs_.rowKey;
  const ScanPackBasis &basis = inputs_.basis;
  const QString word = packStepCountWord(inputs_.dosageForm, 1, bn);
  const QString printed = basis.printedText;
  const QString n = localizedInt(basis.printedCount, bn);
  // The 0 stands in for a missing stored count. Only the disagree text quotes this number.
  const QString b = localizedInt(basis.productCount.value_or(0), bn);
  QString text;
  // A conflict without a stated reason falls back to the measure text, which quotes neither the
  // printed nor the stored count and so needs neither to be known.
  switch (basis.conflict.value_or(ScanPackConflict::measure)) {
    case ScanPackConflict::disagree:
      // All values go into one arg() call, which replaces the places in a single pass. Chained
      // calls would also replace a "%2" that happened to stand in the printed text. For a printed
      // "30's" counted as 30 and a stored 14, it says 30 to a pack against 14.
      text = bn ? QStringLiteral("চালানে লেখা %1 (প্রতি প্যাকে %2), কিন্তু এই পণ্যটি প্রতি প্যাকে %3 হিসেবে সংরক্ষিত। কিছুই রূপান্তর করা হয়নি — "
                                 "নিচের পরিমাণ ও দর একক %4 হিসেবে গণনা হবে।")
                      .arg(printed, n, b, word)
                : QStringLiteral("The invoice prints %1 (%2 to a pack) but this product is stored %3 to a pack. Nothing was converted — "
                                 "the Qty and rate below count single %4.")
                      .arg(printed, n, b, word);
      break;
    case ScanPackConflict::measure:
      text = bn ? QStringLiteral("এই পণ্যের প্যাক সংখ্যাটি একটি পাত্রে কতটা আছে তা মাপে, %1 গোনে না। কিছুই রূপান্তর করা হয়নি — নিচের পরিমাণ ও দর প্রতি এককে লিখুন।")
                      .arg(word)
                : QStringLiteral("This product’s pack figure measures what one container holds, not a count of %1. Nothing was converted — "
                                 "enter the Qty and rate below per single unit.")
                      .arg(word);
      break;
    case ScanPackConflict::noFactor:
      text = bn ? QStringLiteral("চালানে লেখা %1 (প্রতি প্যাকে %2); এই পণ্যের কোনো প্যাক সাইজ সংরক্ষিত নেই। কিছুই রূপান্তর করা হয়নি — "
                                 "নিচের পরিমাণ ও দর একক %3 হিসেবে গণনা হবে।")
                      .arg(printed, n, word)
                : QStringLiteral("The invoice prints %1 (%2 to a pack); this product has no pack size on record. Nothing was converted — "
                                 "the Qty and rate below count single %3.")
                      .arg(printed, n, word);
      break;
  }
  QVBoxLayout *inside = nullptr;
  TonePanel *panel = packStepPanel(ColorToken::warningSubtle, ColorToken::warning, QStringLiteral("invoice-scan-pack-conflict-") + key, this, &inside);
  inside->addWidget(entryText(text, kitTextTheme().bodyMedium, ColorToken::warningStrong, QStringLiteral("invoice-scan-pack-conflict-text-") + key, panel));
  // Without an offered count there is no factor to convert by, and the confirmation row below is
  // the only answer.
  if (basis.offeredCount) {
    const qint64 factor = *basis.offeredCount;
    auto *fixBox = new QWidget(panel);
    fixBox->setObjectName(QStringLiteral("invoice-scan-pack-fix-") + key);
    auto *fixColumn = new QVBoxLayout(fixBox);
    fixColumn->setContentsMargins(0, 0, 0, 0);
    fixColumn->addWidget(new GrnQtyPackWarning({inputs_.quantity, factor, inputs_.dosageForm, inputs_.enabled},
                                               [this, factor] {
                                                 if (inputs_.enabled && callbacks_.onApply) callbacks_.onApply(factor);
                                               },
                                               fixBox));
    // Asked with the same quantity and factor as the warning itself was given. A hidden box takes
    // no space or spacing in the panel, so nothing shows between the text and the confirmation.
    fixBox->setVisible(grnQtyPackWarningShows(inputs_.quantity, factor));
    inside->addWidget(fixBox);
  }
  // Unlike the button for single pieces above, this row can also report false, which takes a
  // confirmation back.
  auto *ack = new ScanAckRow(QStringLiteral("invoice-scan-pack-ack-") + key,
                             trEnBn(bn, QStringLiteral("Checked — the quantity and rate are per single unit"),
                                    QStringLiteral("যাচাই করেছি — পরিমাণ ও দর প্রতি এককে")),
                             [this](bool value) {
                               // No test of enabled is needed here, because the row makes no
                               // report while it is disabled.
                               if (callbacks_.onAcknowledge) callbacks_.onAcknowledge(value);
                             },
                             panel);
  ack->setState(inputs_.acknowledged, inputs_.enabled);
  inside->addWidget(ack);
  column_->addWidget(panel);
}

}  // namespace tavro
