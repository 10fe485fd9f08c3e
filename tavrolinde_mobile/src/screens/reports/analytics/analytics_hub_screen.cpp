/*
 * Turns a business vertical into a scrolling column of tappable report tiles.
 * analyticsHubEntries() builds the filtered list, render() drops the old tiles and makes one
 * HubTile per entry, and a click pushes that entry's route name. The screen's state is vertical_
 * and bn_: two watchers in the constructor each change one of them and then call render(), which
 * reads both. A tile's words are fixed when it is made, so a new language or vertical means new
 * tiles, not edited ones.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace analytics_hub_detail {

// The Bengali literals are UTF-8, several bytes to a character, so they have to be decoded as such
// and not byte by byte.
QString u(const char *text) { return QString::fromUtf8(text); }

// A tile: the icon in an accent disc, the title and subtitle, a link glyph; the whole card is the button.
class HubTile final : public QAbstractButton {
 public:
  // The language is chosen here once and not kept, so a tile cannot change its words later; the
  // screen replaces it instead.
  HubTile(const AnalyticsHubEntry &entry, bool bn, QWidget *parent) : QAbstractButton(parent) {
    // Each route occurs once in a vertical's list, so the route name makes the tile's object name
    // unique there.
    setObjectName(QStringLiteral("analytics-tile-") + entry.routeName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // As tall as its content asks, at least 48: a short window scrolls the list rather than squeezing the
    // tiles (an explicit minimum height would win over that and let them shrink to it).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The words are drawn by child labels and the button's own text stays empty, so a screen
    // reader needs the name set here.
    setAccessibleName(bn ? entry.titleBn : entry.title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto *disc = new QLabel(this);
    disc->setFixedSize(40, 40);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(themedIcon(entry.icon, ColorToken::accent, disc).pixmap(20, 20));
    // A radius of 20 is half of the disc's 40 side, which makes the square label a circle; change
    // the two together.
    bindStyleSheet(disc, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; border-radius: 20px; }").arg(cssColor(colors, ColorToken::accentSubtle));
    });
    row->addWidget(disc, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = reportsLabel(bn ? entry.titleBn : entry.title, kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold);
    title->setObjectName(QStringLiteral("analytics-tile-title"));
    // The whole line, descenders included, whatever the tile's height works out to.
    title->setMinimumHeight(QFontMetrics(kitFont(kitTextTheme().titleMedium, QFont::DemiBold)).height() + 2);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    auto *subtitle = new LineCappedLabel(2, ColorToken::fgMuted, this);
    subtitle->setObjectName(QStringLiteral("analytics-tile-subtitle"));
    subtitle->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle->setText(bn ? entry.subtitleBn : entry.subtitle);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(subtitle);
    // The stretch of 1 gives the texts all the spare width, which keeps the chevron at the right
    // edge.
    row->addLayout(texts, 1);
    auto *link = new QLabel(this);
    link->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, link).pixmap(22, 22));
    row->addWidget(link, 0, Qt::AlignVCenter);
    // Comes after the last label is made, since findChildren() sees just those that exist by now.
    // The disc and the chevron get the flag here alone; with it, a press anywhere on the card
    // reaches the button.
    for (QLabel *label : findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent() looks its colours up at each paint, so a theme change needs a repaint and
    // nothing rebuilt.
    repaintOnThemeChange(this);
  }

  // The vertical policy is Fixed, so this height is the one the tile gets. The disc and the
  // margins alone ask for 16 + 40 + 16 = 72; the width passes through unchanged, as it is expanded
  // to 0.
  QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, 48)); }
  // The minimum height equals the hinted height, so a layout may narrow the tile but not flatten
  // it.
  QSize minimumSizeHint() const override { return QSize(layout()->minimumSize().width(), sizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainterPath path;
    // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the whole stroke
    // inside the widget. On a 300 by 72 tile the path runs from 0.5 to 299.5 across, and the
    // stroke covers 0 to 300.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, colors.get(isDown() ? ColorToken::surfaceSunken : ColorToken::surface));
    // The || binds before the ?:, so either keyboard focus or the pointer gives the accent border.
    painter.setPen(QPen(colors.get(hasFocus() || underMouse() ? ColorToken::accent : ColorToken::border), 1));
    painter.drawPath(path);
  }
  void enterEvent(QEnterEvent *event) override {
    // The border colour depends on underMouse(), so the pointer coming in or going out has to ask
    // for a repaint.
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent *event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }
};

}  // namespace analytics_hub_detail

namespace ahd = analytics_hub_detail;

// Writes down all 19 entries in display order, marks the restricted ones with flags, then filters.
// The pharmacy vertical keeps 18 (all but warranty), supermarket 15, gadget 12 and motors 11. To
// move a tile, move its line here; nothing sorts the list afterwards.
QList<AnalyticsHubEntry> analyticsHubEntries(BusinessVertical vertical) {
  const bool motors = vertical == BusinessVertical::motors;
  const bool pharmacy = vertical == BusinessVertical::virarozi;
  const bool gadget = vertical == BusinessVertical::gadget;
  const bool expiry = vertical == BusinessVertical::virarozi || vertical == BusinessVertical::supermarket;
  // Leaves every flag false, and an entry without flags is shown in every vertical. The six texts
  // share one type, so a swapped English and Bengali pair would still compile.
  const auto entry = [](const char *route, const char *icon, const char *title, const char *titleBn, const char *subtitle, const char *subtitleBn) {
    AnalyticsHubEntry e;
    e.routeName = ahd::u(route);
    e.icon = ahd::u(icon);
    e.title = ahd::u(title);
    e.titleBn = ahd::u(titleBn);
    e.subtitle = ahd::u(subtitle);
    e.subtitleBn = ahd::u(subtitleBn);
    return e;
  };
  QList<AnalyticsHubEntry> all;
  all << entry("report-storefront-analytics", "shop-window", "Website analytics", "ওয়েবসাইট অ্যানালিটিক্স",
               "Visitors, conversion, funnel and geography", "দর্শক, রূপান্তর, ফানেল ও ভূগোল");
  all << entry("report-daily-profit", "graph-up-arrow", "Daily profit", "দৈনিক মুনাফা", "P&L: revenue − COGS − operating expenses = net",
               "লাভ-ক্ষতি: রাজস্ব − ক্রয়মূল্য − পরিচালন ব্যয় = নিট");
  all << entry("report-product-profit", "bar-chart", "Profit per item", "প্রতি পণ্যে মুনাফা", "Per-product profit, fast/slow + what to reorder",
               "পণ্যভিত্তিক মুনাফা, দ্রুত/ধীর + কী পুনরায় অর্ডার");
  all << entry("report-cash-position", "wallet2", "Cash position", "নগদ অবস্থান", "Cash, bKash, Nagad, card per branch",
               "নগদ, বিকাশ, নগদ, কার্ড শাখাভিত্তিক");
  all << entry("report-daily-register", "bookshelf", "Daily register", "দৈনিক খাতা", "The shop khata — sold, collected, paid out, left",
               "দোকানের খাতা — বিক্রয়, আদায়, পরিশোধ, অবশিষ্ট");
  all << entry("report-dead-stock", "box-seam", "Dead stock", "অচল মজুদ", "On-hand items with no recent sale", "সাম্প্রতিক বিক্রয় ছাড়া মজুদ");
  // The wording alone depends on the vertical; both branches open the same route.
  all << (motors ? entry("report-cashier-performance", "people", "Sales team performance", "সেলস টিম পারফরম্যান্স", "Throughput, voids, and void rate",
                         "বিক্রয়, বাতিল ও বাতিল হার")
                 : entry("report-cashier-performance", "people", "Cashier performance", "ক্যাশিয়ার পারফরম্যান্স", "Throughput, voids, and void rate",
                         "বিক্রয়, বাতিল ও বাতিল হার"));
  all << entry("report-theft-signals", "shield-exclamation", "Theft signals", "চুরির সংকেত", "Out-of-pattern voids, refunds, overrides",
               "অস্বাভাবিক বাতিল, ফেরত ও ওভাররাইড");
  // The second wording is met by supermarkets only, because the flag set below removes the entry
  // from the other non-pharmacy verticals.
  AnalyticsHubEntry valuation =
      pharmacy ? entry("report-stock-valuation", "file-earmark-text", "Stock valuation", "মজুদ মূল্যায়ন", "Cost vs MRP across active batches",
                       "সক্রিয় ব্যাচে ক্রয়মূল্য বনাম এমআরপি")
               : entry("report-stock-valuation", "file-earmark-text", "Stock valuation", "মজুদ মূল্যায়ন", "Cost vs retail value across stock on hand",
                       "মজুদ থাকা পণ্যের ক্রয়মূল্য বনাম বিক্রয়মূল্য");
  // The list stores a copy, so a flag has to be set before the entry is appended.
  valuation.needsExpiry = true;
  all << valuation;
  AnalyticsHubEntry expiryEntry =
      entry("report-expiry", "calendar-x", "Expiry report", "মেয়াদ রিপোর্ট", "Batches expiring within N days", "N দিনের মধ্যে মেয়াদোত্তীর্ণ ব্যাচ");
  expiryEntry.needsExpiry = true;
  all << expiryEntry;
  AnalyticsHubEntry wastage = entry("report-wastage", "arrow-repeat", "Wastage / shrink", "অপচয় / ক্ষতি",
                                    "Stock lost to spoilage, damage, expiry, theft or loss", "নষ্ট, ক্ষতিগ্রস্ত, মেয়াদোত্তীর্ণ, চুরি বা হারানো স্টক");
  wastage.needsExpiry = true;
  all << wastage;
  AnalyticsHubEntry warranty = entry("report-warranty", "patch-check", "Warranty report", "ওয়ারেন্টি রিপোর্ট", "Open claims, aging, turnaround and refunds",
                                     "খোলা দাবি, বয়স, সমাধান সময় ও রিফান্ড");
  // The one entry reserved for the gadget vertical.
  warranty.gadgetOnly = true;
  all << warranty;
  AnalyticsHubEntry manufacturer =
      motors ? entry("report-profit-by-manufacturer", "building", "Profit by make", "মেকভিত্তিক মুনাফা", "Revenue minus COGS, grouped by vehicle make",
                     "মেক অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য")
             : entry("report-profit-by-manufacturer", "building", "Profit by manufacturer", "প্রস্তুতকারকভিত্তিক মুনাফা",
                     "Revenue minus COGS, grouped by manufacturer", "প্রস্তুতকারক অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  // With hideOnMotors on the brand entry below, this splits the two: gadget shops see brand only,
  // motors see make only, and the other verticals see both.
  manufacturer.hideOnGadget = true;
  all << manufacturer;
  AnalyticsHubEntry brand = entry("report-profit-by-brand", "tag", "Profit by brand", "ব্র্যান্ডভিত্তিক মুনাফা", "Revenue minus COGS, grouped by brand",
                                  "ব্র্যান্ড অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  brand.hideOnMotors = true;
  all << brand;
  all << entry("report-profit-by-supplier", "basket", "Profit by supplier", "সরবরাহকারীভিত্তিক মুনাফা", "Revenue minus COGS, grouped by supplier",
               "সরবরাহকারী অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  AnalyticsHubEntry category = entry("report-profit-by-category", "grid", "Profit by category", "ক্যাটাগরিভিত্তিক মুনাফা",
                                     "Revenue minus COGS, grouped by category", "ক্যাটাগরি অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  // Tested against pharmacy in the filter, as are the generic and dosage form entries that follow.
  category.viraroziOnly = true;
  all << category;
  AnalyticsHubEntry generic = entry("report-profit-by-generic", "eyedropper", "Profit by generic", "জেনেরিকভিত্তিক মুনাফা",
                                    "Revenue minus COGS, grouped by generic", "জেনেরিক অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  generic.viraroziOnly = true;
  all << generic;
  AnalyticsHubEntry dosage = entry("report-profit-by-dosage-form", "capsule", "Profit by dosage form", "ডোজ ফর্মভিত্তিক মুনাফা",
                                   "Revenue minus COGS, grouped by dosage form", "ডোজ ফর্ম অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য");
  dosage.viraroziOnly = true;
  all << dosage;
  all << (motors ? entry("report-profit-by-cashier", "person-badge", "Profit by salesperson", "সেলসপারসনভিত্তিক মুনাফা",
                         "Revenue minus COGS, grouped by salesperson", "সেলসপারসন অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য")
                 : entry("report-profit-by-cashier", "person-badge", "Profit by cashier", "ক্যাশিয়ারভিত্তিক মুনাফা",
                         "Revenue minus COGS, grouped by cashier", "ক্যাশিয়ার অনুযায়ী রাজস্ব বিয়োগ ক্রয়মূল্য"));
  // Each flag can only remove an entry, so the order of the tests does not matter, and an entry
  // with several flags must pass them all. The survivors keep their order.
  QList<AnalyticsHubEntry> kept;
  for (const AnalyticsHubEntry &e : all) {
    if (e.viraroziOnly && !pharmacy) continue;
    if (e.needsExpiry && !expiry) continue;
    if (e.gadgetOnly && !gadget) continue;
    if (e.hideOnGadget && gadget) continue;
    if (e.hideOnMotors && motors) continue;
    kept.append(e);
  }
  return kept;
}

AnalyticsHubScreen::AnalyticsHubScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("analytics-hub-screen"));
  // Set before any text is made, since the header and the intro below are worded from it.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Takes the language as an argument and captures nothing, so the locale watcher can hold a copy
  // and word the title again later; introText works the same way.
  const auto title = [](bool bn) { return trEnBn(bn, QStringLiteral("Analytics reports"), QStringLiteral("অ্যানালিটিক্স রিপোর্ট")); };
  QWidget *header = reportsPageHeader(title(bn_), router, QStringLiteral("/home/reports"), {}, this);
  outer->addWidget(header);
  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("analytics-hub-list"));
  // The content takes the viewport's width, so the intro wraps to it; the horizontal bar is off.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  auto *inner = new QWidget(content);
  auto *column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  const auto introText = [](bool bn) {
    return trEnBn(bn, QStringLiteral("Owner/manager weekly analytics. Tap a report to open it."),
                  QString::fromUtf8("মালিক/ম্যানেজারের জন্য সাপ্তাহিক বিশ্লেষণ। প্রতিটি রিপোর্ট খুলতে ট্যাপ করুন।"));
  };
  QLabel *intro = reportsLabel(introText(bn_), kitTextTheme().bodyMedium, ColorToken::fgMuted, inner);
  intro->setWordWrap(true);
  column->addWidget(intro);
  column->addSpacing(16);
  auto *tilesBox = new QWidget(inner);
  // The tiles have a box and layout of their own, so render() can empty it completely without
  // touching the intro.
  tiles_ = new QVBoxLayout(tilesBox);
  tiles_->setContentsMargins(0, 0, 0, 0);
  tiles_->setSpacing(8);
  column->addWidget(tilesBox);
  // Takes up the spare height under a short list, so the tiles stay together at the top.
  column->addStretch(1);
  contentColumn->addWidget(PageBody::content(inner, content));
  area->setWidget(content);
  outer->addWidget(area, 1);
  // The constructor makes no render() call of its own: the tiles come from this callback, so
  // tiles_ has to exist before it. The vertical is stored because a later language switch renders
  // with it again.
  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) {
    vertical_ = vertical;
    render();
  });
  // A language switched while the hub is open: its title, intro and tiles turn to it where the list was
  // scrolled.
  watchLocale(this, [this, header, intro, title, introText, area] {
    // Without a real change of language there is nothing to reword, and the tiles are left
    // standing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    // The title label is found by its object name inside the header; if none has that name, the
    // title just stays as it was.
    if (auto *label = header->findChild<QLabel *>(QStringLiteral("business-page-header-title"))) label->setText(title(bn_));
    intro->setText(introText(bn_));
    // Read before render(), which empties the list and with it the height that the scroll position
    // refers to.
    const int place = scrollPlaceOf(area);
    render();
    restoreScrollPlace(area, place);
  });
}

// Rebuilds the whole list from vertical_ and bn_. It may be called any number of times; on the
// first call there is simply nothing to clear.
void AnalyticsHubScreen::render() {
  while (QLayoutItem *item = tiles_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // deleteLater() leaves the widget alive until the event loop gets to it, so it is hidden to
      // keep it from showing beside its replacement.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands over the layout item, which does not own its widget, so the two are freed
    // separately.
    delete item;
  }
  for (const AnalyticsHubEntry &entry : analyticsHubEntries(vertical_)) {
    auto *tile = new ahd::HubTile(entry, bn_, tiles_->parentWidget());
    // The entry lives in a temporary list that ends with the loop, so the click handler needs its
    // own copy of the route.
    const QString route = entry.routeName;
    // A guarded pointer becomes null if the router is destroyed first, and a click then does
    // nothing.
    const QPointer<Router> router = router_;
    connect(tile, &QAbstractButton::clicked, this, [router, route] {
      if (router) router->pushNamed(route);
    });
    tiles_->addWidget(tile);
  }
}

}  // namespace tavro
