/*
 * Shows products with their prices in a searchable, paged list and saves the staged edits together
 * after a manager PIN. The list state in the container is what the parts share: search, scrolling,
 * refresh, discard and save go to its controller, and changes come back through render().
 * BulkPriceListView keeps about as many cards as fit its viewport, and relayout() gives them new
 * rows after a scroll, a resize or a new state. Tapping a card opens the price sheet, which stages
 * into the same state, so the card and the save bar learn of an edit without the sheet knowing
 * them.
 */
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_price_sheet.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace bulk_prices_detail {

// In pixels before the end of the scroll range; onScroll() asks for the next page from there, so
// that rows can arrive before the user reaches the end.
constexpr int kPagingDistance = 240;

// One product's card; reused for whichever row scrolls under it.
class PriceCard final : public QWidget {
 public:
  // The labels start empty and index_ is -1, so a card means nothing until setRow() has run. The
  // callbacks read index_ when they fire, not now, which is why a reused card opens the row it
  // shows at that moment.
  PriceCard(bool bn, std::function<void(int)> onTap, QWidget *parent) : QWidget(parent), bn_(bn), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by the product it shows, that opens its price editor as a tap does.
    announceAsButton(this, [this] { onTap_(index_); });
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(1);
    name_ = new LineCappedLabel(2, ColorToken::fg, this);
    name_->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
    left->addWidget(name_);
    sku_ = peripheryLabel(QString(), ColorToken::fgMuted, this, 400, -1);
    left->addWidget(sku_);
    top->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(1);
    price_ = peripheryLabel(QString(), ColorToken::fg, this, 700, 1);
    price_->setWordWrap(false);
    price_->setAlignment(Qt::AlignRight);
    right->addWidget(price_);
    perUnit_ = peripheryLabel(QString(), ColorToken::fgMuted, this, 400, -1);
    perUnit_->setAlignment(Qt::AlignRight);
    right->addWidget(perUnit_);
    right->addStretch(1);
    top->addLayout(right);
    column->addLayout(top, 1);
    facts_ = peripheryLabel(QString(), ColorToken::fgMuted, this, 400, -1);
    // The facts stay on one line because the list gives every card the same fixed height; a
    // wrapped line would take room from the labels above.
    facts_->setWordWrap(false);
    column->addWidget(facts_);
    status_ = peripheryLabel(QString(), ColorToken::accent, this, 600, -1);
    status_->setWordWrap(false);
    column->addWidget(status_);
  }

  // Puts another product on this card, so whatever the previous row may have left has to be
  // overwritten or hidden here. `pending` and `outcome` may be null and are used only during the
  // call.
  void setRow(int index, const BulkPriceRow &row, const BulkPriceEdit *pending, const BulkPriceOutcome *outcome, bool canViewCost) {
    index_ = index;
    const bool bn = bn_;
    const bool failed = outcome && !outcome->ok;
    const QString id = row.id;
    // The object name carries the product's id, and revealRow() finds the card by it.
    setObjectName(QStringLiteral("bulk-price-row-") + id);
    price_->setObjectName(QStringLiteral("bulk-price-value-") + id);
    status_->setObjectName(QStringLiteral("bulk-price-pending-") + id);
    name_->setText(row.name);
    sku_->setText(row.sku);
    // A staged price is shown in place of the saved one. An edit that changes something else, such
    // as the brand, keeps the saved price but still gives it the accent colour.
    const std::optional<qint64> price = pending && pending->unitPriceMinor ? pending->unitPriceMinor : row.unitPriceMinor;
    price_->setText(price ? stockEntryMoney(*price, bn) : QStringLiteral("—"));
    setTone(price_, priceTone_, pending ? ColorToken::accent : ColorToken::fg);
    const bool weighed = row.soldBy != QLatin1String("each") && row.weightUom;
    perUnit_->setText(weighed ? trEnBn(bn, QStringLiteral("per %1"), QStringLiteral("প্রতি %1")).arg(*row.weightUom) : QString());
    perUnit_->setVisible(weighed);
    QStringList facts{trEnBn(bn, QStringLiteral("Stock: %1"), QStringLiteral("মজুদ: %1")).arg(localizedInt(row.stockOnHand, bn))};
    if (canViewCost) {
      facts.append(trEnBn(bn, QStringLiteral("Cost: %1"), QStringLiteral("ক্রয়মূল্য: %1"))
                       .arg(row.avgUnitCostMinor ? stockEntryMoney(*row.avgUnitCostMinor, bn) : QStringLiteral("—")));
    }
    // Unlike the cost, a missing margin is left out altogether and gets no dash.
    if (row.marginBps) {
      facts.append(trEnBn(bn, QStringLiteral("Margin: %1%"), QStringLiteral("মার্জিন: %1%")).arg(localizedInt(bulkPriceMarginPercent(*row.marginBps), bn)));
    }
    facts_->setText(facts.join(QStringLiteral("  ·  ")));
    // A failure outranks a staged edit: a row that has both shows the reason it was not saved.
    if (failed) {
      status_->setText(bulkPriceFailureText(*outcome, bn));
      setTone(status_, statusTone_, ColorToken::danger);
    } else if (pending) {
      status_->setText(trEnBn(bn, QStringLiteral("Unsaved change"), QStringLiteral("সংরক্ষণ হয়নি এমন পরিবর্তন")));
      setTone(status_, statusTone_, ColorToken::accent);
    }
    // With neither a failure nor an edit the old text stays in the label, and hiding it is what
    // keeps the previous row's message off this card.
    status_->setVisible(failed || pending);
    const ColorToken border = failed ? ColorToken::danger : (pending ? ColorToken::accent : ColorToken::border);
    const int thickness = failed || pending ? 2 : 1;
    setProperty("tone", failed ? QStringLiteral("danger") : (pending ? QStringLiteral("accent") : QStringLiteral("plain")));
    // setRow() runs for the cards in view at every scroll step, so a repaint is asked for here
    // only when the outline really differs.
    if (border != border_ || thickness != thickness_) {
      border_ = border;
      thickness_ = thickness;
      update();
    }
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    // A pen is centred on the line it draws. Pulling the rectangle in by half the thickness, 1
    // pixel for a 2-pixel border, keeps the whole stroke inside the card.
    const qreal inset = thickness_ / 2.0;
    painter.setPen(QPen(colors.get(border_), thickness_));
    painter.setBrush(colors.get(ColorToken::surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The tap counts only if the button is let go over the card, so sliding off it first opens
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_(index_);
  }

 private:
  // A card is reused for row after row: its labels are bound to a colour again only when it changes (each
  // binding adds a theme watcher).
  static void setTone(QLabel *label, std::optional<ColorToken> &current, ColorToken tone) {
    // The stored tone starts as none, so the first call for a label binds it whatever the tone.
    if (current == tone) return;
    current = tone;
    bindLabelColor(label, tone);
  }

  bool bn_;
  std::function<void(int)> onTap_;
  std::optional<ColorToken> priceTone_;
  std::optional<ColorToken> statusTone_;
  int index_ = -1;
  ColorToken border_ = ColorToken::border;
  int thickness_ = 1;
  LineCappedLabel *name_ = nullptr;
  QLabel *sku_ = nullptr;
  QLabel *price_ = nullptr;
  QLabel *perUnit_ = nullptr;
  QLabel *facts_ = nullptr;
  QLabel *status_ = nullptr;
};

}  // namespace bulk_prices_detail

namespace bpd = bulk_prices_detail;

// The state begins as an empty list and not as null, because relayout() dereferences it and a
// resize can come before the first setState().
BulkPriceListView::BulkPriceListView(bool bengali, std::function<void(int)> onTap, QWidget *parent)
    : QAbstractScrollArea(parent), bengali_(bengali), onTap_(std::move(onTap)),
      state_(std::make_shared<const BulkPriceListState>()) {
  setObjectName(QStringLiteral("bulk-prices-list"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(40);
  viewport()->setAutoFillBackground(false);
  // The spinner is a child of the viewport, as the cards are, so relayout() can place it in the
  // same coordinates.
  trailing_ = new ButtonSpinner(22, ColorToken::accent, viewport());
  trailing_->setObjectName(QStringLiteral("bulk-prices-more-spinner"));
  trailing_->hide();
}

void BulkPriceListView::setBengali(bool bengali) {
  if (bengali == bengali_) return;
  bengali_ = bengali;
  // The cards are made again in the new language for the rows in view; the place scrolled to stays.
  for (bpd::PriceCard *card : std::as_const(cards_)) {
    // Hiding takes the card out of sight at once, while deleteLater() waits for the event loop, so
    // a card that is still handling an event is not destroyed under it.
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  relayout();
}

void BulkPriceListView::setState(const BulkPriceListState &state) {
  // The view holds its own snapshot, so the rows, edits and outcomes it draws belong together
  // until the next call.
  state_ = std::make_shared<const BulkPriceListState>(state);
  relayout();
}

QWidget *BulkPriceListView::revealRow(const QString &productId) {
  const QList<BulkPriceRow> &rows = state_->rows;
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const BulkPriceRow &row) { return row.id == productId; });
  if (found == rows.end()) return nullptr;
  const int pitch = kCardHeight + kGap;
  const int top = int(found - rows.begin()) * pitch;
  QScrollBar *bar = verticalScrollBar();
  // Scrolls only when the row is not wholly in view, and then puts it at the top. The scroll bar
  // limits the value to its range, so one of the last rows may stop lower down.
  if (top < bar->value() || top + pitch > bar->value() + viewport()->height()) bar->setValue(top);
  // When the row was already in view the bar did not move and nothing has been laid out, so this
  // makes the cards current before they are searched.
  relayout();
  for (bpd::PriceCard *card : cards_) {
    // Spare cards are hidden but keep the object name of the row they last showed, so the name
    // alone could match a stale one. isVisible() also means that null is returned while the list
    // itself is not on screen.
    if (card->isVisible() && card->objectName() == QStringLiteral("bulk-price-row-") + productId) return card;
  }
  return nullptr;
}

void BulkPriceListView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

// The distances are ignored: the cards are placed afresh from the scroll bar's value, and the base
// class is not called since it would shift them a second time.
void BulkPriceListView::scrollContentsBy(int, int) { relayout(); }

// Works out which rows the viewport touches and puts one card on each. It must run after any
// change to the rows, the size, the language or the scroll position, as nothing else gives the
// cards a row or a place.
void BulkPriceListView::relayout() {
  const BulkPriceListState &state = *state_;
  const int pitch = kCardHeight + kGap;
  const qsizetype count = state.rows.size();
  const int viewHeight = viewport()->height();
  const qint64 content = count * pitch + (state.hasMore ? kTrailingHeight : 0) + kBottomRoom;
  QScrollBar *bar = verticalScrollBar();
  const int maximum = int(std::max<qint64>(0, content - viewHeight));
  if (bar->maximum() != maximum || bar->pageStep() != viewHeight) {
    // Changing the range can also pull the bar's value back, and the signal for that would come
    // through scrollContentsBy() into this method again. With signals blocked the value changes
    // quietly, which is why it is read only after this block.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, maximum);
    bar->setPageStep(viewHeight);
  }
  const int offset = bar->value();
  // For example, with a pitch of 100, a view 250 high, an offset of 130 and ten rows, `first` is 1
  // and `last` is 380 / 100 + 1 = 4, so rows 1 to 3 get cards. Row 1 is cut at the top and row 3
  // at the bottom. Both ends are held to the row count.
  const int first = count == 0 ? 0 : std::min<int>(int(count), offset / pitch);
  const int last = std::min<int>(int(count), (offset + viewHeight) / pitch + 1);
  const int needed = std::max(0, last - first);
  // Cards are added when the view needs more and are kept when it needs fewer; the surplus is
  // hidden below and used again later.
  while (cards_.size() < needed) {
    auto *card = new bpd::PriceCard(bengali_, onTap_, viewport());
    cards_.append(card);
  }
  const int width = viewport()->width();
  for (int k = 0; k < cards_.size(); ++k) {
    bpd::PriceCard *card = cards_[k];
    if (k >= needed) {
      card->hide();
      continue;
    }
    // Cards go with places in the view, not with products: after scrolling down by one row, the
    // same card shows the next product.
    const int index = first + k;
    const BulkPriceRow &row = state.rows[index];
    const auto outcome = state.outcomes.constFind(row.id);
    card->setRow(index, row, state.pending.find(row.id), outcome != state.outcomes.constEnd() ? &*outcome : nullptr, state.canViewCost);
    card->setGeometry(0, index * pitch - offset, width, kCardHeight);
    card->show();
  }
  trailing_->setVisible(state.hasMore);
  // The spinner sits in the middle of the strip after the last row, for which the content height
  // above reserved kTrailingHeight.
  if (state.hasMore) trailing_->move((width - trailing_->width()) / 2, int(count * pitch - offset + (kTrailingHeight - trailing_->height()) / 2));
}

BulkPricesScreen::BulkPricesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("bulk-prices-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = peripheryBackButton(router_, QStringLiteral("bulk-prices-back"), this);
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("bulk-prices-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload->setAutoRaise(true);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  words.say([reload](const QString &text) { reload->setToolTip(text); }, "Refresh (F5)", "রিফ্রেশ (F5)");
  connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is in the search field or elsewhere on this screen, but not from a
  // widget outside it.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { refresh(); });
  addAction(f5);
  auto *header = new BusinessPageHeader(QString(), QString(), {reload}, back, this);
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Bulk price editor", "একসাথে দাম বদল");
  outer->addWidget(header);

  auto *body = new QVBoxLayout;
  body->setContentsMargins(16, 12, 16, 0);
  body->setSpacing(8);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("bulk-prices-search"));
  words.hint(search_, "Search by name or SKU", "নাম বা SKU দিয়ে খুঁজুন");
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(40);
  body->addWidget(search_);
  QLabel *readOnly = peripheryLabel(QString(), ColorToken::fgMuted, this, 400, -1);
  words.text(readOnly, "Cost, stock and margin are read-only — cost comes from your goods receipts, per batch.",
            "ক্রয়মূল্য, মজুদ ও মার্জিন শুধু দেখার জন্য — ক্রয়মূল্য আসে আপনার পণ্য গ্রহণের রসিদ থেকে, ব্যাচ অনুযায়ী।");
  body->addWidget(readOnly);
  list_ = new BulkPriceListView(bn, [this](int index) { fireAndForget(openRow(index), QStringLiteral("bulk-prices-open-row")); }, this);
  body->addWidget(list_, 1);
  empty_ = peripheryLabel(QString(), ColorToken::fgMuted, this);
  empty_->setObjectName(QStringLiteral("bulk-prices-empty"));
  empty_->setAlignment(Qt::AlignCenter);
  body->addWidget(empty_, 1);
  auto *spinnerBox = new QWidget(this);
  auto *spinnerRow = new QHBoxLayout(spinnerBox);
  spinnerRow->addStretch(1);
  spinnerRow->addWidget(new ButtonSpinner(28, ColorToken::accent, spinnerBox));
  spinnerRow->addStretch(1);
  spinner_ = spinnerBox;
  spinner_->setObjectName(QStringLiteral("bulk-prices-loading"));
  body->addWidget(spinner_, 1);
  outer->addLayout(body, 1);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  bar->setSpacing(10);
  pendingText_ = peripheryLabel(QString(), ColorToken::fgMuted, this);
  pendingText_->setObjectName(QStringLiteral("bulk-prices-pending-count"));
  bar->addWidget(pendingText_, 1);
  discard_ = new QPushButton(this);
  words.say([discard = discard_](const QString &text) { discard->setText(text); }, "Discard", "বাদ দিন");
  discard_->setObjectName(QStringLiteral("bulk-prices-discard"));
  discard_->setProperty("variant", QStringLiteral("text"));
  connect(discard_, &QPushButton::clicked, this, [this] { container_.notifier(bulkPriceListControllerProvider).discardAll(); });
  bar->addWidget(discard_);
  save_ = new QPushButton(themedIcon(QStringLiteral("cloud-check"), ColorToken::accentFg, this), QString(), this);
  save_->setObjectName(QStringLiteral("bulk-prices-save"));
  save_->setProperty("variant", QStringLiteral("filled"));
  save_->setMinimumHeight(44);
  saveSpinner_ = new ButtonSpinner(16, std::nullopt, save_);
  saveSpinner_->move(14, 14);
  saveSpinner_->hide();
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("bulk-prices-save")); });
  bar->addWidget(save_);
  outer->addLayout(bar);

  const QPointer<BulkPricesScreen> self(this);
  // The timer calls back later, so it goes through a guarded pointer, which reads as null once the
  // screen is destroyed.
  debounce_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self] {
    if (self) self->container_.notifier(bulkPriceListControllerProvider).setQuery(self->search_->text().trimmed());
  });
  connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
  watch(this, container_, bulkPriceListControllerProvider, [this](const BulkPriceListState &state) { render(state); });
  // The first load waits for the next turn of the event loop, so it starts on a finished screen
  // and not in the middle of the constructor.
  QTimer::singleShot(0, this, [self] {
    if (self) self->refresh();
  });
  // A language switched while the editor is open: its words and cards turn to it with the search, the
  // unsaved prices and the place scrolled to kept, nothing asked of the server again.
  watchLocale(this, [this, words] {
    bengali_ = isBengaliContext(this);
    words.tellAgain(bengali_);
    list_->setBengali(bengali_);
    // The counts, the save button's text and the empty message are worded by render() and not by
    // `words`, so they need a render from the state already held.
    render(container_.read(bulkPriceListControllerProvider));
  });
}

BulkPricesScreen::~BulkPricesScreen() = default;

void BulkPricesScreen::refresh() { fireAndForget(container_.notifier(bulkPriceListControllerProvider).refresh(), QStringLiteral("bulk-prices-refresh")); }

void BulkPricesScreen::onSearchChanged() {
  // Each change of the text starts the wait again: four letters typed 100 ms apart lead to one
  // query, 350 ms after the last of them.
  debounce_->stop();
  debounce_->start(std::chrono::milliseconds(350));
}

void BulkPricesScreen::onScroll() {
  const QScrollBar *bar = list_->verticalScrollBar();
  // With a maximum of 2000 this holds from 1760 on, and for each further scroll step there, so
  // loadMore() can be called many times in a row.
  if (bar->value() >= bar->maximum() - bpd::kPagingDistance) {
    fireAndForget(container_.notifier(bulkPriceListControllerProvider).loadMore(), QStringLiteral("bulk-prices-more"));
  }
}

void BulkPricesScreen::render(const BulkPriceListState &state) {
  const bool bn = bengali_;
  const bool hasRows = !state.rows.isEmpty();
  list_->setState(state);
  // Just one of the list, the spinner and the message is visible. Rows already read stay on screen
  // during a reload; the spinner is for a list that has none yet.
  list_->setVisible(hasRows);
  spinner_->setVisible(!hasRows && state.loading);
  empty_->setVisible(!hasRows && !state.loading);
  // The error shares the label of the empty list, so it is seen only while there are no rows.
  empty_->setText(state.error ? state.error->message() : trEnBn(bn, QStringLiteral("No products match this filter"), QStringLiteral("এই ছাঁকনিতে কোনো পণ্য নেই")));
  const qsizetype n = state.pendingCount();
  pendingText_->setText(n == 0 ? QString() : trEnBn(bn, QStringLiteral("%1 unsaved edits"), QStringLiteral("%1টি সংরক্ষণ হয়নি")).arg(localizedInt(n, bn)));
  discard_->setVisible(n >= 1);
  // While a save runs, neither Discard nor a second Save can be pressed, so the edits being sent
  // are not dropped or sent twice from here.
  discard_->setEnabled(!state.saving);
  save_->setText(n == 0 ? trEnBn(bn, QStringLiteral("No changes to save"), QStringLiteral("সংরক্ষণের কিছু নেই"))
                        : trEnBn(bn, QStringLiteral("Save %1 changes"), QStringLiteral("%1টি পরিবর্তন সংরক্ষণ করুন")).arg(localizedInt(n, bn)));
  save_->setEnabled(n > 0 && !state.saving);
  saveSpinner_->setVisible(state.saving);
}

QCoro::Task<void> BulkPricesScreen::openRow(int index) {
  const BulkPriceListState state = container_.read(bulkPriceListControllerProvider);
  // The tap brings only a position, and the state is read anew, so the position may lie past a
  // list that has become shorter. The check also turns away the -1 of a card that has no row yet.
  if (index < 0 || index >= state.rows.size()) co_return;
  co_await showBulkPriceSheet(this, container_, state.rows[index]);
}

QCoro::Task<void> BulkPricesScreen::save() {
  // The screen can be closed while the dialog or the request is awaited, so `self` is tested after
  // each co_await before a member is used.
  QPointer<BulkPricesScreen> self(this);
  const bool bn = bengali_;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // The PIN hash is made with the user's id, so without a signed-in user there is nothing to
  // confirm.
  if (!user) co_return;
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("Bulk re-pricing needs your manager PIN."), QStringLiteral("একসাথে দাম বদলাতে আপনার ম্যানেজার পিন লাগবে।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ"));
  options.autofocusPin = true;
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container_, trEnBn(bn, QStringLiteral("Confirm the price changes"), QStringLiteral("দাম বদল নিশ্চিত করুন")), options);
  // No result from the PIN dialog ends the save here with the edits still staged.
  if (!self || !pin) co_return;
  // saveAll() is given this hash and the user's id, not the PIN as typed.
  const QString hash = pinAttestationHash(user->id, pin->pin);
  const BulkPriceResult<BulkPriceSaveResult> answer = co_await container_.notifier(bulkPriceListControllerProvider).saveAll(hash, user->id);
  if (!self) co_return;
  QString message;
  if (answer.isOk()) {
    const BulkPriceSaveResult &result = answer.value();
    QStringList names;
    for (const BulkPriceOutcome &outcome : result.outcomes) {
      if (outcome.ok) continue;
      // At most three failed products are named, which keeps the message short. The count comes
      // from the result, so five failures read "5 failed:" followed by three names.
      if (names.size() == 3) break;
      const std::optional<BulkPriceRow> row = container_.notifier(bulkPriceListControllerProvider).rowFor(outcome.productId);
      // A product that the controller no longer has a row for is named by its id.
      names.append(row ? row->name : outcome.productId);
    }
    // The plain success text needs both a failure count of zero and no failed outcome; if either
    // reports a failure, the second wording is used.
    message = result.failed == 0 && names.isEmpty()
                  ? trEnBn(bn, QStringLiteral("%1 updated · %2 rows written"), QStringLiteral("%1টি হালনাগাদ · %2টি সারি লেখা হয়েছে"))
                        .arg(localizedInt(result.applied, bn), localizedInt(result.rowsWritten, bn))
                  : trEnBn(bn, QStringLiteral("%1 updated, %2 failed: %3"), QStringLiteral("%1টি হালনাগাদ, %2টি ব্যর্থ: %3"))
                        .arg(localizedInt(result.applied, bn), localizedInt(result.failed, bn), names.join(QStringLiteral(", ")));
  } else if (answer.error().needsManagerPin()) {
    std::optional<QString> reason;
    const std::optional<Json> &details = answer.error().details();
    // Each test guards the next: the details may be absent, may not be an object, or may hold a
    // reason that is not text, and reading such a value as a string would throw. Without a usable
    // reason, managerPinReasonMessage() is given none.
    if (details && details->is_object() && details->contains("pin_reason") && (*details)["pin_reason"].is_string()) {
      reason = QString::fromStdString((*details)["pin_reason"].get<std::string>());
    }
    message = managerPinReasonMessage(AppLocalizations::of(this), reason);
  } else {
    message = answer.error().message();
  }
  showAppSnackBarOn(this, message);
}

}  // namespace tavro
