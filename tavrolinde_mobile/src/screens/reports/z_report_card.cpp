/*
 * Lays out the end-of-shift report as one column: heading, pills, sale times, then captioned
 * blocks for money, drawer, shifts, products and dispenses. The constructor does all the work in a
 * single pass, so the order of its statements is the order on screen. CardBuilder opens each block
 * and remembers it as the parent for the rows that follow, which is why a block is filled before
 * the next one is opened. Amounts travel as integers in minor units and become text only when a
 * row is made. Blocks without data are mostly left out, while totals, payments and the cash drawer
 * stay in place.
 */
#include "tavrolinde_mobile/src/screens/reports/z_report_card_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/state/z_report_csv.h"
#include "tavrolinde_mobile/src/state/z_report_rules.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavro {

namespace z_report_card_detail {

// The literals hold Bengali text, so they are decoded as UTF-8; a Latin-1 conversion would garble
// them.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

const QString kTimes = QStringLiteral("\u00D7");

// Label and value lines painted as one widget: a block whose rows come from the server without a bound
// (the cashiers) costs one widget, not two labels a row.
class PaintedRows final : public QWidget {
 public:
  // The font is set before the widget is laid out because rowHeight() measures it. The fixed
  // vertical policy holds the widget to its hinted height, so a layout neither squeezes rows out
  // of view nor stretches the block.
  PaintedRows(QList<std::pair<QString, QString>> rows, QWidget *parent) : QWidget(parent), rows_(std::move(rows)) {
    setFont(kitFont(kitTextTheme().bodyMedium, QFont::Medium));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // The height is exact and the width only a suggestion, as painting uses the real width(). With a
  // font height of 20 a row takes 24, so three rows ask for 72; an empty list asks for 0.
  QSize sizeHint() const override { return {200, int(rows_.size()) * rowHeight()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setPen(ViraroziColors::of(this).get(ColorToken::fg));
    const QFontMetrics metrics(font());
    int y = 0;
    // The value is measured first and the label gets what is left, less a gap of 12. In a width of
    // 300 with a value 80 wide the label has 208 and is cut with an ellipsis beyond that. The
    // amount itself is never shortened, and qMax keeps the label's width from going negative when
    // the value alone fills the line.
    for (const auto &[label, value] : rows_) {
      const int valueWidth = metrics.horizontalAdvance(value);
      const QRect line(0, y, width(), rowHeight());
      painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, value);
      const QRect left(0, y, qMax(0, width() - valueWidth - 12), rowHeight());
      painter.drawText(left, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(label, Qt::ElideRight, left.width()));
      y += rowHeight();
    }
  }

 private:
  // Used by both sizeHint() and paintEvent(); if the two measured rows differently, the last ones
  // would be cut off or leave a blank strip.
  int rowHeight() const { return QFontMetrics(font()).height() + 4; }
  QList<std::pair<QString, QString>> rows_;
};

// Builds the card's column of blocks.
class CardBuilder {
 public:
  // Takes no ownership of the card or the column. current_ is still null here and has to be set,
  // directly or through block(), before row() or muted() use it as a parent.
  CardBuilder(QWidget *card, QVBoxLayout *column, bool bn) : card_(card), column_(column), bn_(bn) {}

  QString money(qint64 minor) const { return reportsMoney(minor, bn_, false); }
  // The member hides the namespace function of the same name, so the call is qualified;
  // unqualified it would find only this two-argument member.
  QString tr(const char *en, const char *bn) const { return z_report_card_detail::tr(bn_, en, bn); }

  // A divider, then a block with its caption; rows go into the returned block.
  QVBoxLayout *block(const QString &caption, const QString &name) {
    column_->addSpacing(10);
    column_->addWidget(reportsDivider(card_));
    column_->addSpacing(8);
    auto *holder = new QWidget(card_);
    // The name sits on the holder, so a whole block can be found as one widget with its caption
    // and rows inside.
    holder->setObjectName(name);
    auto *rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    QLabel *label = reportsLabel(caption, kitTextTheme().labelSmall, ColorToken::fgMuted, holder, QFont::DemiBold);
    // font() gives read-only access, so the spacing is set on a copy that is then handed back to
    // the label.
    QFont spaced = label->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    label->setFont(spaced);
    rows->addWidget(label);
    column_->addWidget(holder);
    // From here on row() and muted() create their labels inside this block. They take the target
    // layout separately, so the layout passed to them should be the one returned by the latest
    // block() call.
    current_ = holder;
    return rows;
  }

  QLabel *row(QVBoxLayout *rows, const QString &label, const QString &value, bool emphasis = false,
              std::optional<ColorToken> tone = std::nullopt, bool bold = false, const QString &name = QString()) {
    // Created without a parent; addLayout() below hands it to the block's layout, which then owns
    // it.
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    // Emphasis enlarges both sides and makes both bold, while `bold` touches only the value. The
    // tone colours only the value too, so the label keeps the normal foreground.
    const TextStyle &style = emphasis ? kitTextTheme().bodyLarge : kitTextTheme().bodyMedium;
    const int weight = emphasis || bold ? QFont::Bold : QFont::Medium;
    QLabel *left = reportsLabel(label, style, ColorToken::fg, current_, emphasis ? QFont::Bold : QFont::Medium);
    // Wrapping together with the stretch of 1 lets a long label fold onto more lines while the
    // amount keeps the width it needs.
    left->setWordWrap(true);
    QLabel *right = reportsLabel(value, style, tone.value_or(ColorToken::fg), current_, weight);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Values without a name of their own share "z-card-value", so a figure that must be looked up
    // by itself needs a distinct name.
    right->setObjectName(name.isEmpty() ? QStringLiteral("z-card-value") : name);
    // Stores the colour token as a number on the label, where it can be read back without
    // comparing actual colours, which depend on the theme.
    right->setProperty("tone", int(tone.value_or(ColorToken::fg)));
    line->addWidget(left, 1);
    line->addWidget(right);
    rows->addLayout(line);
    return right;
  }

  QLabel *muted(QVBoxLayout *rows, const QString &text, bool italic, const QString &name = QString()) {
    QLabel *label = reportsLabel(text, kitTextTheme().bodySmall, ColorToken::fgMuted, current_);
    label->setWordWrap(true);
    if (italic) {
      QFont font = label->font();
      font.setItalic(true);
      label->setFont(font);
    }
    // Unlike row() there is no default name: a muted line that gets none stays unnamed.
    if (!name.isEmpty()) label->setObjectName(name);
    rows->addWidget(label);
    return label;
  }

  QWidget *card_;
  QVBoxLayout *column_;
  QWidget *current_ = nullptr;
  bool bn_;
};

}  // namespace z_report_card_detail

namespace zrc = z_report_card_detail;

QString zReportFormatVariance(qint64 varianceMinor, bool bn) {
  // Zero is a bare "0" with no sign and no money formatting. Otherwise the sign is written here
  // and the formatter receives a positive amount: 1250 gives "+" and the text for 1250, -1250
  // gives "-" and the same text.
  if (varianceMinor == 0) return QStringLiteral("0");
  if (varianceMinor > 0) return QLatin1Char('+') + reportsMoney(varianceMinor, bn, false);
  return QLatin1Char('-') + reportsMoney(-varianceMinor, bn, false);
}

QString zReportDhakaClock(const std::optional<qint64> &epochSeconds) {
  // Only an absent time becomes the dash. A stored 0 counts as present and is formatted as a clock
  // time.
  return epochSeconds ? reportsDhakaClock(*epochSeconds) : QStringLiteral("—");
}

// The summary and the optional values are turned into label text here, so a later change to them
// does not reach the card; showing new figures takes a new card.
ZReportCard::ZReportCard(const ZReportSummary &r, const std::optional<ZReportCashAdjustment> &adjustment,
                         const std::optional<QString> &businessName, const std::optional<QString> &cashierName,
                         bool hideDrugRegisters, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("z-report-card"));
  // The parent is asked first because it is the widget already placed in the surrounding tree; the
  // card itself is the fallback when there is none. The language is settled once, and every text
  // below is built in it.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 14, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(18, 16, 18, 16);
  column->setSpacing(4);
  zrc::CardBuilder b(card, column, bn);
  // Gives the builder a valid parent before the first block is opened.
  b.current_ = card;

  // Header.
  const QString business = businessName && !trimText(*businessName).isEmpty() ? *businessName : QStringLiteral("—");
  // A missing or blank name has become the dash by now. Trimming serves only that test, so a real
  // name is shown with its own spacing.
  QLabel *title = reportsLabel(business, kitTextTheme().titleLarge, ColorToken::fg, card, QFont::Bold);
  title->setObjectName(QStringLiteral("z-card-business"));
  title->setWordWrap(true);
  column->addWidget(title);
  QLabel *subtitle = reportsLabel(b.tr("Z-Report • Close of shift", "জেড-রিপোর্ট • শিফট ক্লোজিং"), kitTextTheme().labelMedium,
                                  ColorToken::fgMuted, card);
  QFont spaced = subtitle->font();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  subtitle->setFont(spaced);
  column->addWidget(subtitle);
  auto *pills = new QHBoxLayout;
  pills->setSpacing(6);
  // Pills line up in the order of the calls below. The lambda captures by reference, so it is
  // usable only while this constructor runs.
  const auto pill = [&](const QString &text, const char *name) {
    auto *shown = new TokenPill(card);
    shown->setObjectName(QString::fromLatin1(name));
    shown->setLook({QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
    shown->setText(text);
    pills->addWidget(shown);
  };
  pill(b.tr("Date", "তারিখ") + QStringLiteral(": ") + r.date, "z-card-date");
  pill(r.timezone, "z-card-timezone");
  // Branch and cashier are optional: both an absent and an empty value drop the pill, so no
  // caption stands there without a value.
  if (r.branchId && !r.branchId->isEmpty()) pill(b.tr("Branch", "শাখা") + QStringLiteral(": ") + *r.branchId, "z-card-branch");
  if (cashierName && !cashierName->isEmpty()) pill(b.tr("Cashier", "ক্যাশিয়ার") + QStringLiteral(": ") + *cashierName, "z-card-cashier");
  // The stretch comes after the last pill and takes the spare width, which keeps the pills packed
  // at the leading edge.
  pills->addStretch(1);
  column->addSpacing(6);
  column->addLayout(pills);

  // Sale clock.
  auto *clock = new QHBoxLayout;
  clock->setSpacing(10);
  const auto tile = [&](const QString &caption, const QString &value, const char *name) {
    auto *panel = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, card);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(12, 8, 12, 8);
    box->setSpacing(2);
    box->addWidget(reportsLabel(caption, kitTextTheme().labelSmall, ColorToken::fgMuted, panel));
    QLabel *shown = reportsLabel(value, kitTextTheme().titleMedium, ColorToken::fg, panel, QFont::DemiBold);
    shown->setObjectName(QString::fromLatin1(name));
    box->addWidget(shown);
    // Equal stretch for each tile splits the row evenly, whatever the length of the captions.
    clock->addWidget(panel, 1);
  };
  // Both tiles are shown even on a day without sales; the missing times then read as dashes.
  tile(b.tr("First sale", "প্রথম বিক্রয়"), zReportDhakaClock(r.firstSaleAt), "z-card-first-sale");
  tile(b.tr("Last sale", "শেষ বিক্রয়"), zReportDhakaClock(r.lastSaleAt), "z-card-last-sale");
  column->addSpacing(8);
  column->addLayout(clock);

  // A warning rather than part of the sums: the amount in this banner is not added to the gross or
  // net revenue rows below.
  if (r.unbookedDeliveredOrders.count != 0) {
    auto *banner = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, card);
    banner->setObjectName(QStringLiteral("z-card-unbooked"));
    auto *box = new QVBoxLayout(banner);
    box->setContentsMargins(12, 10, 12, 10);
    auto *line = new QHBoxLayout;
    QLabel *head = reportsLabel(b.tr("Delivered, not booked · ", "ডেলিভারি হয়েছে, বিক্রয় লেখা হয়নি · ") +
                                    localizedInt(r.unbookedDeliveredOrders.count, bn),
                                kitTextTheme().bodyMedium, ColorToken::warningStrong, banner, QFont::Bold);
    head->setWordWrap(true);
    line->addWidget(head, 1);
    line->addWidget(reportsLabel(b.money(r.unbookedDeliveredOrders.totalMinor), kitTextTheme().bodyMedium, ColorToken::warningStrong,
                                 banner, QFont::Bold));
    box->addLayout(line);
    QLabel *explain = reportsLabel(
        b.tr("Handed to the customer but no sale was recorded, so this report is missing their revenue. Re-run delivery on each "
             "order to book it.",
             "গ্রাহককে পণ্য দেওয়া হয়েছে কিন্তু কোনো বিক্রয় রেকর্ড হয়নি, তাই এই রিপোর্টে ওই আয় নেই। প্রতিটি অর্ডারে ডেলিভারি আবার দিন।"),
        kitTextTheme().bodySmall, ColorToken::fgMuted, banner);
    explain->setWordWrap(true);
    box->addWidget(explain);
    column->addSpacing(8);
    column->addWidget(banner);
  }

  {
    QVBoxLayout *rows = b.block(b.tr("TOTALS", "মোট"), QStringLiteral("z-card-totals"));
    b.row(rows, b.tr("Sales", "বিক্রয় সংখ্যা"), localizedInt(r.salesCount, bn));
    b.row(rows, b.tr("Gross revenue", "মোট আয়"), b.money(r.salesTotalMinor));
    b.row(rows, b.tr("Refunds", "রিফান্ড"), localizedInt(r.refundsCount, bn) + QStringLiteral(" • ") + b.money(r.refundsTotalMinor));
    b.row(rows, b.tr("Voids", "ভয়েড"), localizedInt(r.voidsCount, bn));
    // The summary's own net figure wins, even when it is 0. Only when it is absent is it worked
    // out: gross 120000 less refunds 5000 gives 115000. Voids have just a count here and do not
    // enter the subtraction.
    b.row(rows, b.tr("Net revenue", "নিট আয়"), b.money(r.netRevenueMinor.value_or(r.salesTotalMinor - r.refundsTotalMinor)), true,
          std::nullopt, false, QStringLiteral("z-card-net"));
  }
  // Without online orders the split would only repeat the totals, so the block is dropped. The
  // optional is tested first because the count is read through it.
  if (r.channelBreakdown && r.channelBreakdown->onlineCount > 0) {
    const ZReportChannelBreakdown &c = *r.channelBreakdown;
    QVBoxLayout *rows = b.block(b.tr("SALES CHANNELS", "বিক্রয় চ্যানেল"), QStringLiteral("z-card-channels"));
    b.row(rows, b.tr("At the counter · ", "কাউন্টারে · ") + localizedInt(c.counterCount, bn), b.money(c.counterTotalMinor));
    b.row(rows, b.tr("Online orders · ", "অনলাইন অর্ডার · ") + localizedInt(c.onlineCount, bn), b.money(c.onlineTotalMinor));
    b.muted(rows, b.tr("Delivered online orders, counted on the day they were handed over — not the day they were placed.",
                       "ডেলিভারি হওয়া অনলাইন অর্ডার — যেদিন পণ্য হস্তান্তর হয়েছে সেদিনে গোনা হয়, অর্ডারের দিনে নয়।"),
            false);
  }
  // Any one of the three counts opens the block. `v` refers to the optional itself, so it must be
  // tested before the arrows are used.
  if (const std::optional<ZReportVehicleMoney> &v = r.vehicleMoney;
      v && (v->depositsTaken.count > 0 || v->depositsRefunded.count > 0 || v->purchases.count > 0)) {
    QVBoxLayout *rows = b.block(b.tr("VEHICLE DEPOSITS & PURCHASES", "গাড়ির ডিপোজিট ও ক্রয়"), QStringLiteral("z-card-vehicle"));
    // Not conditional like the refund and purchase rows: on a day with only a purchase this line
    // still appears, with a count of 0.
    b.row(rows, b.tr("Deposits taken · ", "ডিপোজিট নেওয়া হয়েছে · ") + localizedInt(v->depositsTaken.count, bn),
          b.money(v->depositsTaken.totalMinor));
    if (v->depositsRefunded.count > 0) {
      b.row(rows, b.tr("Deposits refunded · ", "ডিপোজিট ফেরত দেওয়া হয়েছে · ") + localizedInt(v->depositsRefunded.count, bn),
            b.money(v->depositsRefunded.totalMinor));
    }
    b.row(rows, b.tr("Deposit cash in drawer", "ড্রয়ারে ডিপোজিটের নগদ"), b.money(v->depositCashMinor));
    if (v->purchases.count > 0) {
      b.row(rows, b.tr("Vehicle purchases (paid out) · ", "গাড়ি ক্রয় (টাকা বেরিয়েছে) · ") + localizedInt(v->purchases.count, bn),
            b.money(v->purchases.totalMinor), true);
    }
    b.muted(rows,
            b.tr("Deposit cash is already inside the cash-to-count figure. Purchases are money paid out to acquire vehicles — "
                 "shown for the day's books, not subtracted from the drawer.",
                 "ডিপোজিটের নগদ গুনতে-হবে নগদের ভিতরেই ধরা আছে। ক্রয় হলো গাড়ি কিনতে দেওয়া টাকা — দিনের হিসাবের জন্য দেখানো, ড্রয়ারের অঙ্ক "
                 "থেকে বাদ দেওয়া হয়নি।"),
            false);
  }
  {
    QVBoxLayout *rows = b.block(b.tr("PAYMENTS", "অর্থপ্রদান"), QStringLiteral("z-card-payments"));
    // The block stays when there were no payments and says so, whereas the cashier block below
    // disappears when its list is empty.
    if (r.paymentBreakdown.isEmpty()) {
      b.muted(rows, b.tr("No payments in this window", "কোনো অর্থপ্রদান নেই"), true, QStringLiteral("z-card-payments-empty"));
    }
    for (const ZReportPaymentRow &row : r.paymentBreakdown) {
      b.row(rows, zReportPaymentLabel(row.provider, bn) + QStringLiteral("  ") + zrc::kTimes + localizedInt(row.count, bn),
            b.money(row.totalMinor));
    }
  }
  if (!r.cashierBreakdown.isEmpty()) {
    QVBoxLayout *rows = b.block(b.tr("CASHIERS", "ক্যাশিয়ার"), QStringLiteral("z-card-cashiers"));
    QList<std::pair<QString, QString>> lines;
    for (const ZReportCashierRow &row : r.cashierBreakdown) {
      lines.append({zReportCashierName(row, bn) + QStringLiteral("  ") + zrc::kTimes + localizedInt(row.count, bn), b.money(row.totalMinor)});
    }
    // The pairs are moved into the widget, so `lines` must not be read after this. current_ is the
    // cashier block's holder, because block() has just set it.
    auto *painted = new zrc::PaintedRows(std::move(lines), b.current_);
    painted->setObjectName(QStringLiteral("z-card-cashier-rows"));
    rows->addWidget(painted);
  }
  {
    // Not added up from the rows below: the total and the parts come from two separate functions.
    // A change to what counts as drawer cash has to reach both, or the listed lines no longer add
    // up to the Expected row.
    const qint64 expected = zReportExpectedCash(r);
    QVBoxLayout *rows = b.block(b.tr("CASH DRAWER", "ক্যাশ ড্রয়ার"), QStringLiteral("z-card-drawer"));
    // Each part of the expected cash has a row of its own, so the sum can be followed line by line.
    for (const ZReportDrawerPart &part : zReportDrawerParts(r)) {
      // The sign goes in front of the formatted amount: a part of 5000 with sign -1 reads as a
      // minus and the text for 5000. Sign 0 adds nothing, for a line that is neither added nor
      // taken away.
      const QString sign = part.sign < 0 ? QStringLiteral("\u2212 ") : part.sign > 0 ? QStringLiteral("+ ") : QString();
      // The part's key completes the object name, so keys need to be distinct for each line to be
      // found by itself.
      b.row(rows, bn ? part.bn : part.en, sign + b.money(part.amountMinor), false, std::nullopt, false,
            QStringLiteral("z-card-drawer-") + part.key);
    }
    b.row(rows, b.tr("Expected", "প্রত্যাশিত"), b.money(expected), false, std::nullopt, false, QStringLiteral("z-card-expected"));
    if (r.onlineCashMinor > 0) b.row(rows, b.tr("Collected on delivery", "ডেলিভারিতে সংগৃহীত"), b.money(r.onlineCashMinor));
    // Having no count differs from counting 0. Without a value the else branch says that nothing
    // was entered, and no variance is shown.
    if (const std::optional<ZReportDrawerCount> count = zReportDrawerCount(r, adjustment)) {
      b.row(rows, b.tr("Counted", "গণনাকৃত"), b.money(count->countedMinor), false, std::nullopt, false, QStringLiteral("z-card-counted"));
      // Only an exact match gets the success tone. One minor unit over is a warning just as one
      // short is, and the sign in the text tells them apart.
      b.row(rows, b.tr("Variance", "পার্থক্য"), zReportFormatVariance(count->varianceMinor, bn), false,
            count->varianceMinor == 0 ? ColorToken::success : ColorToken::warning, true, QStringLiteral("z-card-variance"));
      // The count is derived from both the report and the adjustment, so its presence is not taken
      // as proof of an adjustment, which is tested again. Blank notes add no line; others are
      // shown as typed.
      if (adjustment && !trimText(adjustment->notes).isEmpty()) b.muted(rows, adjustment->notes, true, QStringLiteral("z-card-notes"));
    } else {
      b.muted(rows, b.tr("Counted cash not entered yet", "গণনা প্রবেশ করা হয়নি"), true, QStringLiteral("z-card-not-counted"));
    }
  }
  // The reference declared in the condition lives for the whole block. With no closed shift there
  // is nothing to reconcile and the block is left out.
  if (const ZReportShiftReconciliation &s = r.shiftReconciliation; s.shiftCount > 0) {
    QVBoxLayout *rows = b.block(b.tr("SHIFT RECONCILIATION", "শিফট রিকনসিলিয়েশন"), QStringLiteral("z-card-recon"));
    b.row(rows, b.tr("Shifts closed", "বন্ধ শিফট"), localizedInt(s.shiftCount, bn));
    b.row(rows, b.tr("Opening float", "ওপেনিং ফ্লোট"), b.money(s.totalFloatOpenedMinor));
    b.row(rows, b.tr("Expected cash", "প্রত্যাশিত নগদ"), b.money(s.totalExpectedCashMinor));
    b.row(rows, b.tr("Counted cash", "গণনাকৃত নগদ"), b.money(s.totalCountedCashMinor));
    // The variance is taken from the summary, not recomputed from the two rows above, and follows
    // the same sign and tone rules as the drawer's.
    b.row(rows, b.tr("Over / short", "বেশি / কম"), zReportFormatVariance(s.totalVarianceMinor, bn), false,
          s.totalVarianceMinor == 0 ? ColorToken::success : ColorToken::warning, true, QStringLiteral("z-card-over-short"));
    if (s.driftOverrideCount > 0) b.row(rows, b.tr("Drift overrides", "ড্রিফট ওভাররাইড"), localizedInt(s.driftOverrideCount, bn));
  }
  if (!r.topProducts.isEmpty()) {
    QVBoxLayout *rows = b.block(b.tr("TOP PRODUCTS", "শীর্ষ পণ্য"), QStringLiteral("z-card-top-products"));
    // Shows at most five products in the order the report lists them, without sorting here: twelve
    // entries give five rows, three give three.
    for (qsizetype i = 0; i < r.topProducts.size() && i < 5; ++i) {
      const ZReportProductRow &row = r.topProducts[i];
      QString label = row.name;
      // The variant is added only when it has text, so no loose separator is left behind. A name
      // "Tea" with variant "Large" and quantity 12 reads "Tea · Large  ×12".
      if (row.variantLabel && !row.variantLabel->isEmpty()) label += QStringLiteral(" · ") + *row.variantLabel;
      label += QStringLiteral("  ") + zrc::kTimes + localizedInt(row.totalQty, bn);
      b.row(rows, label, b.money(row.totalMinor), false, std::nullopt, false, QStringLiteral("z-card-product-value"));
    }
  }
  // The flag overrides the data: when it is set the block is left out even if dispenses were
  // recorded. Otherwise either kind of dispense is enough to open it.
  if (!hideDrugRegisters && (!r.ncdDispenses.isEmpty() || r.antibioticDispensesCount > 0)) {
    QVBoxLayout *rows = b.block(b.tr("COMPLIANCE", "কম্প্লায়েন্স"), QStringLiteral("z-card-compliance"));
    for (const ZReportNcdRow &row : r.ncdDispenses) {
      // The first number counts dispenses and the second the quantity: 3 dispenses of 42 units in
      // total read "3 • 42 units".
      b.row(rows, QStringLiteral("NCD ") + row.ncdClass,
            localizedInt(row.count, bn) + QStringLiteral(" • ") + localizedInt(row.totalQty, bn) + QLatin1Char(' ') + b.tr("units", "একক"));
    }
    // The row depends on the number of dispenses, not on those without a prescription, so 7
    // dispenses with none missing still show as "7 • 0 no Rx".
    if (r.antibioticDispensesCount > 0) {
      b.row(rows, b.tr("Antibiotic", "অ্যান্টিবায়োটিক"),
            localizedInt(r.antibioticDispensesCount, bn) + QStringLiteral(" • ") + localizedInt(r.antibioticDispensesWithoutRxCount, bn) +
                QLatin1Char(' ') + b.tr("no Rx", "রিক্স ছাড়া"),
            false, std::nullopt, false, QStringLiteral("z-card-antibiotic"));
    }
  }
  // Outside every condition, so the signature line closes the card whichever blocks were shown.
  column->addSpacing(14);
  QLabel *closing = reportsLabel(b.tr("Printed copy must be signed by cashier and manager.",
                                      "মুদ্রিত রসিদ ক্যাশিয়ার এবং ম্যানেজার দ্বারা স্বাক্ষরিত হতে হবে।"),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  QFont italic = closing->font();
  italic.setItalic(true);
  closing->setFont(italic);
  closing->setWordWrap(true);
  column->addWidget(closing);
}

}  // namespace tavro
