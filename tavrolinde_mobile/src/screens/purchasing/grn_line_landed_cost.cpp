/*
 * Compares the batch cost of a receipt line with its typed unit cost and puts the outcome into
 * words. grnLandedCostState() makes the decision; the text and the state reported by the line's
 * label both go through it, so they cannot disagree. The two labels write their text once when
 * built and again when the locale changes, and hold no link to the receipt, so new figures need
 * new labels.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_landed_cost_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <algorithm>

namespace tavro {

namespace {

// The locale is fixed at en_BD, so amounts keep that format inside the Bengali sentence too.
QString landedMoney(qint64 minor) {
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

void styleLandedText(QLabel *label) {
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = kitFont(kitTextTheme().bodySmall);
  font.setPixelSize(12);  // 12 logical pixels, as the kit sizes its text
  label->setFont(font);
  bindLabelColor(label, ColorToken::fgMuted);
}

}  // namespace

GrnLandedCostState grnLandedCostState(const GoodsReceiptLineDto &line, bool finalized) {
  // This tests whether a cost is present, not whether it is above zero: a batch cost of 0 is a
  // known cost and goes on to the comparison below.
  if (!line.batchCostMinor) {
    if (!finalized) return GrnLandedCostState::notCosted;
    // Serialized matters only once the receipt is finalized; on a draft a serialized line reads
    // "not costed yet" like the others.
    return line.isSerialized() ? GrnLandedCostState::perUnit : GrnLandedCostState::unknown;
  }
  // Compared to the paisa, without tolerance: 10001 against 10000 already differs.
  return *line.batchCostMinor == line.unitCostMinor ? GrnLandedCostState::equal : GrnLandedCostState::differs;
}

// True as soon as one line is in the differs state. Lines without a batch cost do not count, and
// an empty list gives false.
bool showGrnLandedCost(const QList<GoodsReceiptLineDto> &lines) {
  return std::any_of(lines.begin(), lines.end(), [](const GoodsReceiptLineDto &line) {
    return line.batchCostMinor && *line.batchCostMinor != line.unitCostMinor;
  });
}

QString grnLandedCostText(const GoodsReceiptLineDto &line, bool finalized, bool bn) {
  QString body;
  switch (grnLandedCostState(line, finalized)) {
    case GrnLandedCostState::notCosted: body = trEnBn(bn, QStringLiteral("not costed yet"), QStringLiteral("এখনও হিসাব হয়নি")); break;
    case GrnLandedCostState::perUnit: body = trEnBn(bn, QStringLiteral("per unit"), QStringLiteral("প্রতি ইউনিটে")); break;
    case GrnLandedCostState::equal: body = trEnBn(bn, QStringLiteral("same as typed"), QStringLiteral("টাইপের সমান")); break;
    case GrnLandedCostState::unknown: body = QStringLiteral("—"); break;
    case GrnLandedCostState::differs: {
      // Both costs are per unit, so this is the change per unit and not for the line. With a lot
      // cost of 10550 and a typed cost of 10000 it is 550, shown as a plus sign and 5.50.
      const qint64 difference = *line.batchCostMinor - line.unitCostMinor;
      // The sign is written separately and the amount passed without it, so that a space can stand
      // between them. A difference of zero does not arrive here, as that is the equal state.
      const QString sign = (difference < 1 ? QStringLiteral("−") : QStringLiteral("+")) + QLatin1Char(' ') +
                           landedMoney(difference < 0 ? -difference : difference);
      // The comparison comes before the amount in Bengali and after it in English, so the phrase
      // is built per language instead of translated word by word.
      const QString phrase = bn ? QStringLiteral("টাইপের চেয়ে ") + sign : sign + QStringLiteral(" vs typed");
      body = landedMoney(*line.batchCostMinor) + QStringLiteral(" (") + phrase + QLatin1Char(')');
      break;
    }
  }
  return trEnBn(bn, QStringLiteral("Lot cost now"), QStringLiteral("লটের বর্তমান খরচ")) + QStringLiteral(": ") + body;
}

GrnLineLandedCost::GrnLineLandedCost(const GoodsReceiptLineDto &line, bool finalized, QWidget *parent) : QLabel(parent) {
  setObjectName(QStringLiteral("grn-line-landed-cost-") + line.id);
  // The state depends on the line and on finalized but not on the language, so setting it once is
  // enough.
  markShownState(this, grnLandedCostState(line, finalized));
  styleLandedText(this);
  setText(grnLandedCostText(line, finalized, isBengaliContext(parent ? parent : this)));
  // The line is captured by value: the label can be told again after the caller's receipt data is
  // gone.
  watchLocale(this, [this, line, finalized] { setText(grnLandedCostText(line, finalized, isBengaliContext(this))); });
}

GrnLandedCostNote::GrnLandedCostNote(QWidget *parent) : QLabel(parent) {
  setObjectName(QStringLiteral("grn-detail-landed-cost-note"));
  styleLandedText(this);
  tell(isBengaliContext(parent ? parent : this));
  watchLocale(this, [this] { tell(isBengaliContext(this)); });
}

// The text holds no figures of the receipt, so the language is all it depends on.
void GrnLandedCostNote::tell(bool bengali) {
  setText(trEnBn(
      bengali,
      QStringLiteral("Lot cost now is what the lot this line fed costs today. When the lot was new that was the typed unit "
                     "cost plus this line’s share of the receipt’s freight, VAT and discount — but adding a later delivery "
                     "to the same lot re-averages it by quantity, and repricing the lot overwrites it. So it is not a "
                     "record of what this receipt landed at: the number can move after the receipt is finalized, and the "
                     "gap beside it is only today’s difference against the typed cost. Inventory, COGS and every margin "
                     "report read this figure, not the typed one."),
      QStringLiteral("লটের বর্তমান খরচ = এই লাইন যে লটে গেছে, সেই লটের আজকের খরচ। লটটি নতুন হলে তা ছিল টাইপ করা একক মূল্য + এই "
                     "লাইনের ভাড়া, ভ্যাট ও ডিসকাউন্টের ভাগ; কিন্তু পরে একই লটে নতুন ডেলিভারি যোগ হলে এটি পরিমাণ-ভিত্তিক গড়ে বদলে "
                     "যায়, আর কেউ লটের খরচ সংশোধন করলে নতুন মূল্যই বসে। তাই এটি এই রসিদে কী পড়তা হয়েছিল তার রেকর্ড নয় — রসিদ "
                     "চূড়ান্ত হওয়ার পরেও এই সংখ্যা বদলাতে পারে, আর পাশের ফারাকটি কেবল টাইপ করা মূল্যের সঙ্গে আজকের পার্থক্য। "
                     "ইনভেন্টরি, বিক্রির খরচ ও লাভের রিপোর্ট এই হিসাবটিই পড়ে — টাইপ করা মূল্য নয়।")));
}

}  // namespace tavro
