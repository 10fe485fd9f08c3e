/*
 * Builds the summary of a payment from one set of figures: labelled amounts in a box and, when
 * part of the sale goes on account, a note below it. The constructor decides which lines appear
 * and hands each to summaryLine, which lays out label and amount. Amounts stay in whole minor
 * units until formatPayTotal turns them into text, so no sum is done on rounded values.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary_p.h"

#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

QString formatPayTotal(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

namespace pay_summary_detail {

// The label takes the stretch, so in a narrow box it gives way before the amount does. The amount
// is named after its line, as in pos-pay-remaining-amount.
void summaryLine(QWidget *box, QVBoxLayout *column, const char *key, const QString &label, qint64 amount, bool bn,
                 ColorToken tone) {
  auto *line = new QWidget(box);
  line->setObjectName(QString::fromLatin1(key));
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  auto *name = new PosElidedLabel(label, line);
  setTextTone(name, tone);
  row->addWidget(name, 1);
  QLabel *value = posLabel(line, formatPayTotal(amount, bn));
  value->setObjectName(QString::fromLatin1(key) + QStringLiteral("-amount"));
  value->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  setTextTone(value, tone);
  row->addWidget(value);
  column->addWidget(line);
}

}  // namespace pay_summary_detail

PosPaySummary::PosPaySummary(const PosPaySummaryFigures &f, bool bn, QWidget *parent) : QWidget(parent) {
  using namespace pay_summary_detail;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(6);
  auto *box = new QFrame(this);
  box->setObjectName(QStringLiteral("pos-pay-summary"));
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#pos-pay-summary { background: %1; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  // A negative remainder is shown as zero: -50 gives 0, while 50 stays 50.
  const qint64 due = std::max<qint64>(0, f.remainingMinor);
  // A name made of blanks is trimmed to nothing and treated like no name, which selects the
  // general wording below.
  const QString name = f.customerName ? f.customerName->trimmed() : QString();
  // `paidMinor` includes the part on account, so that part is taken out of what is collected now:
  // 1000 paid with 400 on account gives 600 collected and 400 to the due. With nothing on account,
  // one total and one settled or outstanding line are enough.
  if (f.onAccountMinor > 0) {
    const QString dueLabel = name.isEmpty()
                                 ? trEnBn(bn, QStringLiteral("To customer's due"), QStringLiteral("গ্রাহকের বাকির খাতায়"))
                                 : (bn ? name + QStringLiteral("-এর বাকির খাতায়") : QStringLiteral("To ") + name + QStringLiteral("'s due"));
    summaryLine(box, column, "pos-pay-collecting-now", trEnBn(bn, QStringLiteral("Collecting now"), QStringLiteral("এখন আদায়")),
                f.paidMinor - f.onAccountMinor, bn, ColorToken::fg);
    summaryLine(box, column, "pos-pay-to-customer-due", dueLabel, f.onAccountMinor, bn, ColorToken::danger);
    summaryLine(box, column, "pos-pay-remaining", trEnBn(bn, QStringLiteral("Remaining"), QStringLiteral("অবশিষ্ট")), due, bn,
                due == 0 ? ColorToken::fgMuted : ColorToken::danger);
  } else {
    summaryLine(box, column, "pos-pay-tender-total", trEnBn(bn, QStringLiteral("Tender total"), QStringLiteral("মোট পেমেন্ট")),
                f.paidMinor, bn, ColorToken::fg);
    // Agrees with `due`: a remainder of 0 or less is settled and shows 0, while 1 is already
    // outstanding.
    const bool settled = f.remainingMinor < 1;
    summaryLine(box, column, "pos-pay-settled",
                settled ? trEnBn(bn, QStringLiteral("Settled"), QStringLiteral("পরিশোধিত"))
                        : trEnBn(bn, QStringLiteral("Outstanding"), QStringLiteral("বাকি")),
                due, bn, settled ? ColorToken::success : ColorToken::danger);
  }
  // Appears whenever cash is among the tenders, even when the change is zero; the amount is taken
  // as given and not worked out here.
  if (f.hasCash) {
    summaryLine(box, column, "pos-pay-change-due", trEnBn(bn, QStringLiteral("Change due"), QStringLiteral("ফেরত")),
                f.changeMinor, bn, ColorToken::success);
  }
  outer->addWidget(box);
  if (f.onAccountMinor > 0) {
    const QString amount = formatPayTotal(f.onAccountMinor, bn);
    const QString text =
        bn ? amount + QStringLiteral(" এখন আদায় হচ্ছে না — ") + (name.isEmpty() ? QStringLiteral("গ্রাহকের") : name + QStringLiteral("-এর")) +
                 QStringLiteral(" বাকির খাতায় যোগ হবে।")
           : amount + QStringLiteral(" is NOT collected now — it goes on ") +
                 (name.isEmpty() ? QStringLiteral("the customer's") : name + QStringLiteral("'s")) + QStringLiteral(" due.");
    QLabel *note = posLabel(this, text, true, true);
    note->setObjectName(QStringLiteral("pos-pay-on-account-note"));
    note->setWordWrap(true);
    outer->addWidget(note);
  }
}

}  // namespace tavro
