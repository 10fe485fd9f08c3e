/*
 * Works out what a receipt takes beyond its purchase order, words the findings in English or
 * Bengali, and shows them in two panels. A receipt line counts in overReceiptLines when it names
 * an order line and in offPoLines when it does not, so no line can end up in both lists. Both
 * lists travel in GrnPoVarianceGateInput to GrnPoVarianceGate::setInput, which throws its old
 * content away and builds it anew for a refusal. GrnAcceptedVariancePanel is filled once, in its
 * constructor, so a changed list needs a new panel.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate_p.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace tavro {

namespace {

// A line without a product name is shown by its product id, so the user can still tell which one
// is meant.
QString varianceName(const GoodsReceiptLineDto &line) { return line.productName.isEmpty() ? line.productId : line.productName; }

// The rule selects by object name, so the tint and border stay on the panel and do not spread to
// the labels inside it. `name` must therefore equal the panel's own object name. The alpha goes in
// as QColor's integer from 0 to 255, so the fill's 0.10 comes out near 25. Without `borderAlpha`
// the border is switched off outright.
QString tintCss(const ViraroziColors &colors, ColorToken tone, const char *name, std::optional<qreal> borderAlpha) {
  QColor fill = colors.get(tone);
  fill.setAlphaF(0.10);
  QString css = QStringLiteral("#%1 { background: rgba(%2, %3, %4, %5); border-radius: 12px; ")
                    .arg(QString::fromLatin1(name))
                    .arg(fill.red())
                    .arg(fill.green())
                    .arg(fill.blue())
                    .arg(fill.alpha());
  if (borderAlpha) {
    QColor border = colors.get(tone);
    border.setAlphaF(*borderAlpha);
    css += QStringLiteral("border: 1px solid rgba(%1, %2, %3, %4); ").arg(border.red()).arg(border.green()).arg(border.blue()).arg(border.alpha());
  } else {
    css += QStringLiteral("border: none; ");
  }
  return css + QStringLiteral("}");
}

// The weight is applied after entryText has made the label, by setting a font built from the same
// style; without a weight the font from entryText stays.
QLabel *varianceText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                     std::optional<int> weight = std::nullopt) {
  QLabel *label = entryText(text, style, tone, key, parent);
  if (weight) label->setFont(kitFont(style, weight));
  return label;
}

// Plain digits without grouping, in the Bengali sentences too: 12000 is written 12000.
QString plainInt(qint64 value) { return QString::number(value); }

}  // namespace

// Adds up the receipt per order line before comparing, because several receipt lines may draw on
// one order line. With 100 ordered, 60 received earlier and two receipt lines of 30 and 25, the
// total is 55 and the overage 55 + 60 - 100 = 15, though either line alone would still fit.
// Entries come only from `orderLines`, so an empty order list gives an empty result.
QList<GrnLocalVarianceLine> overReceiptLines(const QList<GoodsReceiptLineDto> &receiptLines,
                                             const QList<PurchaseOrderLineDto> &orderLines) {
  QHash<QString, qint64> totals;
  QHash<QString, QString> names;
  for (const GoodsReceiptLineDto &line : receiptLines) {
    // The exact opposite of the test in offPoLines. The two must change together, or a line would
    // be counted twice or not at all.
    if (!line.poLineId || line.poLineId->isEmpty()) continue;
    totals[*line.poLineId] += line.qtyReceived;
    // The first receipt line with a name settles the name for its order line; later, different
    // names are ignored.
    if (!names.contains(*line.poLineId) && !line.productName.isEmpty()) names.insert(*line.poLineId, line.productName);
  }
  QList<GrnLocalVarianceLine> over;
  for (const PurchaseOrderLineDto &order : orderLines) {
    const auto found = totals.constFind(order.id);
    // An order line this receipt does not touch is passed over even if earlier receipts already
    // exceeded it: 10 ordered and 12 received before gives no entry when nothing is taken now.
    if (found == totals.constEnd() || *found <= 0) continue;
    const qint64 by = *found + order.qtyReceived - order.qtyOrdered;
    // Filling the order exactly gives 0 and is not a variance.
    if (by <= 0) continue;
    // The receipt line's name, else the order's own, before any id.
    const QString name = names.value(order.id, order.productName.isEmpty() ? order.productId : order.productName);
    over.append(GrnLocalVarianceLine{order.id, name, *found, order.qtyOrdered, order.qtyReceived, by});
  }
  return over;
}

// Gives one entry per receipt line and merges nothing, so the same product on two such lines
// appears twice, each under its own receipt line id. The three order figures stay unset because
// there is no order line to take them from.
QList<GrnLocalVarianceLine> offPoLines(const QList<GoodsReceiptLineDto> &receiptLines) {
  QList<GrnLocalVarianceLine> off;
  for (const GoodsReceiptLineDto &line : receiptLines) {
    if (line.poLineId && !line.poLineId->isEmpty()) continue;
    off.append(GrnLocalVarianceLine{line.id, varianceName(line), line.qtyReceived, std::nullopt, std::nullopt, std::nullopt});
  }
  return off;
}

QString grnOffPoLineText(const GrnLocalVarianceLine &line, bool bn) {
  return bn ? line.productName + QStringLiteral(" — ") + plainInt(line.quantity) + QStringLiteral(" নেওয়া হচ্ছে")
            : line.productName + QStringLiteral(" — receiving ") + plainInt(line.quantity);
}

// The two languages put the figures in a different order, Bengali naming the ordered quantity
// first, so each sentence is joined separately. With 100 ordered, 60 before and 55 now, the
// English ends "receiving 55 against an order for 100 (60 already received) — 15 over". Lines from
// overReceiptLines have all three figures set; the zeros stand in for a line made without them.
QString grnOverLineText(const GrnLocalVarianceLine &line, bool bn) {
  const QString ordered = plainInt(line.ordered.value_or(0));
  const QString before = plainInt(line.previouslyReceived.value_or(0));
  const QString by = plainInt(line.overBy.value_or(0));
  if (bn) {
    return line.productName + QStringLiteral(" — ") + ordered + QStringLiteral(" অর্ডারের বিপরীতে ") + plainInt(line.quantity) +
           QStringLiteral(" (") + before + QStringLiteral(" আগেই নেওয়া) — ") + by + QStringLiteral(" বেশি");
  }
  return line.productName + QStringLiteral(" — receiving ") + plainInt(line.quantity) + QStringLiteral(" against an order for ") +
         ordered + QStringLiteral(" (") + before + QStringLiteral(" already received) — ") + by + QStringLiteral(" over");
}

// An entry in `names` wins even when its text is empty, since the test is whether the key is
// there. The kind is compared with "off_po" exactly, and any other kind is worded as an
// over-receipt.
QString grnAcceptedLineText(const GrnAcceptedVarianceLine &line, bool bn, const QHash<QString, QString> &names) {
  const QString name = names.contains(line.grnLineId) ? names.value(line.grnLineId) : line.productId;
  const QString received = plainInt(line.qtyReceived);
  if (line.kind == QLatin1String("off_po")) {
    return bn ? name + QStringLiteral(" — ") + received + QStringLiteral(" নেওয়া হয়েছে, অর্ডারে ছিল না")
              : name + QStringLiteral(" — received ") + received + QStringLiteral(", not on the order");
  }
  // A figure that was not recorded reads as 0 in the sentence.
  const QString ordered = plainInt(line.qtyOrdered.value_or(0));
  const QString before = plainInt(line.qtyPreviouslyReceived.value_or(0));
  const QString by = plainInt(line.overBy.value_or(0));
  if (bn) {
    return name + QStringLiteral(" — ") + ordered + QStringLiteral(" অর্ডারের বিপরীতে ") + received + QStringLiteral(" (") + before +
           QStringLiteral(" আগেই নেওয়া) — ") + by + QStringLiteral(" বেশি");
  }
  return name + QStringLiteral(" — received ") + received + QStringLiteral(" against an order for ") + ordered + QStringLiteral(" (") +
         before + QStringLiteral(" already received) — ") + by + QStringLiteral(" over");
}

// Leaves the gate hidden with an empty column; nothing shows until setInput is called with
// `refused` set. Either callback may be empty, as the click handlers test them first.
GrnPoVarianceGate::GrnPoVarianceGate(std::function<void()> onAccept, std::function<void()> onFix, QWidget *parent)
    : QFrame(parent), onAccept_(std::move(onAccept)), onFix_(std::move(onFix)) {
  setObjectName(QStringLiteral("grn-po-variance-gate"));
  setAttribute(Qt::WA_StyledBackground, true);
  // The name given here repeats the object name set above. If the two differ, the rule matches
  // nothing and the tint is lost.
  bindStyleSheet(this, [](const ViraroziColors &colors) { return tintCss(colors, ColorToken::warning, "grn-po-variance-gate", 0.35); });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 12);
  hide();
}

// Must be given the whole state each time, since nothing is carried over from the previous input.
// An input that is not refused leaves the gate hidden and without content.
void GrnPoVarianceGate::setInput(const GrnPoVarianceGateInput &input) {
  // The call may come from a click on a button inside this content, and deleting that button while
  // its signal is still being delivered would crash, so the deletion waits for the event loop.
  // Hiding takes the old content out of sight and out of the layout's space at once, and the
  // cleared pointer keeps a later call from touching a deleted widget.
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  setVisible(input.refused);
  if (!input.refused) return;
  const bool bn = input.bengali;
  content_ = new QWidget(this);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const TextTheme &theme = kitTextTheme();
  column->addWidget(varianceText(trEnBn(bn, QStringLiteral("This receipt takes more than the order asked for"),
                                        QStringLiteral("এই রিসিটে অর্ডারের চেয়ে বেশি নেওয়া হচ্ছে")),
                                 theme.titleSmall, ColorToken::fg, QStringLiteral("grn-po-variance-title"), content_, QFont::DemiBold));
  column->addWidget(varianceText(
      trEnBn(bn,
             QStringLiteral("The server refused this finalize — the purchase order does not cover everything on the receipt. Check it "
                            "against the challan: accept it if the goods really arrived, or fix the lines first. Accepting is recorded "
                            "against your manager PIN."),
             QStringLiteral("সার্ভার এই রিসিট চূড়ান্ত করতে অস্বীকার করেছে — পারচেজ অর্ডারে এর সবকিছু নেই। চালানের সাথে মিলিয়ে দেখুন: পণ্য সত্যিই এসে "
                            "থাকলে গ্রহণ করুন, না হলে আগে লাইনগুলো ঠিক করুন। গ্রহণ করলে তা আপনার ম্যানেজার পিনের নামে রেকর্ড হবে।")),
      theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-po-variance-explanation"), content_));
  // These lines depend on the receipt alone, so they can be listed while the order's figures are
  // still loading or cannot be read.
  if (!input.offLines.isEmpty()) {
    column->addWidget(varianceText(trEnBn(bn, QStringLiteral("Not on the order:"), QStringLiteral("অর্ডারে নেই:")), theme.bodySmall,
                                   ColorToken::fg, QStringLiteral("grn-po-variance-off-po-heading"), content_, QFont::DemiBold));
    for (const GrnLocalVarianceLine &line : input.offLines) {
      column->addWidget(varianceText(grnOffPoLineText(line, bn), theme.bodySmall, ColorToken::fg,
                                     QStringLiteral("grn-po-variance-off-po-") + line.key, content_));
    }
  }
  if (!input.overLines.isEmpty()) {
    column->addWidget(varianceText(trEnBn(bn, QStringLiteral("More than ordered:"), QStringLiteral("অর্ডারের চেয়ে বেশি:")), theme.bodySmall,
                                   ColorToken::fg, QStringLiteral("grn-po-variance-over-heading"), content_, QFont::DemiBold));
    // The key in the object name is the order line id here and the receipt line id in the list
    // above; the differing prefixes keep the two lists' labels apart.
    for (const GrnLocalVarianceLine &line : input.overLines) {
      column->addWidget(varianceText(grnOverLineText(line, bn), theme.bodySmall, ColorToken::fg,
                                     QStringLiteral("grn-po-variance-over-") + line.key, content_));
    }
  }
  if (input.figuresLoading) {
    column->addWidget(varianceText(trEnBn(bn, QStringLiteral("Reading the order’s current quantities…"),
                                          QStringLiteral("অর্ডারের বর্তমান পরিমাণ আনা হচ্ছে…")),
                                   theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-po-variance-figures-loading"), content_));
  }
  if (input.figuresUnavailable) {
    column->addWidget(varianceText(
        trEnBn(bn,
               QStringLiteral("The order cannot be read right now, so the exact overage cannot be shown — and a number that cannot be "
                              "shown cannot be approved. Try again once you are back online."),
               QStringLiteral("অর্ডারটি এখন পড়া যাচ্ছে না, তাই ঠিক কত বেশি হচ্ছে তা দেখানো যাচ্ছে না — আর যে সংখ্যা দেখানো যায় না তা গ্রহণও করা যায় "
                              "না। সংযোগ ফিরে এলে আবার চেষ্টা করুন।")),
        theme.bodySmall, ColorToken::danger, QStringLiteral("grn-po-variance-figures-unavailable"), content_));
  }
  // Side by side where they fit, one under the other on a narrow window: a row that cannot wrap would hold the
  // whole page wider than the window and cut the accept button off.
  auto *buttons = new WrapRow(content_, 8);
  auto *accept = new QPushButton(trEnBn(bn, QStringLiteral("The goods arrived — accept and finalize"),
                                        QStringLiteral("পণ্য এসেছে — গ্রহণ করে চূড়ান্ত করুন")),
                                 buttons);
  accept->setObjectName(QStringLiteral("grn-po-variance-accept"));
  accept->setProperty("variant", QStringLiteral("filled"));
  // Accepting waits for the figures, so that nobody approves an overage that is not on the screen.
  // Fixing the lines needs no figures and is held back only by `busy`: with `figuresUnavailable`
  // set and nothing under way, accept is disabled and fix still works.
  accept->setEnabled(!input.busy && !input.figuresLoading && !input.figuresUnavailable);
  auto *fix = new QPushButton(trEnBn(bn, QStringLiteral("Fix the lines first"), QStringLiteral("আগে লাইনগুলো ঠিক করুন")), buttons);
  fix->setObjectName(QStringLiteral("grn-po-variance-fix"));
  fix->setProperty("variant", QStringLiteral("outlined"));
  fix->setEnabled(!input.busy);
  // Calling an empty std::function throws, hence the test. The callback is read from the member at
  // the time of the click.
  connect(accept, &QPushButton::clicked, this, [this] {
    if (onAccept_) onAccept_();
  });
  connect(fix, &QPushButton::clicked, this, [this] {
    if (onFix_) onFix_();
  });
  buttons->add(accept);
  buttons->add(fix);
  column->addSpacing(4);
  column->addWidget(buttons);
  // layout() is the column installed by the constructor; its margins surround whatever content is
  // current.
  layout()->addWidget(content_);
  content_->show();  // at once, not on the next turn of the event loop
}

// `accepted` and `names` are read only while the labels are made, so the caller need not keep them
// afterwards.
GrnAcceptedVariancePanel::GrnAcceptedVariancePanel(const QList<GrnAcceptedVarianceLine> &accepted,
                                                   const QHash<QString, QString> &names, bool bn, QWidget *parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("grn-po-variance-accepted"));
  setAttribute(Qt::WA_StyledBackground, true);
  // No border alpha is passed, which sets this panel apart from the gate with its outlined warning
  // tint.
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return tintCss(colors, ColorToken::info, "grn-po-variance-accepted", std::nullopt);
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  const TextTheme &theme = kitTextTheme();
  column->addWidget(varianceText(trEnBn(bn, QStringLiteral("A variance on this receipt was accepted"),
                                        QStringLiteral("এই রিসিটের অতিরিক্ত অংশ গ্রহণ করা হয়েছে")),
                                 theme.titleSmall, ColorToken::fg, {}, this, QFont::DemiBold));
  column->addWidget(varianceText(
      trEnBn(bn,
             QStringLiteral("A manager confirmed these goods arrived even though the purchase order did not cover them. Recorded with "
                            "the receipt."),
             QStringLiteral("পারচেজ অর্ডারে না থাকা সত্ত্বেও একজন ম্যানেজার নিশ্চিত করেছেন যে এই পণ্যগুলো এসেছে। রিসিটের সাথে রেকর্ড করা আছে।")),
      theme.bodySmall, ColorToken::fgMuted, {}, this));
  for (const GrnAcceptedVarianceLine &line : accepted) {
    column->addWidget(varianceText(grnAcceptedLineText(line, bn, names), theme.bodySmall, ColorToken::fg,
                                   QStringLiteral("grn-po-variance-accepted-") + line.grnLineId, this));
  }
  // An explicit hide lasts when the parent is shown later, so an empty list keeps its title out of
  // sight as well. With lines and a parent, the panel appears together with the parent.
  setVisible(!accepted.isEmpty());
}

}  // namespace tavro
