/*
 * Builds the part of an invoice scan where a typed total is set against the sum of the lines, plus
 * a toned notice row with an icon and a text in two languages. Data comes in as one inputs value,
 * from which refresh() writes the amount, the sum, the difference and the acknowledgement row.
 * Edits go out through the callbacks and are not stored here, so the host has to hand them back
 * through setInputs(). A change of language rewrites the captions and then runs the same
 * refresh().
 */
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"

#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavro {

QString scanAmountCaption(bool bengali) {
  if (bengali) return QStringLiteral("মোট পরিমাণ (টাকা)");
  return QStringLiteral("Total amount (") + currencyCode(Money::displayCurrency()) + QLatin1Char(')');
}

// The labels are created with empty texts and filled by the tell lambda at the end, so the first
// showing and a later language switch share one path. The widgets refresh() touches must exist
// before tell runs.
InvoiceScanVarianceFields::InvoiceScanVarianceFields(InvoiceScanVarianceInputs inputs, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), inputs_(std::move(inputs)), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("invoice-scan-variance"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  amount_ = new QLineEdit(this);
  amount_->setObjectName(QStringLiteral("invoice-scan-invoice-amount"));
  // This only advises an on-screen keyboard which layout to offer; limiting what the field accepts
  // is left to the filter installed next.
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(amount_, priceInputRule());
  setEntryPrefix(amount_, sessionCurrencySymbol() + QLatin1Char(' '));
  // textEdited fires for the user's edits but not for setText(), so refresh() can write the field
  // without calling back into the host.
  connect(amount_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (callbacks_.onAmountChanged) callbacks_.onAmountChanged(text);
  });
  QWidget *captioned = entryCaptioned(QString(), amount_, this);
  column->addWidget(captioned);
  QLabel *help = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-invoice-amount-help"), this);
  column->addWidget(help);

  auto *totals = new QWidget(this);
  totals->setObjectName(QStringLiteral("invoice-scan-lines-total"));
  auto *totalsRow = new QHBoxLayout(totals);
  totalsRow->setContentsMargins(0, 0, 0, 0);
  totalsRow->setSpacing(6);
  QLabel *sumCaption = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, {}, totals);
  sumCaption->setWordWrap(false);
  totalsRow->addWidget(sumCaption, 0, Qt::AlignTop);
  sum_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("invoice-scan-lines-total-sum"), totals);
  sum_->setWordWrap(false);
  sum_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  totalsRow->addWidget(sum_, 0, Qt::AlignTop);
  delta_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-variance-delta"), totals);
  // The stretch of 1 gives the difference all the width that the caption and the sum leave over.
  totalsRow->addWidget(delta_, 1, Qt::AlignTop);
  column->addWidget(totals);

  ack_ = new ScanAckRow(QStringLiteral("invoice-scan-variance-ack"), QString(),
                        [this](bool value) {
                          if (callbacks_.onAcknowledge) callbacks_.onAcknowledge(value);
                        },
                        this);
  column->addWidget(ack_);
  // The captions in the language now in force, and again when it is switched, with the typed amount kept.
  const auto tell = [this, captioned, help, sumCaption] {
    const bool now = isBengaliContext(this);
    if (auto *caption = captioned->findChild<QLabel *>()) caption->setText(scanAmountCaption(now));
    amount_->setAccessibleName(scanAmountCaption(now));
    help->setText(trEnBn(now, QStringLiteral("Defaults to the sum of the lines. Type the total printed on the challan to compare."),
                         QStringLiteral("ডিফল্টে লাইনের যোগফল বসে। তুলনা করতে চালানে ছাপা মোট লিখুন।")));
    sumCaption->setText(trEnBn(now, QStringLiteral("Sum of lines "), QStringLiteral("লাইনের যোগফল ")));
    // The label is found by the row's object name with "-label" added. If either name changes, the
    // lookup gives null and the text silently stays empty.
    if (auto *label = ack_->findChild<QLabel *>(QStringLiteral("invoice-scan-variance-ack-label"))) {
      label->setText(trEnBn(now, QStringLiteral("I have checked this difference against the paper"),
                            QStringLiteral("কাগজের সঙ্গে এই পার্থক্য আমি যাচাই করেছি")));
    }
    // The sum and the difference also contain words or money written for the language, so they are
    // redone too. This puts inputs_.amountText back in the field, so the typed text survives a
    // switch only once the host has passed it in.
    refresh();
  };
  tell();
  watchLocale(this, tell);
}

// Replaces the whole set, with no merging: a value built without acknowledged or enabled brings in
// their defaults, false and true.
void InvoiceScanVarianceFields::setInputs(InvoiceScanVarianceInputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

void InvoiceScanVarianceFields::refresh() {
  const bool bn = isBengaliContext(this);
  // Writing only on a difference keeps the cursor where it is while the host echoes each keystroke
  // back, since setText() moves it to the end.
  if (amount_->text() != inputs_.amountText) amount_->setText(inputs_.amountText);
  amount_->setEnabled(inputs_.enabled);
  const ScanVariance &variance = inputs_.variance;
  sum_->setText(receiptMoneyText(variance.computedMinor, bn, true));
  const qint64 difference = variance.differenceMinor;
  if (difference == 0) {
    delta_->setText(trEnBn(bn, QStringLiteral("Matches the lines"), QStringLiteral("লাইনের সঙ্গে মিলেছে")));
    setEntryTone(delta_, ColorToken::success);
    delta_->setFont(kitFont(kitTextTheme().bodyMedium));
  } else {
    // The sign is carried by the wording, so the amount is formatted without it: a difference of
    // -1250 minor units formats 1250 and takes the LESS sentence, while +1250 takes MORE.
    const QString amount = receiptMoneyText(difference < 0 ? -difference : difference, bn, true);
    if (difference < 0) {
      delta_->setText(bn ? QStringLiteral("চালান লাইনের চেয়ে %1 কম").arg(amount) : QStringLiteral("Invoice is %1 LESS than the lines").arg(amount));
    } else {
      delta_->setText(bn ? QStringLiteral("চালান লাইনের চেয়ে %1 বেশি").arg(amount) : QStringLiteral("Invoice is %1 MORE than the lines").arg(amount));
    }
    setEntryTone(delta_, variance.flagged ? ColorToken::warningStrong : ColorToken::fgMuted);
    // The same label serves all cases, so the weight is set in both branches; otherwise the bold
    // of a flagged difference would stay after it was corrected.
    delta_->setFont(kitFont(kitTextTheme().bodyMedium, variance.flagged ? QFont::DemiBold : QFont::Normal));
  }
  delta_->setProperty("flagged", variance.flagged);
  // Follows the flag alone, not the size of the difference, so the threshold stays with whoever
  // computes the variance.
  ack_->setVisible(variance.flagged);
  ack_->setState(inputs_.acknowledged, inputs_.enabled);
}

InvoiceScanNotice::InvoiceScanNotice(const QString &icon, const QString &en, const QString &bn, QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("invoice-scan-notice"));
  auto *outer = new QVBoxLayout(this);
  // The 8 pixels below lie outside the toned panel, so the gap to what follows disappears together
  // with a hidden notice.
  outer->setContentsMargins(0, 0, 0, 8);
  auto *panel = new TonePanel(ColorToken::warningSubtle, std::nullopt, 8, this);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(panel);
  glyph->setObjectName(QStringLiteral("invoice-scan-notice-icon"));
  glyph->setPixmap(themedIcon(icon, ColorToken::warning, panel).pixmap(18, 18));
  row->addWidget(glyph, 0, Qt::AlignTop);
  text_ = entryText(trEnBn(this, en, bn), kitTextTheme().bodySmall, ColorToken::warning, QStringLiteral("invoice-scan-notice-text"), panel);
  row->addWidget(text_, 1);
  outer->addWidget(panel);
  // Both texts are copied into the lambda, as the constructor's reference parameters may no longer
  // be valid when the language changes.
  watchLocale(this, [this, en, bn] { text_->setText(trEnBn(this, en, bn)); });
}

}  // namespace tavro
