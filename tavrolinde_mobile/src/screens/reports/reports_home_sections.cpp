/*
 * Builds the blocks of the reports home page: key figures, top sellers, payment mix, loading
 * placeholder and links. The builders read a ReportSummary or a ReportsLinkContext once and return
 * a new widget under the given parent, so changed data or another language needs a fresh build.
 * The top sellers and the payment mix return null for an empty list, which a caller must test
 * before adding them to a layout. In the payment mix, reportsMethodLook picks one tone that
 * colours both the percentage and the ReportsPaymentTrack below it.
 */
#include "tavrolinde_mobile/src/screens/reports/reports_home_sections_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/widgets/today_parts.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace reports_home_sections_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

QLabel *heading(const QString &text, QWidget *parent) {
  return reportsLabel(text, kitTextTheme().titleMedium, ColorToken::fg, parent, QFont::DemiBold);
}

// A section: its heading 12 above one bordered card.
QWidget *section(const char *name, const QString &title, QWidget *card, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(heading(title, box));
  // The card arrives as a child of the page's parent; moved under the box, it is shown, hidden and
  // deleted together with its heading.
  card->setParent(box);
  column->addWidget(card);
  return box;
}

// The rank in a round badge 28 across.
class RankBadge final : public QLabel {
 public:
  // The 14px corner radius is half of the fixed 28, which makes the square a circle; change the
  // two together.
  RankBadge(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFixedSize(28, 28);
    setFont(kitFont(kitTextTheme().labelMedium, QFont::Bold));
    bindStyleSheet(this, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 14px; }")
          .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
    });
  }
};

// `rank` counts from 1 and makes the row's object name unique. The names of the labels inside
// repeat in every row, so look them up from the row, not from the page.
QWidget *sellerRow(int rank, const ReportsTopSeller &seller, bool bn, bool pharmacy, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("reports-top-seller-%1").arg(rank));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(14, 10, 14, 10);
  line->setSpacing(12);
  auto *badge = new RankBadge(localizedInt(rank, bn), row);
  badge->setObjectName(QStringLiteral("reports-top-seller-rank"));
  line->addWidget(badge, 0, Qt::AlignVCenter);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  auto *brand = new LineCappedLabel(1, ColorToken::fg, row);
  brand->setObjectName(QStringLiteral("reports-top-seller-name"));
  brand->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  brand->setText(seller.brandName);
  names->addWidget(brand);
  // A pharmacy shows the generic name, other shops the manufacturer. A missing manufacturer
  // becomes an empty text, and an empty text adds no second line, so the row gets no blank gap
  // under the name.
  const QString under = pharmacy ? seller.genericName : seller.manufacturer.value_or(QString());
  if (!under.isEmpty()) {
    auto *muted = new LineCappedLabel(1, ColorToken::fgMuted, row);
    muted->setObjectName(QStringLiteral("reports-top-seller-detail"));
    muted->setFont(kitFont(kitTextTheme().bodySmall));
    muted->setText(under);
    names->addWidget(muted);
  }
  // The names take the spare width, so the figures keep their natural width at the right edge.
  line->addLayout(names, 1);
  auto *figures = new QVBoxLayout;
  figures->setSpacing(2);
  QLabel *revenue = reportsLabel(reportsMoney(seller.revenuePaisa, bn, false), kitTextTheme().bodyLarge, ColorToken::fg, row, QFont::DemiBold);
  revenue->setObjectName(QStringLiteral("reports-top-seller-revenue"));
  revenue->setAlignment(Qt::AlignRight);
  figures->addWidget(revenue);
  // The units in the digits of the revenue beside them.
  const QString units = localizedInt(seller.unitsSold, bn) + (bn ? QStringLiteral("টি বিক্রি") : QStringLiteral(" sold"));
  QLabel *sold = reportsLabel(units, kitTextTheme().bodySmall, ColorToken::fgMuted, row);
  sold->setObjectName(QStringLiteral("reports-top-seller-units"));
  sold->setAlignment(Qt::AlignRight);
  figures->addWidget(sold);
  line->addLayout(figures);
  return row;
}

// `first` is true for the one emphasised link of the whole list, not for the first of each group.
// It decides the button kind, the icon's tone and the style sheet, and the three must agree.
QPushButton *linkButton(const QString &key, const QString &label, const QString &icon, bool first, QWidget *parent) {
  QPushButton *button = reportsButton(key, label, first ? QStringLiteral("filled") : QStringLiteral("outlined"), parent);
  button->setIcon(themedIcon(icon, first ? ColorToken::accentStrong : ColorToken::accent, button));
  button->setFixedHeight(48);
  // Left-aligned label; the first button is filled in the subtle accent.
  bindStyleSheet(button, [first](const ViraroziColors &colors) {
    QString css = QStringLiteral("QPushButton { text-align: left; padding-left: 16px; }");
    if (first) {
      css = QStringLiteral("QPushButton { text-align: left; padding-left: 16px; background: %1; color: %2; border: none; }")
                .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
    }
    return css;
  });
  return button;
}

}  // namespace reports_home_sections_detail

namespace rhsd = reports_home_sections_detail;

// The match is exact and case-sensitive. An unknown method is shown by its raw text in the accent
// tone, so a new kind of payment still gets a readable bar. A tone added here also needs its
// subtle partner in ReportsPaymentTrack::paintEvent, or its track falls back to accentSubtle.
ReportsMethodLook reportsMethodLook(const QString &method, bool bn) {
  if (method == QLatin1String("cash")) return {rhsd::tr(bn, "Cash", "নগদ"), ColorToken::success};
  if (method == QLatin1String("bkash")) return {QStringLiteral("bKash"), ColorToken::danger};
  if (method == QLatin1String("nagad")) return {QStringLiteral("Nagad"), ColorToken::warning};
  if (method == QLatin1String("card")) return {rhsd::tr(bn, "Card", "কার্ড"), ColorToken::info};
  return {method, ColorToken::accent};
}

QString reportsShareText(double share, bool bn) {
  // Example: 0.456 gives 45.6, rounded to "46%". NaN or infinity reads 0%, as converting it to an
  // integer would be undefined. Each share is rounded on its own, so three equal thirds show 33%
  // each and add up to 99. There is no clamping as in fillWidth: 1.2 reads 120% beside a full
  // track.
  const double percent = std::isfinite(share) ? std::round(share * 100.0) : 0.0;
  return localizedInt(qint64(percent), bn) + QStringLiteral("%");
}

ReportsPaymentTrack::ReportsPaymentTrack(double share, ColorToken tone, QWidget *parent)
    : QWidget(parent), share_(share), tone_(tone) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // paintEvent reads the colours itself instead of through a style sheet, so a theme change has to
  // trigger a repaint.
  repaintOnThemeChange(this);
}

// Example: a share of 0.456 on a width of 200 is 91.2, floored to 91 pixels; 1.2 is clamped to the
// full 200. The finite test comes first because std::clamp lets NaN through, and casting NaN to
// int is undefined. Infinity also gives 0, not a full bar.
int ReportsPaymentTrack::fillWidth(double share, int width) {
  const double clamped = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
  return int(std::floor(clamped * width));
}

void ReportsPaymentTrack::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // Pairs the strong tone of the fill with the pale tone of the same family for the empty part of
  // the track.
  const ColorToken subtle = tone_ == ColorToken::success ? ColorToken::successSubtle
                            : tone_ == ColorToken::danger ? ColorToken::dangerSubtle
                            : tone_ == ColorToken::warning ? ColorToken::warningSubtle
                            : tone_ == ColorToken::info    ? ColorToken::infoSubtle
                                                           : ColorToken::accentSubtle;
  // Half the height as radius turns both ends into half circles.
  const qreal radius = kHeight / 2.0;
  QPainterPath track;
  track.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(track, colors.get(subtle));
  const int fill = fillWidth(share_, width());
  // Less than one whole pixel leaves the bare track: 0.004 of 200 is 0.8, floored to 0.
  if (fill < 1) return;
  // Qt caps the corner radius at half the width of the rectangle, so a very narrow fill is less
  // round than the track and would stick out at its left end. Clipping to the track keeps it
  // inside.
  painter.setClipPath(track);
  QPainterPath part;
  part.addRoundedRect(QRectF(0, 0, fill, height()), radius, radius);
  painter.fillPath(part, colors.get(tone_));
}

QWidget *reportsKpiGrid(const ReportSummary &summary, bool bn, QWidget *parent) {
  QList<QWidget *> tiles;
  KpiCard::Setup revenue;
  revenue.label = rhsd::tr(bn, "Revenue", "আয়");
  revenue.value = reportsMoney(summary.totalPaisa, bn, false);
  revenue.icon = QStringLiteral("cash-stack");
  // Joined from the two fields above, so it has to come after both are set.
  revenue.semanticLabel = revenue.label + QStringLiteral(": ") + revenue.value;
  KpiCard::Setup sales;
  sales.label = rhsd::tr(bn, "Sales", "বিক্রয়");
  sales.value = localizedInt(summary.transactionCount, bn);
  sales.icon = QStringLiteral("receipt");
  KpiCard::Setup average;
  average.label = rhsd::tr(bn, "Avg. ticket", "গড় টিকিট");
  average.value = reportsMoney(summary.avgTicketPaisa, bn, false);
  average.icon = QStringLiteral("tag");
  KpiCard::Setup top;
  top.label = rhsd::tr(bn, "Top product", "শীর্ষ পণ্য");
  // The dash stands in only when there is no name at all; a name that is present but empty is
  // shown as it is.
  top.value = summary.topSellerName.value_or(QStringLiteral("—"));
  top.icon = QStringLiteral("star-fill");
  top.tone = ColorToken::success;
  // Matched by position with the setups in the loop below. A new tile needs an entry in both lists
  // at the same place: a missing key would shift the names or read past the array's end.
  const char *keys[] = {"reports-kpi-revenue", "reports-kpi-sales", "reports-kpi-avg-ticket", "reports-kpi-top-product"};
  int index = 0;
  for (const KpiCard::Setup &setup : {revenue, sales, average, top}) {
    auto *card = new KpiCard(setup);
    card->setObjectName(QString::fromLatin1(keys[index++]));
    tiles.append(card);
  }
  QWidget *grid = makeTodayTileGrid(tiles, parent);
  grid->setObjectName(QStringLiteral("reports-kpi-grid"));
  return grid;
}

QWidget *reportsTopSellers(const ReportSummary &summary, bool bn, bool pharmacy, QWidget *parent) {
  // Returns before any widget is made, so an empty list leaves nothing behind under `parent`.
  if (summary.topSellers.isEmpty()) return nullptr;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(0);
  const int count = int(summary.topSellers.size());
  for (int i = 0; i < count; ++i) {
    column->addWidget(rhsd::sellerRow(i + 1, summary.topSellers.at(i), bn, pharmacy, card));
    // Dividers go between rows only: three sellers get two, and none follows the last.
    if (i + 1 < count) column->addWidget(reportsDivider(card));
  }
  return rhsd::section("reports-top-sellers", rhsd::tr(bn, "Top sellers", "শীর্ষ বিক্রেতা"), card, parent);
}

QWidget *reportsPaymentMix(const ReportSummary &summary, bool bn, QWidget *parent) {
  if (summary.paymentMix.isEmpty()) return nullptr;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(12);
  // Bars follow the order of the summary; nothing is sorted or merged here.
  for (const ReportsPaymentSlice &slice : summary.paymentMix) {
    const ReportsMethodLook look = reportsMethodLook(slice.method, bn);
    auto *bar = new QWidget(card);
    // The method's raw value, not its shown label, goes into the name, so it stays the same in
    // both languages.
    bar->setObjectName(QStringLiteral("reports-payment-") + slice.method);
    auto *lines = new QVBoxLayout(bar);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addWidget(reportsLabel(look.label, kitTextTheme().bodyMedium, ColorToken::fg, bar), 1);
    QLabel *percent = reportsLabel(reportsShareText(slice.share, bn), kitTextTheme().bodyMedium, look.tone, bar, QFont::DemiBold);
    percent->setObjectName(QStringLiteral("reports-payment-percent"));
    top->addWidget(percent);
    lines->addLayout(top);
    auto *track = new ReportsPaymentTrack(slice.share, look.tone, bar);
    track->setObjectName(QStringLiteral("reports-payment-track"));
    lines->addWidget(track);
    column->addWidget(bar);
  }
  return rhsd::section("reports-payment-mix", rhsd::tr(bn, "Payment mix", "পেমেন্ট মিক্স"), card, parent);
}

QWidget *reportsLoading(QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("reports-loading"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  QList<QWidget *> tiles;
  // Four placeholders for the four tiles of reportsKpiGrid, laid out by the same grid function, so
  // the page keeps its shape when the figures arrive. Keep the two counts equal.
  for (int i = 0; i < 4; ++i) tiles.append(new KpiCardSkeleton);
  column->addWidget(makeTodayTileGrid(tiles, box));
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, box);
  auto *lines = new QVBoxLayout(card);
  lines->setContentsMargins(16, 16, 16, 16);
  lines->setSpacing(12);
  for (int i = 0; i < 5; ++i) {
    lines->addWidget(new Skeleton(std::nullopt, 16, 6, card));
  }
  column->addWidget(card);
  return box;
}

// Lays the links out from top to bottom with two local helpers that share the flags `first`,
// `firstGroup` and `firstInGroup`, so the order of the calls below is the order on screen and also
// decides the spacing.
QWidget *reportsLinks(const ReportsLinkContext &context, QWidget *parent) {
  const bool bn = context.bn;
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("reports-links"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Stays true until the very first link is made, whichever group it is in; that link alone gets
  // the filled look.
  bool first = true;
  bool firstGroup = true;
  // Adds 20 above every heading but the first, and 12 between a heading and its first link. It
  // does not touch `firstInGroup`.
  const auto group = [&](const QString &title, const char *name) {
    if (!firstGroup) column->addSpacing(20);
    firstGroup = false;
    QLabel *label = rhsd::heading(title, box);
    label->setObjectName(QString::fromLatin1(name));
    column->addWidget(label);
    column->addSpacing(12);
  };
  bool firstInGroup = true;
  // Adds 8 between the links of a group, then the button. An empty `action` is accepted: the
  // button is shown and a click does nothing.
  const auto link = [&](const char *key, const QString &label, const char *icon, std::function<void()> action) {
    if (!firstInGroup) column->addSpacing(8);
    firstInGroup = false;
    QPushButton *button = rhsd::linkButton(QString::fromLatin1(key), label, QString::fromLatin1(icon), first, box);
    first = false;
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
      if (action) action();
    });
    column->addWidget(button);
  };
  // Returns a callback with its own copy of context.go, since a click comes after `context` may be
  // gone. Keeping `route` as a bare pointer works because the callers pass string literals, which
  // live as long as the program.
  const auto go = [&context](const char *route) {
    return [go = context.go, route] {
      if (go) go(QString::fromLatin1(route));
    };
  };
  group(rhsd::tr(bn, "Analytics", "অ্যানালিটিক্স"), "reports-links-analytics");
  link("reports-analytics-button", rhsd::tr(bn, "Analytics reports", "অ্যানালিটিক্স রিপোর্ট"), "bar-chart", go("analytics-hub"));
  // The sales export has a callback of its own instead of a route name passed to context.go.
  link("reports-sales-export-button", rhsd::tr(bn, "Custom sales report (CSV/PDF)", "কাস্টম বিক্রয় রিপোর্ট (CSV/PDF)"), "file-earmark-text",
       context.openSalesExport);
  if (context.motors) {
    group(rhsd::tr(bn, "Vehicles", "যানবাহন"), "reports-links-vehicles");
    // Must be reset after every group() but the first, which uses the initial value. Otherwise the
    // gap under the heading would grow from 12 to 20, as link() would add its 8 before the first
    // button.
    firstInGroup = true;
    link("reports-vehicle-reports-button", rhsd::tr(bn, "Vehicle reports (sales, stock aging, leads)", "যানবাহন রিপোর্ট (বিক্রি, স্টক বয়স, লিড)"),
         "car-front", go("vehicle-reports"));
  }
  // Like the vehicles group, this one leaves no gap when it is skipped, because the 20 above a
  // heading is added by the group that follows.
  if (context.hasExpiry) {
    group(rhsd::tr(bn, "Stock returns", "স্টক ফেরত"), "reports-links-returns");
    firstInGroup = true;
    link("reports-supplier-returns-button", rhsd::tr(bn, "Return near-expiry stock to supplier", "মেয়াদি স্টক সরবরাহকারীকে ফেরত"),
         "arrow-counterclockwise", go("supplier-return-new"));
  }
  // The shift and tax groups depend on no flag and so close the list for every kind of shop.
  group(rhsd::tr(bn, "Shift / cash drawer", "শিফট ও ক্যাশ ড্রয়ার"), "reports-links-shift");
  firstInGroup = true;
  link("reports-shift-button", rhsd::tr(bn, "Open / close shift", "শিফট খুলুন / বন্ধ করুন"), "clock", go("shift"));
  link("reports-shift-history-button", rhsd::tr(bn, "Shift history", "শিফট ইতিহাস"), "clock-history", go("shift-history"));
  link("reports-z-report-button", rhsd::tr(bn, "Close shift (Z-Report)", "শিফট বন্ধ (Z-রিপোর্ট)"), "receipt-cutoff", go("z-report"));
  group(rhsd::tr(bn, "Tax / NBR exports", "কর / এনবিআর রপ্তানি"), "reports-links-tax");
  firstInGroup = true;
  link("reports-mushak-button", rhsd::tr(bn, "Mushak export (monthly)", "মুশক রপ্তানি (মাসিক)"), "file-earmark-pdf", go("mushak-export"));
  link("reports-nbr-button", rhsd::tr(bn, "NBR export (quarterly)", "এনবিআর রপ্তানি (ত্রৈমাসিক)"), "building", go("nbr-export"));
  return box;
}

}  // namespace tavro
