/*
 * Decides whether a typed quantity looks like a box count entered as pieces, and shows a note with
 * a correction button when it does. The constructor, setInputs and a language switch all lead to
 * refresh, which derives visibility, texts and button state from the stored inputs. The button
 * changes no quantity itself; it calls the host's callback.
 */
#include "tavrolinde_mobile/src/widgets/grn_qty_pack_warning.h"

#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace tavro {

// With a box of 10, quantities 3 and 25 show the warning, while 30 (three full boxes) and 0 do
// not. A box size of 1 divides every quantity, so sizes below 2 are ruled out first.
bool grnQtyPackWarningShows(qint64 enteredQuantity, qint64 packSize) {
  if (packSize < 2 || enteredQuantity <= 0) return false;
  if (enteredQuantity >= packSize && enteredQuantity % packSize == 0) return false;
  // A quantity so large that its boxes' worth of pieces cannot be counted is no box count either.
  return enteredQuantity <= std::numeric_limits<qint64>::max() / packSize;
}

GrnQtyPackWarning::GrnQtyPackWarning(const GrnQtyPackWarningInputs &inputs, std::function<void()> onFix,
                                     QWidget *parent)
    : QWidget(parent), inputs_(inputs), onFix_(std::move(onFix)) {
  setObjectName(QStringLiteral("grn-line-qty-pack-warning-box"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(8);
  text_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("grn-line-qty-pack-warning"), this);
  layout->addWidget(text_);
  fix_ = new QPushButton(this);
  fix_->setObjectName(QStringLiteral("grn-line-qty-pack-fix"));
  fix_->setProperty(kVariantProperty, QStringLiteral("outlined"));
  setEntryButtonHeight(fix_, 48);
  // Reads the inputs at the moment of the click, so a later setInputs applies without
  // reconnecting. An empty callback is allowed.
  connect(fix_, &QPushButton::clicked, this, [this] {
    if (inputs_.fixEnabled && onFix_) onFix_();
  });
  layout->addWidget(fix_, 0, Qt::AlignLeft);
  // A QWidget subclass does not paint a style sheet background without this attribute. The rule
  // selects by object name, which keeps the border and background off the label and button inside.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#grn-line-qty-pack-warning-box { background: %1; border: 1px solid %2; border-radius: 8px; }")
        .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warning));
  });
  refresh();
  // A language switched while it shows: the note and its button turn to it.
  watchLocale(this, [this] { refresh(); });
}

// Hosts may call this freely: equal inputs change nothing and skip the redraw.
void GrnQtyPackWarning::setInputs(const GrnQtyPackWarningInputs &inputs) {
  if (inputs == inputs_) return;
  inputs_ = inputs;
  refresh();
}

// While hidden, the old texts are left as they are; they are rewritten before the note is of use
// again, because showing it passes through here too.
void GrnQtyPackWarning::refresh() {
  const qint64 q = inputs_.enteredQuantity;
  const qint64 p = inputs_.packSize;
  const bool shows = grnQtyPackWarningShows(q, p);
  setVisible(shows);
  if (!shows) return;
  const bool bn = isBengaliContext(this);
  const QString word = packUnitCountWord(packPieceUomToken(inputs_.dosageForm, p), bn);
  const QString qt = localizedInt(q, bn);
  const QString pt = localizedInt(p, bn);
  if (bn) {
    text_->setText(QStringLiteral("এই পণ্যটি বাক্সে %1টি করে আসে। আপনি লিখেছেন %2 — এটি %2 %3, %2 বাক্স নয়। "
                                  "চালানে %2 বাক্স লেখা থাকলে চাপুন:")
                       .arg(pt, qt, word));
    // The product cannot overflow, because grnQtyPackWarningShows has already refused quantities
    // above the qint64 maximum divided by the box size. For 8 entered with a box of 30, the button
    // offers 8 boxes → 240.
    fix_->setText(QStringLiteral("এটি %1 বাক্স → %2").arg(qt, localizedInt(q * p, bn)));
  } else {
    text_->setText(QStringLiteral("This item comes %1 to a box. You entered %2 — that's %2 %3, not %2 boxes. "
                                  "If the challan says %2 boxes, tap:")
                       .arg(pt, qt, word));
    fix_->setText(QStringLiteral("It's %1 boxes → %2").arg(qt, localizedInt(q * p, bn)));
  }
  fix_->setEnabled(inputs_.fixEnabled);
}

}  // namespace tavro
