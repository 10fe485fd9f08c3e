/*
 * Shows the claims as a filterable list of cards and reloads it on opening, on refresh, F5, retry
 * and on a filter choice. load() reads the claims and the summary, stores them and calls
 * renderChips() and render(), which draw from the members alone; a language switch can therefore
 * redraw without a request. render() shows one of four bodies: spinner, error, empty state or
 * list. The list's scroll area and its cards are kept between loads and given new claims, with
 * rows filled in as the view reaches them, so code touching a card must allow for it having shown
 * another claim before.
 */
#include "tavrolinde_mobile/src/screens/warranty/warranty_screen_p.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

namespace warranty_screen_detail {

// How many cards share one column: 120 claims, once all are reached, stand in columns of 50, 50
// and 20.
constexpr int kCardsPerColumn = 50;

// A text line of a claim card; it takes the width the card gives it rather than its text's.
QLabel *cardLine(int size, ColorToken tone, const char *key, QWidget *parent, int weight = -1) {
  QLabel *label = warrantyLabel(QString(), size, tone, parent, weight);
  label->setObjectName(QString::fromLatin1(key));
  label->setMinimumWidth(40);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace warranty_screen_detail

namespace wsd = warranty_screen_detail;

WarrantyScreen::WarrantyScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("warranty-screen"));
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QToolButton *back = pageBackButton(QStringLiteral("warranty-back"), trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), router_,
                                     [&container] { return container.read(landingRouteProvider); }, this);
  QToolButton *refresh = pageBarButton(QStringLiteral("warranty-refresh"), QStringLiteral("arrow-clockwise"),
                                           trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")), this);
  connect(refresh, &QToolButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("warranty.list.load")); });
  QToolButton *add = pageBarButton(QStringLiteral("warranty-new-button"), QStringLiteral("plus-lg"),
                                       trEnBn(bn, QStringLiteral("New claim"), QStringLiteral("নতুন দাবি")), this);
  connect(add, &QToolButton::clicked, this, [this] { openNew(); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Warranty / RMA"), QStringLiteral("ওয়ারেন্টি / আরএমএ")), QString(),
                                        {refresh, new HelpAction(QStringLiteral("warranty"), this), add}, back, this);
  outer->addWidget(header);

  // A column at most 880 wide, centred at the top.
  auto *centre = new QHBoxLayout;
  centre->setContentsMargins(0, 0, 0, 0);
  auto *column = new QWidget(this);
  column->setMaximumWidth(880);
  auto *columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(16, 12, 16, 0);
  columnLayout->setSpacing(12);
  centre->addWidget(column, 1);
  outer->addLayout(centre, 1);

  // The chips wrap onto a further row where the column is narrower than they are: on a desktop every status
  // stays in reach of the mouse, none cut at the edge, as a row swiped sideways would be on a touch screen.
  auto *chips = new QWidget(column);
  chips->setObjectName(QStringLiteral("warranty-filter-bar"));
  auto *chipsLayout = new FlowLayout(8, 8, chips);
  chipsLayout->setContentsMargins(0, 0, 0, 0);
  // "all" is this screen's own value, not a status; load() turns it into no filter.
  QStringList filters{QStringLiteral("all")};
  filters += warrantyClaimStatuses();
  for (const QString &value : filters) {
    auto *chip = new FilterChip(QString(), value == filter_, [this, value] { setFilter(value); }, chips);
    chip->setObjectName(QStringLiteral("warranty-filter-") + value);
    // renderChips() reads the value back from here, because the chip's text changes with the
    // language and the summary.
    chip->setProperty("filterValue", value);
    chipsLayout->addWidget(chip);
    chips_.append(chip);
  }
  columnLayout->addWidget(chips);

  body_ = new QWidget(column);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  columnLayout->addWidget(body_, 1);

  renderChips();
  // Draws a first body from the members' initial values; load() then puts the spinner in its
  // place.
  render();
  fireAndForget(load(), QStringLiteral("warranty.list.load"));
  // A language switched while the list is open: its texts and the claims it holds turn to it, at the place it
  // was scrolled to, nothing asked of the server again.
  watchLocale(this, [this, header, back, refresh, add] {
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Warranty / RMA"), QStringLiteral("ওয়ারেন্টি / আরএমএ")));
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    refresh->setToolTip(trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    add->setToolTip(trEnBn(bn_, QStringLiteral("New claim"), QStringLiteral("নতুন দাবি")));
    // Read before render(), since renderList() scrolls back to the top.
    const int scrolled = list_ ? list_->verticalScrollBar()->value() : 0;
    renderChips();
    render();
    // The list outlives a switch to the spinner, error or empty body but is hidden then, and its
    // place is restored only when it is the body on show.
    if (list_ && list_->isVisibleTo(this)) list_->verticalScrollBar()->setValue(scrolled);
  });
}

void WarrantyScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(load(), QStringLiteral("warranty.list.load"));
    return;
  }
  // Other keys go on to the base class so that their usual handling is not lost.
  QWidget::keyPressEvent(event);
}

void WarrantyScreen::openNew() {
  if (router_) router_->push(QStringLiteral("/home/warranty/new"));
}

// The chips are redrawn before the load so the choice shows at once. Choosing the filter already
// selected loads again.
void WarrantyScreen::setFilter(const QString &filter) {
  filter_ = filter;
  renderChips();
  fireAndForget(load(), QStringLiteral("warranty.list.load"));
}

// Loads may overlap, for instance when two filters are clicked in quick succession; the last one
// started decides what is shown. The old error is dropped at the start, while claims_ and summary_
// stay until an answer replaces them.
QCoro::Task<void> WarrantyScreen::load() {
  const quint64 generation = ++generation_;
  loading_ = true;
  error_.reset();
  render();
  QPointer<WarrantyScreen> self(this);
  const std::optional<WarrantyClaimsRead> read =
      co_await readWarrantyClaims(container_, filter_ == QLatin1String("all") ? std::nullopt : std::optional<QString>(filter_));
  // If the screen is gone or a newer load has begun, this one leaves everything alone, loading_
  // included: with loads 3 and 4 running, the answer to 3 finds generation_ at 4 and returns, and
  // the spinner waits for 4.
  if (!self || generation != generation_) co_return;
  // Without a reading the claims are emptied, so the body becomes the empty state rather than the
  // previous filter's list.
  if (!read) {
    loading_ = false;
    claims_.clear();
    render();
    co_return;
  }
  const Result<WarrantySummaryDto, WarrantyError> &summary = read->summary;
  const Result<QList<WarrantyClaimDto>, WarrantyError> &list = read->claims;
  // The claims decide the outcome. If the summary alone fails, the new list is shown and the chips
  // keep their earlier summary; if the claims fail, the error is shown and a summary that did
  // arrive is not taken.
  if (list.isOk()) {
    claims_ = list.value();
    if (summary.isOk()) summary_ = summary.value();
  } else {
    error_ = list.error().message();
  }
  loading_ = false;
  // Again after the load, because the chip labels draw on the summary.
  renderChips();
  render();
}

void WarrantyScreen::renderChips() {
  for (FilterChip *chip : chips_) {
    const QString value = chip->property("filterValue").toString();
    chip->setText(warrantyFilterChipLabel(value, summary_, bn_));
    chip->setSelectedChip(value == filter_);
    // The new label may be wider or narrower, and the wrapping layout has to ask for the chip's
    // size again.
    chip->updateGeometry();
  }
}

// Rebuilds the body from the members. The order of the tests is the rule: loading hides an error,
// an error hides the claims still held, and the empty state is reached only when neither applies.
void WarrantyScreen::render() {
  const bool bn = bn_;
  while (QLayoutItem *item = bodyLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      // The list is taken out of the layout and hidden but not deleted, as renderList() puts it
      // back with its cards. The other bodies are made anew each time.
      if (widget != list_) widget->deleteLater();
    }
    delete item;
  }
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, body_);
    spinner->setObjectName(QStringLiteral("warranty-loading"));
    bodyLayout_->addStretch(1);
    bodyLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    bodyLayout_->addStretch(2);
    return;
  }
  if (error_) {
    auto *panel = new QWidget(body_);
    panel->setObjectName(QStringLiteral("warranty-error"));
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(12);
    QLabel *text = warrantyLabel(*error_, 14, ColorToken::fg, panel);
    text->setObjectName(QStringLiteral("warranty-error-text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), panel);
    retry->setObjectName(QStringLiteral("warranty-retry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("warranty.list.load")); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    bodyLayout_->addStretch(1);
    bodyLayout_->addWidget(panel);
    bodyLayout_->addStretch(2);
    return;
  }
  // Also reached when a status filter matches nothing, not just when the shop has no claims.
  if (claims_.isEmpty()) {
    EmptyState::Setup none;
    none.icon = QStringLiteral("patch-check");
    none.title = trEnBn(bn, QStringLiteral("No claims yet"), QStringLiteral("কোনো দাবি নেই"));
    none.message = trEnBn(bn, QStringLiteral("Take in a faulty device to open the first claim"),
                          QStringLiteral("ত্রুটিপূর্ণ ডিভাইস গ্রহণ করে প্রথম দাবি খুলুন"));
    none.actionLabel = trEnBn(bn, QStringLiteral("New claim"), QStringLiteral("নতুন দাবি"));
    none.action = [this] { openNew(); };
    auto *empty = new EmptyState(none, body_);
    empty->setObjectName(QStringLiteral("warranty-empty"));
    bodyLayout_->addSpacing(32);
    bodyLayout_->addWidget(empty);
    bodyLayout_->addStretch(1);
    return;
  }
  renderList();
}

// Puts the kept list back into the body and hands it the current claims. The row function holds
// its own copy of them, so rows filled later match the count given to reset() even if claims_ has
// changed since.
void WarrantyScreen::renderList() {
  // Built on first need and used again from then on, together with its columns and cards.
  if (!list_) {
    list_ = new QScrollArea(body_);
    list_->setObjectName(QStringLiteral("warranty-list"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listCards_ = new TonePanel(ColorToken::bg, std::nullopt, 0);
    auto *cardsLayout = new QVBoxLayout(listCards_);
    cardsLayout->setContentsMargins(0, 0, 0, 16);
    cardsLayout->setSpacing(8);
    // Keeps the cards at the top when they do not fill the view; showCard() relies on this stretch
    // being the last item.
    cardsLayout->addStretch(1);
    list_->setWidget(listCards_);
    filler_ = new LazyRowFiller(list_);
  }
  bodyLayout_->addWidget(list_, 1);
  // Shown before the cards take their new texts, so the columns hear of the cards whose height changes.
  list_->show();
  // A new list starts at the top; the language switch, which wants the old place, sets it again
  // afterwards.
  list_->verticalScrollBar()->setValue(0);
  shownCards_ = 0;
  // Only the cards the view reaches show a claim; those past them from an earlier list wait, hidden, for a
  // later list or for the view to reach them.
  filler_->reset(int(claims_.size()), [this, claims = claims_](int index) { return showCard(index, claims.at(index)); });
  // With 120 cards from an earlier list and 8 filled so far, cards 8 to 119 are hidden here;
  // showCard() shows them again if their turn comes.
  for (int i = shownCards_; i < cards_.size(); ++i) {
    cards_[i].row->hide();
    // A hidden card would otherwise still be found under the name of the claim it showed before.
    cards_[i].row->setObjectName(QString());
  }
}

// Gives row `index` its card, an existing one where there is one, a new one otherwise. Rows have
// to come in ascending order without gaps: a new card goes to the end of cards_ and is then read
// back at `index`.
QWidget *WarrantyScreen::showCard(int index, const WarrantyClaimDto &claim) {
  if (index >= cards_.size()) {
    // In columns that remember their height, so that a card added lays out its own column only.
    if (index % wsd::kCardsPerColumn == 0 || columns_.isEmpty()) {
      auto *column = new CardColumn(8, listCards_);
      auto *cardsLayout = static_cast<QVBoxLayout *>(listCards_->layout());
      // Before the last item, which is the stretch, so the columns stay in order above it.
      cardsLayout->insertWidget(cardsLayout->count() - 1, column);
      columns_.append(column);
    }
    CardColumn *column = columns_.last();
    cards_.append(makeCard(column));
    // Filled before it joins the column, so the column first meets it with its real texts and
    // height.
    showClaim(cards_.last(), claim);
    column->append(cards_.last().row);
  } else {
    showClaim(cards_[index], claim);
    cards_[index].row->show();
  }
  // Tells renderList() where the cards without a claim begin.
  shownCards_ = index + 1;
  return cards_[index].row;
}

// Makes the parts any claim needs; the device and opening lines are added by showClaim() when a
// claim first has them. The card holds no claim until then.
WarrantyScreen::ClaimCard WarrantyScreen::makeCard(QWidget *parent) {
  ClaimCard card;
  card.row = new TappableRow(parent);
  card.surface = new TonePanel(ColorToken::surface, std::nullopt, 12, card.row);
  // Lets clicks on the panel and its labels through to the row, which is what reacts to them.
  card.surface->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *cardLayout = new QVBoxLayout(card.row);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  cardLayout->addWidget(card.surface);
  auto *row = new QHBoxLayout(card.surface);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  card.lines = new QVBoxLayout;
  card.lines->setSpacing(3);
  card.number = wsd::cardLine(12, ColorToken::fgMuted, "warranty-row-number", card.surface);
  card.lines->addWidget(card.number);
  card.customer = wsd::cardLine(15, ColorToken::fg, "warranty-row-customer", card.surface, QFont::DemiBold);
  card.lines->addWidget(card.customer);
  row->addLayout(card.lines, 1);
  card.pill = new WarrantyStatusPill(QString(), bn_, card.surface);
  row->addWidget(card.pill, 0, Qt::AlignVCenter);
  // The handler keeps the row's pointer rather than the card, which is a local copied into cards_
  // on return.
  TappableRow *tapped = card.row;
  connect(card.row, &QAbstractButton::clicked, this, [this, tapped] {
    // The id is looked up at the click, because the card may have been given another claim since
    // it was made; an id captured here would open the first claim it showed.
    for (const ClaimCard &shown : std::as_const(cards_)) {
      if (shown.row != tapped) continue;
      if (router_) router_->push(QStringLiteral("/home/warranty/") + QString::fromLatin1(QUrl::toPercentEncoding(shown.id)));
      return;
    }
  });
  return card;
}

// Fills a new or used card. Each part is either set or hidden for this claim, so nothing of the
// previous one remains visible; a part added later has to keep to that.
void WarrantyScreen::showClaim(ClaimCard &card, const WarrantyClaimDto &claim) {
  const bool bn = bn_;
  // The click handler opens this id, so it has to change together with the texts.
  card.id = claim.id;
  card.row->setObjectName(QStringLiteral("warranty-row-") + claim.id);
  card.number->setText(claim.claimNo);
  card.customer->setText(claim.customerName && !claim.customerName->isEmpty()
                             ? *claim.customerName
                             : trEnBn(bn, QStringLiteral("Walk-in"), QStringLiteral("ওয়াক-ইন")));
  const std::optional<QString> device = warrantyDeviceLine(claim.imei, claim.serialNo, bn);
  if (device && !card.device) {
    card.device = new LineCappedLabel(1, ColorToken::fgMuted, card.surface);
    card.device->setObjectName(QStringLiteral("warranty-row-device"));
    QFont font = kitFont(kitTextTheme().bodySmall);
    font.setPixelSize(12);
    card.device->setFont(font);
    // Below the number and the customer, above the opening date.
    card.lines->insertWidget(2, card.device);
  }
  // A line made for an earlier claim is hidden when this one has no device, and kept for the next.
  if (card.device) {
    if (device) card.device->setText(*device);
    card.device->setVisible(device.has_value());
  }
  if (claim.openedAt && !card.opened) {
    card.opened = wsd::cardLine(12, ColorToken::fgMuted, "warranty-row-opened", card.surface);
    card.lines->addWidget(card.opened);
  }
  if (card.opened) {
    if (claim.openedAt) {
      // The age is worked out when the card is filled and does not move on by itself; the next
      // load or language switch renews it.
      const QDateTime now = container_.read(clockProvider)->nowUtc();
      card.opened->setText(warrantyDate(*claim.openedAt, bn) + QStringLiteral(" · ") + warrantyAging(*claim.openedAt, now, bn));
    }
    card.opened->setVisible(claim.openedAt.has_value());
  }
  card.pill->setStatus(claim.status, bn);
}

}  // namespace tavro
