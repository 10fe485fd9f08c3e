/*
 * Draws the purchasing landing page: a strip of three figures above a grid of tiles that lead to
 * lists and forms. build() creates the whole widget tree in one language and showKpis() then fills
 * the strip from purchasingKpisProvider, so build() has to come first. refresh() fills nothing
 * itself: it invalidates the provider, and the watch set up in the constructor calls showKpis()
 * when the value changes. A language switch goes through build() and showKpis() again, which
 * replaces every widget. Taps leave the page through goLater() or pushLater(), and their closures
 * check that the screen and its router still exist.
 */
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts_p.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

// One key figure: its icon and label, and the value, "—" or a grey bar while loading. It opens its list
// only when it has a value.
class PurchasingHubKpiCard final : public QWidget {
 public:
  // The card starts with neither the value nor the grey bar hidden, so its owner calls setValue()
  // before showing it. The texts are fixed for its lifetime: another language means a new card,
  // not an update.
  PurchasingHubKpiCard(const QString &key, const QString &icon, ColorToken tone, const QString &label, QString hint, bool bn,
                       std::function<void()> onTap, QWidget *parent)
      : QWidget(parent), label_(label), hint_(std::move(hint)), bengali_(bn), onTap_(std::move(onTap)) {
    // A button to a screen reader, named by its figure; pressed, it opens the list only once it has a value.
    announceAsButton(this, [this] {
      // Checked at the moment of the press, because the role is announced once while the value
      // comes and goes with each setValue().
      if (tappable_ && onTap_) onTap_();
    });
    setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *glyph = new QLabel(this);
    glyph->setPixmap(themedIcon(icon, tone, this).pixmap(16, 16));
    top->addWidget(glyph, 0, Qt::AlignTop);
    QLabel *caption = entryText(label, kitTextTheme().bodySmall, ColorToken::fgMuted, {}, this);
    // Room for two lines of caption and 2 pixels to spare: at a line spacing of 16 the limit is
    // 34. A longer caption is cut off there, so it can't make the whole strip taller.
    caption->setMaximumHeight(caption->fontMetrics().lineSpacing() * 2 + 2);
    top->addWidget(caption, 1);
    column->addLayout(top);
    value_ = entryText({}, kitTextTheme().headlineSmall, ColorToken::fg, key + QStringLiteral("-value"), this);
    value_->setFont(kitFont(kitTextTheme().headlineSmall, QFont::Bold));
    // fit() measures the figure as a single line, which holds only while wrapping is off.
    value_->setWordWrap(false);
    placeholder_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 4, this);
    placeholder_->setObjectName(key + QStringLiteral("-loading"));
    placeholder_->setFixedSize(56, 20);
    column->addWidget(value_);
    column->addWidget(placeholder_);
    column->addStretch(1);
  }

  // Puts the card in one of three states: loading shows the grey bar, no value shows "—", and a
  // value shows itself and makes the card tappable. A zero arrives as the text "0", so it counts
  // as a value and opens its list. While loading is true the value is not shown, whatever is
  // passed.
  void setValue(bool loading, const std::optional<QString> &value) {
    loading_ = loading;
    value_->setVisible(!loading);
    placeholder_->setVisible(loading);
    // Kept apart from the label, since fit() has to measure the complete text again at every
    // resize.
    full_ = value.value_or(QStringLiteral("—"));
    value_->setText(loading ? QString() : full_);
    tappable_ = !loading && value.has_value();
    setCursor(tappable_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Without a value there is nothing to open, so the card also drops out of the tab order.
    setFocusPolicy(tappable_ ? Qt::StrongFocus : Qt::NoFocus);
    const bool bn = bengali_;
    if (loading) {
      setAccessibleName(label_ + trEnBn(bn, QStringLiteral(": loading"), QStringLiteral(": লোড হচ্ছে")));
    } else if (!value) {
      setAccessibleName(label_ + trEnBn(bn, QStringLiteral(": not available"), QStringLiteral(": পাওয়া যায়নি")));
    } else {
      // The figure and the hint are read as two sentences, as in "Open POs: 12. Opens the open
      // purchase orders list (sent and partly received)", with the Bengali full stop in Bengali.
      setAccessibleName(label_ + QStringLiteral(": ") + *value + (bn ? QStringLiteral("। ") : QStringLiteral(". ")) + hint_);
    }
    // A new text may need another size even though the width hasn't changed.
    fit();
  }
  bool isTappable() const { return tappable_; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    fit();
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The release must still be inside the card, so pressing and then dragging off it cancels the
    // tap.
    if (tappable_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent *event) override {
    // Keys not used here go to QWidget, which ignores them, and so travel up to the parents. That
    // is how F5 reaches PurchasingHubScreen::keyPressEvent() while a card has the focus.
    if (tappable_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
      onTap_();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  // One line, shrunk to fit the card.
  void fit() {
    // While loading the label is empty and hidden; setValue() calls again once there is a figure.
    if (loading_) return;
    // Starts from the full size each time and not from the label's current font, so the figure
    // grows back when the card gets wider.
    QFont font = kitFont(kitTextTheme().headlineSmall, QFont::Bold);
    // The 24 is the layout's left and right margin, 12 each: a card 124 wide leaves 100 for the
    // figure. The floor of 20 covers a card that has no real width yet. The loop then takes off
    // one pixel at a time and goes no lower than 11, so a very long figure may still be wider than
    // the room.
    const int room = std::max(20, width() - 24);
    while (font.pixelSize() > 11 && QFontMetrics(font).horizontalAdvance(full_) > room) font.setPixelSize(font.pixelSize() - 1);
    value_->setFont(font);
  }

  QString label_;
  QString hint_;
  bool bengali_;
  std::function<void()> onTap_;
  QLabel *value_ = nullptr;
  QWidget *placeholder_ = nullptr;
  QString full_;
  bool loading_ = true;
  // Set only in setValue() and tested by the mouse, keyboard and screen reader paths alike; a new
  // way to press the card needs the same test.
  bool tappable_ = false;
};

namespace purchasing_hub_detail {

// A tile: its icon square, title and subtitle, and at the end the add button or a chevron. A click
// anywhere else runs its tap.
class HubTile final : public PaperTapCard {
 public:
  HubTile(std::function<void()> onTap, QWidget *parent) : PaperTapCard(std::move(onTap), 12, parent) {}

 protected:
  // Hover and focus share the one border, so each of these four handlers sets both tones anew.
  // They pass the event on to TonePanel directly, so a handler added to PaperTapCard for the same
  // event would not run for a tile.
  void enterEvent(QEnterEvent *event) override {
    setTones(ColorToken::surfaceElevated, ColorToken::borderStrong);
    TonePanel::enterEvent(event);
  }
  void leaveEvent(QEvent *event) override {
    // When the pointer leaves a tile that has the keyboard focus, the focus ring comes back
    // instead of the plain border.
    setTones(ColorToken::surface, hasFocus() ? ColorToken::focusRing : ColorToken::border);
    TonePanel::leaveEvent(event);
  }
  void focusInEvent(QFocusEvent *event) override {
    setTones(ColorToken::surface, ColorToken::focusRing);
    TonePanel::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent *event) override {
    setTones(ColorToken::surface, underMouse() ? ColorToken::borderStrong : ColorToken::border);
    TonePanel::focusOutEvent(event);
  }
};

// The size and letter spacing are changed on a local font, so other texts that use labelLarge keep
// theirs.
QLabel *sectionLabel(const QString &text, const QString &key, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, key, parent);
  QFont font = kitFont(kitTextTheme().labelLarge, QFont::DemiBold);
  font.setPixelSize(14);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  label->setFont(font);
  return label;
}

// The cases are listed without a default, which lets a compiler warn when a vertical is added.
// Until it has its own case, a new one gets the wording after the switch, as virarozi does.
QString returnsSubtitle(BusinessVertical vertical, bool bn) {
  switch (vertical) {
    case BusinessVertical::supermarket:
      return trEnBn(bn, QStringLiteral("Return near-expiry or damaged stock"), QStringLiteral("মেয়াদ-নিকটবর্তী / ক্ষতিগ্রস্ত স্টক ফেরত"));
    case BusinessVertical::gadget:
      return trEnBn(bn, QStringLiteral("Return defective or overstock units"), QStringLiteral("ত্রুটিপূর্ণ / অতিরিক্ত স্টক ফেরত"));
    case BusinessVertical::motors:
      return trEnBn(bn, QStringLiteral("Return a defective unit to the supplier"), QStringLiteral("ত্রুটিপূর্ণ ইউনিট ফেরত"));
    case BusinessVertical::virarozi:
      break;
  }
  return trEnBn(bn, QStringLiteral("Return near-expiry stock for credit"), QStringLiteral("মেয়াদ-নিকটবর্তী স্টক ফেরত"));
}

}  // namespace purchasing_hub_detail

namespace phd = purchasing_hub_detail;

// The links are function statics, so the returned reference stays valid after the call. Any key
// other than the first two yields the payables link, which means a new figure needs its own test
// ahead of the last return.
const PurchasingKpiLink &purchasingKpiLink(const QString &key) {
  static const PurchasingKpiLink openPos{QStringLiteral("/api/purchase-orders"), QStringLiteral("purchase-orders"),
                                         {{QStringLiteral("open"), QStringLiteral("true")}},
                                         QStringLiteral("sent + partially_received — the receive-goods set, both surfaces")};
  static const PurchasingKpiLink pendingGrns{QStringLiteral("/api/goods-receipts"), QStringLiteral("goods-receipts"),
                                             {{QStringLiteral("status"), QStringLiteral("draft")}},
                                             QStringLiteral("stock arrived, not yet finalized into batches")};
  // With an empty query purchasingKpiLinkRoute() leaves out the question mark and the list opens
  // unfiltered.
  static const PurchasingKpiLink payables{QStringLiteral("/api/suppliers/due-aging"), QStringLiteral("supplier-invoices"), {},
                                          QStringLiteral("ledger aggregate; no ?status= reproduces it, so the route is the unfiltered superset")};
  if (key == QLatin1String("openPos")) return openPos;
  if (key == QLatin1String("pendingGrns")) return pendingGrns;
  return payables;
}

// Joins the slug and the query into a route: openPos gives "/home/more/purchase-orders?open=true"
// and payables "/home/more/supplier-invoices". Keys and values are percent-encoded, so an "&" or
// "=" inside one can't split the query; the slug goes in as it is and must already be fit for a
// path.
QString purchasingKpiLinkRoute(const PurchasingKpiLink &link) {
  QString route = QStringLiteral("/home/more/") + link.slug;
  QStringList pairs;
  for (const auto &[key, value] : link.query) {
    pairs.append(QString::fromUtf8(QUrl::toPercentEncoding(key)) + QLatin1Char('=') + QString::fromUtf8(QUrl::toPercentEncoding(value)));
  }
  if (!pairs.isEmpty()) route += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
  return route;
}

// No count stays no value, which the card shows as "—" and won't open, while a count of zero is
// shown and can be tapped. The plus marks a capped count: 100 with capped set reads "100+" in
// English.
std::optional<QString> purchasingHubCount(const std::optional<qint64> &count, bool capped, bool bn) {
  if (!count) return std::nullopt;
  return localizedInt(*count, bn) + (capped ? QStringLiteral("+") : QString());
}

PurchasingHubTileGrid::PurchasingHubTileGrid(QWidget *parent) : QWidget(parent), grid_(new QGridLayout(this)) {
  setObjectName(QStringLiteral("hub-tile-grid"));
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(8);
}

void PurchasingHubTileGrid::addTile(QWidget *tile) {
  tiles_.append(tile);
  // Zero is never a real column count, so this gets arrange() past its early return and the new
  // tile is placed even when the width is unchanged.
  columns_ = 0;
  arrange(width());
}

void PurchasingHubTileGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  arrange(width());
}

// Lays the tiles out row by row in one or two columns. In two columns tile 5, counted from 0, goes
// to row 5 / 2 = 2 and column 5 % 2 = 1; in one column it goes to row 5.
void PurchasingHubTileGrid::arrange(int width) {
  // This is the grid's own width, not the window's. With the page's side margins of 16, the page
  // has to be 672 wide before the second column appears.
  const int columns = width >= 640 ? 2 : 1;
  // Most resizes don't cross the limit and end here, without taking the layout apart.
  if (columns == columns_) return;
  columns_ = columns;
  // Only the layout positions are dropped; the tiles remain children of this widget and are placed
  // again below.
  for (QWidget *tile : tiles_) grid_->removeWidget(tile);
  // Both columns are set each time: going from two to one, a stretch left on the second would keep
  // width for an empty column.
  for (int c = 0; c < 2; ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
  for (int i = 0; i < tiles_.size(); ++i) grid_->addWidget(tiles_.at(i), i / columns, i % columns);
}

PurchasingHubScreen::PurchasingHubScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("purchasing-hub-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  build(isBengaliContext(parent ? parent : this));
  const QPointer<PurchasingHubScreen> self(this);
  watch(this, container_, purchasingKpisProvider, [self](const auto &) {
    if (self) self->showKpis();
  });
  // Shows what the provider holds now instead of waiting for its next change.
  showKpis();
  // A language switched while the hub is open: built again in it, its figures as they stand.
  watchLocale(this, [this] {
    // A notice that leaves the language as it was ends here, since a rebuild would lose the scroll
    // position and the focus.
    if (isBengaliContext(this) == bengali_) return;
    build(isBengaliContext(this));
    showKpis();
  });
}

// Can run more than once: it first removes what an earlier run made, then creates everything in
// the given language. The figures are not filled in here, so each call is followed by showKpis().
void PurchasingHubScreen::build(bool bn) {
  bengali_ = bn;
  const QPointer<PurchasingHubScreen> self(this);
  // The cast relies on the constructor having installed a QVBoxLayout. That layout is kept across
  // rebuilds and only emptied.
  auto *outer = static_cast<QVBoxLayout *>(layout());
  while (QLayoutItem *item = outer->takeAt(0)) delete item;
  // Deleting a layout item leaves its widget alive, so the widgets go separately, each with its
  // whole subtree. They are deleted at once and not later, so build() must not be called from a
  // handler of one of these widgets.
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) delete child;
  // The old cards were just deleted with their parents, so their pointers must go before new ones
  // are appended. The single pointers, such as strip_ and failedBox_, are simply assigned again
  // below.
  cards_.clear();
  auto *refreshButton = new QToolButton(this);
  refreshButton->setObjectName(QStringLiteral("hub-refresh"));
  refreshButton->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  refreshButton->setAutoRaise(true);
  refreshButton->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(refreshButton, &QToolButton::clicked, this, [self] {
    if (self) self->refresh();
  });
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Purchasing"), QStringLiteral("ক্রয়")), QString(),
                                          {refreshButton, new HelpAction(QStringLiteral("purchasing"), this)}, nullptr, this));
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("hub-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centre = new QHBoxLayout(page);
  centre->setContentsMargins(16, 16, 16, 24);
  auto *columnBox = new QWidget(page);
  columnBox->setObjectName(QStringLiteral("hub-column"));
  columnBox->setMaximumWidth(880);
  centre->addWidget(columnBox, 1);
  auto *column = new QVBoxLayout(columnBox);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(phd::sectionLabel(trEnBn(bn, QStringLiteral("Overview"), QStringLiteral("সারসংক্ষেপ")), QStringLiteral("hub-overview"), columnBox));

  // Shows either the cards or the failure block, one at a time; showKpis() picks which. The tiles
  // lie outside it and keep working when the figures can't be loaded.
  strip_ = new QStackedWidget(columnBox);
  cardsBox_ = new TonePanel(ColorToken::surface, ColorToken::border, 12, strip_);
  cardsBox_->setObjectName(QStringLiteral("hub-kpi-strip"));
  auto *cards = new QHBoxLayout(cardsBox_);
  cards->setContentsMargins(4, 4, 4, 4);
  cards->setSpacing(0);
  // Makes a card's tap from its key. The route is worked out at the tap, after checking that both
  // the screen and the router are still there.
  const auto goTo = [self](const QString &key) {
    return [self, key] {
      if (self && self->router_) goLater(self->router_, purchasingKpiLinkRoute(purchasingKpiLink(key)));
    };
  };
  // The order of these three appends is fixed: showKpis() fills the cards by position, with open
  // orders at 0, pending receipts at 1 and payables at 2.
  cards_.append(new PurchasingHubKpiCard(QStringLiteral("hub-kpi-open-pos"), QStringLiteral("receipt"), ColorToken::accent,
                                         trEnBn(bn, QStringLiteral("Open POs"), QStringLiteral("খোলা পিও")),
                                         trEnBn(bn, QStringLiteral("Opens the open purchase orders list (sent and partly received)"),
                                                QStringLiteral("খোলা ক্রয় অর্ডারের তালিকা খোলে (পাঠানো ও আংশিক গৃহীত)")),
                                         bn, goTo(QStringLiteral("openPos")), cardsBox_));
  cards_.append(new PurchasingHubKpiCard(QStringLiteral("hub-kpi-pending-grns"), QStringLiteral("inbox"), ColorToken::warning,
                                         trEnBn(bn, QStringLiteral("Pending stock-in"), QStringLiteral("অপেক্ষমাণ স্টক-ইন")),
                                         trEnBn(bn, QStringLiteral("Opens the draft stock receipts list"), QStringLiteral("খসড়া স্টক গ্রহণের তালিকা খোলে")),
                                         bn, goTo(QStringLiteral("pendingGrns")), cardsBox_));
  cards_.append(new PurchasingHubKpiCard(QStringLiteral("hub-kpi-payables"), QStringLiteral("wallet2"), ColorToken::danger,
                                         trEnBn(bn, QStringLiteral("Payables"), QStringLiteral("বকেয়া")),
                                         trEnBn(bn, QStringLiteral("Opens the full supplier invoices list"), QStringLiteral("সব সরবরাহকারী চালানের তালিকা খোলে")),
                                         bn, goTo(QStringLiteral("payables")), cardsBox_));
  // An equal stretch shares the width evenly among the cards, however long their captions.
  for (PurchasingHubKpiCard *card : cards_) cards->addWidget(card, 1);
  failedBox_ = new QWidget(strip_);
  // Stays empty until a load fails; showKpis() puts the message in it.
  failedColumn_ = new QVBoxLayout(failedBox_);
  failedColumn_->setContentsMargins(0, 0, 0, 0);
  strip_->addWidget(cardsBox_);
  strip_->addWidget(failedBox_);
  column->addWidget(strip_);

  column->addSpacing(6);
  column->addWidget(phd::sectionLabel(trEnBn(bn, QStringLiteral("Manage"), QStringLiteral("ব্যবস্থাপনা")), QStringLiteral("hub-manage"), columnBox));
  auto *grid = new PurchasingHubTileGrid(columnBox);
  // push() and go() differ only in the call they end in. Tiles that open a "more-list" use go();
  // the other tiles and every add button use push(). Looking the location up inside the closure
  // puts it behind the router check.
  const auto push = [self](const QString &name, QHash<QString, QString> parameters = {}) {
    return [self, name, parameters] {
      if (self && self->router_) pushLater(self->router_, self->router_->locationFor(name, parameters));
    };
  };
  const auto go = [self](const QString &name, QHash<QString, QString> parameters = {}) {
    return [self, name, parameters] {
      if (self && self->router_) goLater(self->router_, self->router_->locationFor(name, parameters));
    };
  };
  // The slug travels as the "listId" parameter, so one route name serves all these lists.
  const auto moreList = [](const char *slug) { return QHash<QString, QString>{{QStringLiteral("listId"), QString::fromLatin1(slug)}}; };
  const QString more = QStringLiteral("more-list");
  // The empty braces are the missing add action, so tile() gives this one a chevron instead of a
  // plus button.
  grid->addTile(tile(QStringLiteral("hub-tile-reorder"), QStringLiteral("lightning"),
                     trEnBn(bn, QStringLiteral("Reorder suggestions"), QStringLiteral("পুনঃঅর্ডার পরামর্শ")),
                     trEnBn(bn, QStringLiteral("Auto draft-PO from sales velocity"), QStringLiteral("বিক্রয় গতির ভিত্তিতে স্বয়ংক্রিয় খসড়া পিও")),
                     push(QStringLiteral("reorder-suggestions")), {}, grid));
  grid->addTile(tile(QStringLiteral("hub-tile-suppliers"), QStringLiteral("building"), trEnBn(bn, QStringLiteral("Suppliers"), QStringLiteral("সরবরাহকারী")),
                     trEnBn(bn, QStringLiteral("Directory + AP balances"), QStringLiteral("ডিরেক্টরি + এপি ব্যালেন্স")), go(more, moreList("suppliers")),
                     push(QStringLiteral("supplier-new")), grid));
  grid->addTile(tile(QStringLiteral("hub-tile-orders"), QStringLiteral("receipt"), trEnBn(bn, QStringLiteral("Purchase orders"), QStringLiteral("ক্রয় অর্ডার")),
                     trEnBn(bn, QStringLiteral("Drafts, sent, received"), QStringLiteral("খসড়া, পাঠানো, গৃহীত")), go(more, moreList("purchase-orders")),
                     push(QStringLiteral("po-new")), grid));
  grid->addTile(tile(QStringLiteral("hub-tile-receipts"), QStringLiteral("inbox"), trEnBn(bn, QStringLiteral("Stock received"), QStringLiteral("স্টক গ্রহণ")),
                     trEnBn(bn, QStringLiteral("Record stock received from suppliers"), QStringLiteral("সরবরাহকারীর কাছ থেকে পাওয়া স্টক রেকর্ড করুন")),
                     go(more, moreList("goods-receipts")), push(QStringLiteral("grn-new")), grid));
  grid->addTile(tile(QStringLiteral("hub-tile-invoice-scans"), QStringLiteral("camera"), trEnBn(bn, QStringLiteral("Scan invoice"), QStringLiteral("চালান স্ক্যান")),
                     trEnBn(bn, QStringLiteral("Photograph a paper invoice → AI draft stock entry"), QStringLiteral("কাগজের চালান তুলুন → AI খসড়া স্টক এন্ট্রি")),
                     push(QStringLiteral("invoice-scans")), push(QStringLiteral("invoice-scan-new")), grid));
  grid->addTile(tile(QStringLiteral("hub-tile-invoices"), QStringLiteral("file-earmark-text"),
                     trEnBn(bn, QStringLiteral("Supplier invoices"), QStringLiteral("সরবরাহকারী চালান")),
                     trEnBn(bn, QStringLiteral("AP statements"), QStringLiteral("এপি স্টেটমেন্ট")), go(more, moreList("supplier-invoices")),
                     push(QStringLiteral("invoice-new")), grid));
  grid->addTile(tile(QStringLiteral("hub-tile-payments"), QStringLiteral("cash-coin"),
                     trEnBn(bn, QStringLiteral("Supplier payments"), QStringLiteral("সরবরাহকারী পেমেন্ট")),
                     trEnBn(bn, QStringLiteral("Cash / bKash / cheque"), QStringLiteral("নগদ / বিকাশ / চেক")), go(more, moreList("supplier-payments")),
                     push(QStringLiteral("payment-new")), grid));
  // The subtitle depends on the kind of business, read here while building; the text then stays
  // until the next build().
  grid->addTile(tile(QStringLiteral("hub-tile-returns"), QStringLiteral("box-arrow-left"),
                     trEnBn(bn, QStringLiteral("Supplier returns"), QStringLiteral("সরবরাহকারী ফেরত")),
                     phd::returnsSubtitle(container_.read(businessTypeProvider), bn), push(QStringLiteral("supplier-returns")),
                     push(QStringLiteral("supplier-return-new")), grid));
  column->addWidget(grid);
  column->addStretch(1);
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
}

// Makes one tile. A tap on its body runs one action and the optional plus button another; an empty
// add is allowed and puts a chevron there.
QWidget *PurchasingHubScreen::tile(const QString &key, const QString &icon, const QString &title, const QString &subtitle,
                                   std::function<void()> tap, std::function<void()> add, QWidget *parent) {
  auto *box = new phd::HubTile(tap, parent);
  box->setObjectName(key);
  box->setAccessibleName(title);
  box->setAccessibleDescription(subtitle);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(12);
  auto *square = new TonePanel(ColorToken::accentSubtle, std::nullopt, 10, box);
  square->setFixedSize(40, 40);
  auto *squareBox = new QHBoxLayout(square);
  squareBox->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(square);
  glyph->setPixmap(themedIcon(icon, ColorToken::accent, square).pixmap(20, 20));
  squareBox->addWidget(glyph, 0, Qt::AlignCenter);
  row->addWidget(square, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *name = entryText({}, kitTextTheme().bodyLarge, ColorToken::fg, key + QStringLiteral("-title"), box);
  name->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  name->setWordWrap(false);
  // The title's own width no longer counts towards the tile's minimum, so a long title is clipped
  // instead of pushing the grid wider. The tooltip still gives it in full.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name->setText(title);
  name->setToolTip(title);
  texts->addWidget(name);
  QLabel *sub = entryText(subtitle, kitTextTheme().bodySmall, ColorToken::fgMuted, key + QStringLiteral("-subtitle"), box);
  sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2 + 2);
  texts->addWidget(sub);
  row->addLayout(texts, 1);
  if (add) {
    auto *plus = new QToolButton(box);
    plus->setObjectName(key + QStringLiteral("-add"));
    plus->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, plus));
    plus->setAutoRaise(true);
    // bengali_ is already right for this tile, because build() sets it before it creates anything.
    plus->setToolTip(trEnBn(bengali_, QStringLiteral("Add new"), QStringLiteral("নতুন যোগ")));
    // The button takes the click itself, so adding doesn't also run the tile's tap. With the tile
    // as context, the connection ends when the tile is deleted.
    connect(plus, &QToolButton::clicked, box, add);
    row->addWidget(plus, 0, Qt::AlignVCenter);
  } else {
    auto *chevron = new QLabel(box);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, box).pixmap(16, 16));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
  }
  return box;
}

void PurchasingHubScreen::refresh() { container_.invalidate(purchasingKpisProvider); }

void PurchasingHubScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    refresh();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Puts the provider's current value into the strip: a settled error shows the failure block,
// loading shows the grey bars, and otherwise the three figures appear. It changes only widgets
// that build() has made, so it can run any number of times.
void PurchasingHubScreen::showKpis() {
  const bool bn = bengali_;
  const AsyncValue<PurchasingKpis> value = container_.read(purchasingKpisProvider);
  // An error that comes with a load in progress doesn't count as failed: a retry shows the grey
  // bars, not the old message.
  if (value.hasError() && !value.isLoading()) {
    // Takes the previous failure block out first, or repeated failures would stack up. Deleting
    // the item doesn't delete its widget, hence the separate deleteLater().
    while (QLayoutItem *item = failedColumn_->takeAt(0)) {
      if (QWidget *widget = item->widget()) widget->deleteLater();
      delete item;
    }
    QString message;
    try {
      // An exception_ptr can't be read directly, so it is thrown again to get at its text.
      // Something that isn't a std::exception has no text to give and gets the message for an
      // empty ErrorValue.
      std::rethrow_exception(value.error());
    } catch (const std::exception &failure) {
      message = humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn);
    } catch (...) {
      message = humanErrorText(ErrorValue(), bn);
    }
    EmptyState *failed = loadFailedBlock(QStringLiteral("hub-kpi-failed"), bn,
                                         {trEnBn(bn, QStringLiteral("Could not load purchasing KPIs"), QStringLiteral("ক্রয় কেপিআই লোড করা যায়নি")),
                                          message},
                                         failedBox_);
    failedColumn_->addWidget(failed);
    strip_->setCurrentWidget(failedBox_);
    return;
  }
  strip_->setCurrentWidget(cardsBox_);
  // Loading wins over a value that is already there, so during a refresh the cards show bars and
  // can't be tapped on old figures.
  if (!value.hasValue() || value.isLoading()) {
    for (PurchasingHubKpiCard *card : cards_) card->setValue(true, std::nullopt);
    return;
  }
  // Refers into the local value above, so it must not be kept beyond this call.
  const PurchasingKpis &kpis = value.value();
  cards_.at(0)->setValue(false, purchasingHubCount(kpis.openOrders, kpis.openOrdersCapped, bn));
  cards_.at(1)->setValue(false, purchasingHubCount(kpis.pendingReceipts, kpis.pendingReceiptsCapped, bn));
  // Left empty when there is no amount, so the card shows "—" and stays closed. An amount of zero
  // is formatted like any other and can be tapped.
  std::optional<QString> payables;
  if (kpis.payables) {
    MoneyFormatOptions options;
    options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
    options.showDecimal = false;
    payables = Money(*kpis.payables).format(options);
  }
  cards_.at(2)->setValue(false, payables);
}

}  // namespace tavro
