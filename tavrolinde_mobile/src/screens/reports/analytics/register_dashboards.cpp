/*
 * Builds the pages of two cash reports: a register with a card per day, and the money received by
 * payment method. The register page lays out its totals and notes at once but leaves the day cards
 * to a LazyRowFiller, which calls dayCard for one index at a time. A card holds a painted band and
 * a single widget that draws its cells. That widget measures and paints from the same wrapped
 * titles, so its height and its drawing agree. The cash page uses one method list for its tiles
 * and breakdowns, and sets on-account credit apart from money received.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards_p.h"

#include "tavrolinde_mobile/src/pos/register_columns.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/capped_lines.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeZone>
#include <QVBoxLayout>

namespace tavro {

namespace register_dashboards_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The columns named here are plain numbers; any other column is formatted as money. A new count
// column must be added here, or a count of 12 would be shown as an amount of 12 minor units.
bool isCountColumn(const QString &column) {
  return column == QLatin1String("sales_count") || column == QLatin1String("units_sold") || column == QLatin1String("new_customers");
}

// The sunken head of a day's card. It sits inside the card's 1-pixel outline, so its top corners are rounded
// one pixel less than the card's 12: a square band would cover the outline's curve at both corners.
class RegisterDayBand final : public QWidget {
 public:
  // The band paints a theme colour itself, so it has to be told to repaint when the theme changes.
  explicit RegisterDayBand(QWidget *parent) : QWidget(parent) { repaintOnThemeChange(this); }

 protected:
  void paintEvent(QPaintEvent *) override {
    constexpr qreal radius = 11;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Cuts off the extra height added below. In a band 40 high the shape is 51 high, so its lower
    // corners curve between y = 40 and y = 51, outside the clip, and the bottom edge stays
    // straight.
    painter.setClipRect(rect());
    QPainterPath top;
    // Rounded at all four corners but drawn one radius taller than the band, so only the top ones show.
    top.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.fillPath(top, ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  }
};

// One day: a sunken band with the day and its running balance, then a row per column but the running one.
QWidget *dayCard(const DailyRegisterRow &row, const QStringList &columns, bool bn, QWidget *parent) {
  auto *card = new ReportCard({}, parent);
  card->setObjectName(QStringLiteral("register-day-") + row.day);
  auto *band = new RegisterDayBand(card);
  band->setObjectName(QStringLiteral("register-day-band"));
  auto *line = new QHBoxLayout(band);
  line->setContentsMargins(16, 10, 16, 10);
  // The stretch of 1 gives the day the spare width and pushes the balance to the right edge.
  line->addWidget(reportsLabel(DailyRegisterScreen::dayLabel(row.day, bn), kitTextTheme().titleMedium, ColorToken::fg, band, QFont::DemiBold), 1);
  // Read straight from the row and not through the column list, so the band shows the balance
  // whichever columns are in use.
  const qint64 running = row.value(u"cash_running_minor");
  // Only a balance below zero is red; zero keeps the normal text colour.
  QLabel *balance = reportsLabel(reportMoney(running, bn), kitTextTheme().titleMedium, running < 0 ? ColorToken::danger : ColorToken::fg, band, QFont::Bold);
  balance->setObjectName(QStringLiteral("register-day-running"));
  line->addWidget(balance);
  card->add(band);
  card->add(reportsDivider(card));
  QList<RegisterDayRows::Row> rows;
  for (const QString &column : columns) {
    // The running balance is already in the band, so a cell for it would show it twice.
    if (column == QLatin1String("cash_running_minor")) continue;
    RegisterDayRows::Row shown{column, dailyRegisterColumnLabel(column, bn), DailyRegisterScreen::cell(row.values, column, bn)};
    // The movement is the one cell that turns red below zero. Other columns keep their usual tone
    // whatever their sign.
    if (column == QLatin1String("cash_movement_minor") && row.value(column) < 0) shown.tone = ColorToken::danger;
    rows << shown;
  }
  // One widget draws the rows of the whole day instead of a set of labels per row, which keeps a
  // long list of days light.
  auto *cells = new RegisterDayRows(std::move(rows), card);
  cells->setObjectName(QStringLiteral("register-day-rows"));
  card->add(cells);
  return card;
}

}  // namespace register_dashboards_detail

namespace rdd = register_dashboards_detail;

// --- Daily register ---------------------------------------------------------------------------------------

namespace register_dashboards_detail {
// The padding and gap of a ReportListRow, which these rows match.
constexpr int kRowSide = 16, kRowTopBottom = 12, kRowGap = 12;
}  // namespace register_dashboards_detail

// font_ is set in the initializer list because the body already measures with it through sizeHint.
RegisterDayRows::RegisterDayRows(QList<Row> rows, QWidget *parent)
    : QWidget(parent), rows_(std::move(rows)), font_(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Tells layouts that the height depends on the width, so that they ask heightForWidth; without
  // this flag they would go by the size hint alone.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setFont(font_);
  // A starting minimum with one line per title, used until the first resize gives a real width to
  // wrap at.
  setMinimumHeight(sizeHint().height());
  repaintOnThemeChange(this);
}

void RegisterDayRows::resizeEvent(QResizeEvent *event) {
  // Never squeezed below what its titles need at this width: the list it sits in may not ask for the
  // height for its width.
  const int needed = heightForWidth(width());
  // Setting a minimum height can cause another resize, so it is set just when it differs; once the
  // width stays the same, this settles.
  if (minimumHeight() != needed) setMinimumHeight(needed);
  QWidget::resizeEvent(event);
}

// Points into the widget's own list, so the result must not be kept longer than the widget. A
// column that this day doesn't show gives null, which the caller has to check.
const RegisterDayRows::Row *RegisterDayRows::row(const QString &column) const {
  for (const Row &row : rows_) {
    if (row.column == column) return &row;
  }
  return nullptr;
}

// Keeps the wrapped titles of the last width asked for, because layout, resize and paint tend to
// ask for the same one. The returned reference is to that one cache: a call with another width
// overwrites what an earlier caller still holds.
const QList<QStringList> &RegisterDayRows::titleLinesAt(int width) const {
  if (width == linesWidth_) return lines_;
  const QFontMetrics metrics(font_);
  lines_.clear();
  for (const Row &row : rows_) {
    // What is left for the title beside its value. At a width of 360 with a value 80 wide, 360 -
    // 32 - 12 - 80 leaves 236. Rows with longer amounts thus wrap their titles sooner.
    const int titleWidth = width - 2 * rdd::kRowSide - rdd::kRowGap - metrics.horizontalAdvance(row.value);
    // A value wider than the row would make the title width negative, so it is held at 1 or more.
    // A title gets two lines at most.
    lines_ << cappedLines(row.title, font_, std::max(1, titleWidth), 2);
  }
  // Recorded after the lines are filled in, so the width and the cached lines belong together.
  linesWidth_ = width;
  return lines_;
}

// Has to use the same row height as paintEvent, or the last rows would be cut off or leave a gap.
int RegisterDayRows::heightForWidth(int width) const {
  const QFontMetrics metrics(font_);
  int height = 0;
  for (const QStringList &lines : titleLinesAt(width)) {
    height += 2 * rdd::kRowTopBottom + std::max<int>(metrics.height(), int(lines.size()) * metrics.lineSpacing());
  }
  return height;
}

// Each title on one line, as a label's natural size would be: the lazy list reckons rows by this height,
// and one that is too tall would leave it short of rows.
QSize RegisterDayRows::sizeHint() const {
  const QFontMetrics metrics(font_);
  // With a line spacing of 22 and a font height of 20, three rows give 3 * 46 = 138. The width is
  // nominal; the real one comes from the layout.
  return {360, int(rows_.size()) * (2 * rdd::kRowTopBottom + std::max(metrics.height(), metrics.lineSpacing()))};
}

void RegisterDayRows::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) {
    // No widget has a width of -1, so the next titleLinesAt wraps again instead of returning the
    // cached lines.
    linesWidth_ = -1;
    // Tells the parent layout to ask for the sizes again, since the earlier answers may no longer
    // hold.
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void RegisterDayRows::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setFont(font_);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QFontMetrics metrics(font_);
  // The reference stays valid during the loop because nothing in it asks for the lines at another
  // width.
  const QList<QStringList> &lines = titleLinesAt(width());
  int y = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    const Row &row = rows_.at(i);
    // The same sum as in heightForWidth; a change to one has to be made in the other.
    const int inner = std::max<int>(metrics.height(), int(lines.at(i).size()) * metrics.lineSpacing());
    const int top = y + rdd::kRowTopBottom;
    painter.setPen(colors.get(ColorToken::fg));
    int lineTop = top;
    for (const QString &line : lines.at(i)) {
      painter.drawText(QRect(rdd::kRowSide, lineTop, width() - 2 * rdd::kRowSide, metrics.lineSpacing()), int(Qt::AlignLeft | Qt::AlignVCenter), line);
      lineTop += metrics.lineSpacing();
    }
    painter.setPen(colors.get(row.tone));
    // The value is drawn from the top of the row and one text line high, so beside a two-line
    // title it stands by the first line instead of in the middle.
    painter.drawText(QRect(rdd::kRowSide, top, width() - 2 * rdd::kRowSide, metrics.height()), int(Qt::AlignRight | Qt::AlignVCenter), row.value);
    y += inner + 2 * rdd::kRowTopBottom;
    // The rule takes the last pixel row of the row just drawn, which is why y is advanced first.
    // The last row has none, as the card's own edge follows it.
    if (i + 1 < rows_.size()) painter.fillRect(QRect(0, y - 1, width(), 1), colors.get(ColorToken::border));
  }
}

DailyRegisterScreen::DailyRegisterScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("daily-register-screen"), QStringLiteral("Daily register"), QString::fromUtf8("দৈনিক খাতা"),
                      ReportDatePreset::last7, parent) {
  // The callback just stores the vertical; dataView reads it when it next builds a page, to choose
  // the columns.
  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) { vertical_ = vertical; });
  watchRange();
}

// Expects year, month and day joined by hyphens, and returns any other text unchanged, so an odd
// day from the report is still shown instead of a blank.
QString DailyRegisterScreen::dayLabel(const QString &day, bool bn) {
  const QStringList parts = day.split(QLatin1Char('-'));
  // A text such as "2024-03" has two parts and is returned as it came.
  if (parts.size() != 3) return day;
  bool okYear = false, okMonth = false, okDay = false;
  const int year = parts.at(0).toInt(&okYear), month = parts.at(1).toInt(&okMonth), date = parts.at(2).toInt(&okDay);
  if (!okYear || !okMonth || !okDay) return day;
  // 06:00 UTC is noon in Dhaka: the same calendar day.
  const QDateTime instant(QDate(year, month, date), QTime(6, 0), QTimeZone::utc());
  // Three numbers need not make a date: "2024-02-30" passes the checks above and is caught here.
  if (!instant.isValid()) return day;
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QStringLiteral("bn_BD")) : QLocale(QStringLiteral("en_US"));
  options.pattern = QStringLiteral("MMMd");
  return formatDhakaDate(instant, options);
}

// Used for the cells of the day cards and for the totals below them, so a column is written the
// same way in both places.
QString DailyRegisterScreen::cell(const KeyedAmounts &values, const QString &column, bool bn) {
  const qint64 value = values.value(column);
  return rdd::isCountColumn(column) ? localizedInt(value, bn) : reportMoney(value, bn);
}

// Gives 0 as long as no filler exists, which includes a page that shows the empty panel.
int DailyRegisterScreen::dayCardsMade() const { return filler_ ? filler_->made() : 0; }

void DailyRegisterScreen::watchRange() {
  follow(dailyRegisterReportProvider, range_, [this](const DailyRegisterReport &report) { return dataView(report); });
}

QWidget *DailyRegisterScreen::dataView(const DailyRegisterReport &report) {
  const bool bn = bengali();
  // Cleared first because the filler belongs to the page built before. If the report is empty, no
  // new one is made, and the old one must not go on being counted.
  filler_ = nullptr;
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("bookshelf"), rdd::tr(bn, "Nothing recorded in this period", "এই সময়ে কিছু লেখা হয়নি")}, inner));
    column->addStretch(1);
    return area;
  }
  // Money out is payments to suppliers plus expenses: 30000 and 12000 give 42000. Purchases are
  // left out because they are stock taken on credit, and refunds because the collected amount
  // already allows for them.
  const qint64 out = report.total(u"supplier_paid_minor") + report.total(u"expenses_minor");
  // Taken from the report as it stands and not worked out from the in and out tiles, so it agrees
  // with the day cards.
  const qint64 movement = report.total(u"cash_movement_minor");
  const qint64 profit = report.total(u"profit_minor");
  QList<QWidget *> tiles{new ReportSummaryTile(rdd::tr(bn, "Total in", "মোট আদায়"), money(report.total(u"total_collected_minor"))),
                         new ReportSummaryTile(rdd::tr(bn, "Total out", "মোট খরচ"), money(out)),
                         new ReportSummaryTile(rdd::tr(bn, "Net movement", "নিট পরিবর্তন"), money(movement),
                                               movement < 0 ? std::optional<ColorToken>(ColorToken::danger) : std::nullopt),
                         new ReportSummaryTile(rdd::tr(bn, "Profit", "মুনাফা"), money(profit),
                                               profit < 0 ? std::optional<ColorToken>(ColorToken::danger) : std::nullopt)};
  tiles[2]->setObjectName(QStringLiteral("register-tile-movement"));
  column->addWidget(reportTileGrid(tiles, 2, inner));
  column->addSpacing(16);
  // The same list goes to the day cards and to the totals, so both show columns in the same order
  // and with the same labels.
  const QStringList columns = dailyRegisterColumnsFor(vertical_);
  // The day cards, made as they come into view: a year of days is a long list.
  auto *days = new QWidget(inner);
  days->setObjectName(QStringLiteral("register-days"));
  auto *dayColumn = new QVBoxLayout(days);
  dayColumn->setContentsMargins(0, 0, 0, 0);
  dayColumn->setSpacing(12);
  // Put in place while still empty, so the cards that are made later appear above the totals and
  // not at the end of the page.
  column->addWidget(days);
  column->addSpacing(12);
  QList<ReportCardRow> totals;
  for (const QString &name : columns) {
    ReportListRowSetup setup;
    setup.title = dailyRegisterColumnLabel(name, bn);
    setup.value = cell(report.totals, name, bn);
    totals << ReportCardRow{QStringLiteral("total-") + name, setup};
  }
  column->addWidget(reportRowsCard(QStringLiteral("register-totals"), totals, inner));
  column->addSpacing(12);
  const QString q = QStringLiteral("\"");
  column->addWidget(reportNote(
      bn ? QStringLiteral("মোট আদায় = আদায় + বাকি আদায় + অন্যান্য আয়। ") + q + QStringLiteral("বাকি দেওয়া") + q +
               QStringLiteral(" ধার — টাকা আসেনি, তাই আদায়ে ধরা হয় না। নিট পরিবর্তন = মোট আদায় − সরবরাহকারী পরিশোধ − খরচ; ফেরত ইতিমধ্যে ") + q +
               QStringLiteral("আদায়") + q + QStringLiteral("-এ বাদ গেছে এবং ") + q + QStringLiteral("ক্রয়") + q +
               QStringLiteral(" বাকিতে নেওয়া পণ্য, তাই দুবার বাদ যায় না। চলমান হিসাব এই সময়ের প্রথম দিনে শূন্য থেকে শুরু — মোট হাতের নগদ নয়।")
         : QStringLiteral("Total in = Collected + Due collected + Other in. “Due given” is credit you extended — no money arrived, so it is never counted as "
                          "money in. Net movement = Total in − Supplier paid − Expenses; refunds are already deducted inside “Collected” and “Purchases” is "
                          "stock received on credit, so neither is subtracted twice. Running starts at zero on the first day of the range — it is not your "
                          "total cash in hand."),
      ColorToken::fgMuted, QStringLiteral("register-footnote"), inner));
  const DailyRegisterUnattributed &loose = report.unattributed;
  // Both conditions are needed: the records must have been left out of the rows, and there must be
  // some amount among them. Otherwise the note would warn about nothing.
  if (loose.excludedFromDays && !loose.isEmpty()) {
    column->addSpacing(8);
    const QString due = money(loose.dueCollectedMinor), paid = money(loose.supplierPaidMinor), spent = money(loose.expensesMinor);
    column->addWidget(reportNote(
        bn ? QStringLiteral("কিছু রেকর্ড কোনো শাখার সাথে যুক্ত নয়, তাই এই শাখা ফিল্টারে উপরের সারিতে ধরা হয়নি: ") + due + QStringLiteral(" বাকি আদায়, ") + paid +
                 QStringLiteral(" সরবরাহকারী পরিশোধ, ") + spent + QStringLiteral(" দোকানব্যাপী খরচ। শাখা ফিল্টার সরালে এগুলো যোগ হবে।")
           : QStringLiteral("Some records are not tied to a branch, so under this branch filter they are excluded from the rows above: ") + due +
                 QStringLiteral(" of due collected, ") + paid + QStringLiteral(" paid to suppliers and ") + spent +
                 QStringLiteral(" of shop-wide expenses. Clear the branch filter to include them."),
        ColorToken::warning, QStringLiteral("register-unattributed-warning"), inner));
  }
  qint64 mismatched = 0;
  // Counts the days that fail the check without altering their figures. If two of seven days fail,
  // the note below says 2 and the cards still show what the report holds.
  for (const DailyRegisterRow &row : report.rows) mismatched += row.checksOut() ? 0 : 1;
  if (mismatched > 0) {
    column->addSpacing(8);
    column->addWidget(reportNote(
        localizedInt(mismatched, bn) +
            (bn ? QStringLiteral("টি দিনের হিসাব এই অ্যাপের নিজস্ব যোগ-বিয়োগের সাথে মেলেনি — অ্যাপটি দোকানের সার্ভারের চেয়ে পুরনো হতে পারে। উপরের সংখ্যাগুলো সার্ভার থেকে এসেছে, বদলানো হয়নি। "
                                 "অ্যাপটি হালনাগাদ করুন; ততক্ষণ এই মোটের উপর নির্ভর করবেন না।")
                : QStringLiteral(" day(s) here do not match how this app adds up money in and money out — this app may be older than the shop's server. The "
                                 "figures shown come from the server and have not been changed. Update the app; until then, do not rely on these totals.")),
        ColorToken::warning, QStringLiteral("register-mismatch-warning"), inner));
  }
  if (report.linesWithoutCost > 0) {
    column->addSpacing(8);
    column->addWidget(reportNote(
        localizedInt(report.linesWithoutCost, bn) +
            (bn ? QStringLiteral("টি লাইনে ক্রয়মূল্য নেই, শূন্য ধরা হয়েছে — মুনাফা বেশি দেখাতে পারে।")
                : QStringLiteral(" line(s) had no cost basis and counted as zero cost — profit may be overstated.")),
        ColorToken::warning, QStringLiteral("register-no-cost-warning"), inner));
  }
  column->addStretch(1);
  // A child of the scroll area, so it goes away together with the page it fills.
  filler_ = new LazyRowFiller(area);
  // The filler calls back after this function has returned, when the report reference may no
  // longer be valid. The lambda therefore holds its own copy of the rows.
  const QList<DailyRegisterRow> rows = report.rows;
  filler_->reset(int(rows.size()), [rows, columns, bn, days, dayColumn](int index) {
    QWidget *card = rdd::dayCard(rows.at(index), columns, bn, days);
    // Cards are added at the end, so their order on the page is the order in which the filler asks
    // for them.
    dayColumn->addWidget(card);
    return card;
  });
  return area;
}

// --- Cash position ----------------------------------------------------------------------------------------

QString cashMethodLabel(const QString &method, bool bn) {
  static const struct {
    const char *key, *en, *bn;
  } labels[] = {{"cash", "Cash", "নগদ"}, {"bkash", "bKash", "bKash"}, {"nagad", "Nagad", "Nagad"},
                {"card", "Card", "কার্ড"}, {"bank", "Bank", "ব্যাংক"}, {"on_account", "On account", "বাকি"}};
  for (const auto &label : labels) {
    // The two mobile wallets keep their Latin brand names in Bengali as well, so their entries
    // hold the same text twice.
    if (method == QLatin1String(label.key)) return QString::fromUtf8(bn ? label.bn : label.en);
  }
  // A method that is not in the table is shown by its key, so its money still has a name on the
  // page.
  return method;
}

QString cashBreakdown(const KeyedAmounts &byMethod, bool bn) {
  QStringList parts;
  // The parts follow the fixed order of the method list, so two branches can be compared at a
  // glance. A method outside that list is not mentioned.
  for (const QString &method : cashPositionMethods()) {
    const qint64 amount = byMethod.value(method);
    // Amounts of zero or less are left out: cash 50000, card 0 and bank 20000 give two parts
    // joined by a dot. If nothing is above zero, the result is an empty string.
    if (amount > 0) parts << cashMethodLabel(method, bn) + QLatin1Char(' ') + reportMoney(amount, bn);
  }
  return parts.join(QStringLiteral(" · "));
}

CashPositionScreen::CashPositionScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("cash-position-screen"), QStringLiteral("Cash position"), QString::fromUtf8("নগদ অবস্থান"),
                      ReportDatePreset::today, parent) {
  // Made from this constructor so that the call reaches the override, which it would not do from
  // the base constructor.
  watchRange();
}

void CashPositionScreen::watchRange() {
  follow(cashPositionReportProvider, range_, [this](const CashPositionReport &report) { return dataView(report); });
}

QWidget *CashPositionScreen::dataView(const CashPositionReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  if (report.isEmpty()) {
    column->addWidget(reportEmptyPanel({QStringLiteral("wallet2"), rdd::tr(bn, "No payments in this period", "এই সময়ে কোনো লেনদেন নেই")}, inner));
    column->addStretch(1);
    return area;
  }
  const qint64 onAccount = report.byMethod.value(u"on_account");
  QList<QWidget *> tiles;
  // Unlike cashBreakdown, this shows methods with an amount of zero too, so the grid keeps the
  // same tiles in the same places from one period to the next.
  for (const QString &method : cashPositionMethods()) {
    QString label = cashMethodLabel(method, bn);
    // The mark points to the note at the end of the page. Both depend on the same test, so neither
    // appears without the other.
    if (method == QLatin1String("on_account") && onAccount > 0) label += QStringLiteral(" †");
    auto *tile = new ReportSummaryTile(label, money(report.byMethod.value(method)));
    tile->setObjectName(QStringLiteral("cash-tile-") + method);
    tiles << tile;
  }
  column->addWidget(reportTileGrid(tiles, 2, inner));
  column->addSpacing(16);
  // Decides on the extra row below and on the wording under the total, so the two agree.
  const bool settlements = report.unattributedPaisa > 0;
  QList<ReportCardRow> branches;
  for (const CashBranchRow &branch : report.branches) {
    ReportListRowSetup setup;
    setup.title = reportNameOr(branch.branchName, branch.branchId);
    setup.subtitle = cashBreakdown(branch.byMethod, bn);
    setup.value = money(branch.totalPaisa);
    branches << ReportCardRow{QStringLiteral("cash-branch-") + branch.branchId, setup};
  }
  // Collections tied to no branch get a row of their own after the branches; without it the total
  // would hold money that no row accounts for.
  if (settlements) {
    ReportListRowSetup setup;
    setup.title = rdd::tr(bn, "Khata collections (no branch)", "খাতা আদায় (শাখা নেই)");
    setup.subtitle = cashBreakdown(report.settlementsByMethod, bn);
    setup.value = money(report.unattributedPaisa);
    branches << ReportCardRow{QStringLiteral("cash-unattributed"), setup};
  }
  column->addWidget(reportRowsCard(QStringLiteral("cash-branches"), branches, inner));
  column->addSpacing(12);
  QStringList parts;
  // When there is on-account credit, the subtitle says that it is left out of the total. Otherwise
  // there is nothing to leave out and it says "All branches".
  parts << (onAccount <= 0 ? rdd::tr(bn, "All branches", "সব শাখা") : rdd::tr(bn, "Money received — on-account credit excluded", "প্রাপ্ত অর্থ — বাকি বাদে"));
  if (settlements) {
    parts << (bn ? money(report.unattributedPaisa) + QStringLiteral(" শাখা-বহির্ভূত খাতা আদায়সহ")
                 : QStringLiteral("includes ") + money(report.unattributedPaisa) + QStringLiteral(" of khata collections tied to no branch"));
  }
  ReportListRowSetup total;
  total.title = rdd::tr(bn, "Total received", "মোট প্রাপ্তি");
  total.subtitle = parts.join(QStringLiteral(" · "));
  // The report's own total, not a sum of the tiles above, which include on-account credit.
  total.value = money(report.totalPaisa);
  auto *totalRow = new ReportListRow(total);
  totalRow->setObjectName(QStringLiteral("cash-total"));
  // The row was made without a parent; it is handed to the card that shows it.
  column->addWidget(new ReportCard({totalRow}, inner));
  // Explains why the tiles can add up to more than the total: with 70000 received and 20000 on
  // account they come to 90000, while the total says 70000.
  if (onAccount > 0) {
    column->addSpacing(12);
    const QString amount = money(onAccount);
    column->addWidget(reportNote(
        bn ? QStringLiteral("† বাকি (") + amount + QStringLiteral(") গ্রাহককে দেওয়া ধার — আয়, কিন্তু হাতে আসা টাকা নয় — তাই মোটে ধরা হয়নি। গ্রাহক শোধ করলে খাতা আদায় হিসেবে পরে মোটে যোগ হবে।")
           : QStringLiteral("† On account (") + amount +
                 QStringLiteral(") is credit extended to customers — revenue, but not money received — so it is not counted in Total. It arrives in Total later, "
                                "as a khata collection, when the customer pays."),
        ColorToken::fg, QStringLiteral("cash-on-account-note"), inner));
  }
  column->addStretch(1);
  return area;
}

}  // namespace tavro
