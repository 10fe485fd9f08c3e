/*
 * Shows the orders as a scrolled list under a bar of status chips, and turns clicks, scrolling and
 * F5 into calls on the list's controller. Those calls do not touch the list themselves: the
 * controller's new state comes back through follow(), which picks between a panel (loading, failed
 * or empty) and the rows. Rows are made step by step by a filler, kept while a new state only adds
 * to the items shown, and made anew otherwise. The items shown, the body on screen and the filler
 * have to change together, or a later state would be compared with the wrong list.
 */
#include "tavrolinde_mobile/src/screens/orders/orders_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/orders/order_badges.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <optional>
#include <utility>

namespace tavro {

namespace orders_screen_detail {

// One order as a row that is one button: the bag, the order number with the total at the right, the
// customer's phone, the status and payment pills and the time it was placed, with a thin divider above all
// but the first. Everything is painted: a row of seven labels, pills and layouts was most of the cost of
// each page the list adds. What is painted is also given to screen readers through the accessible name and
// description, and kept as the properties "orderNo", "total", "phone" (when there is one) and "time".
class OrderRow final : public QAbstractButton {
 public:
  static constexpr int kPadX = 16;
  static constexpr int kPadY = 12;
  static constexpr int kIcon = 22;
  static constexpr int kIconGap = 14;
  static constexpr int kLineGap = 4;
  static constexpr int kTotalGap = 12;
  static constexpr int kBadgeGap = 6;
  // The least width left for the order number, used both by minimumSizeHint() and by paintEvent(),
  // so that the smallest row the layout is offered still has the room that painting takes for
  // granted.
  static constexpr int kLeastNumber = 40;

  // All texts, looks and fonts are worked out here, once, and the item itself is not kept. A row
  // therefore never follows a changed order or a switched language: the screen has to make a new
  // row for that.
  OrderRow(const OrderListItem &item, bool bengali, const QPixmap &icon, bool divider, QWidget *parent)
      : QAbstractButton(parent),
        divider_(divider),
        icon_(icon),
        number_(item.orderNo),
        total_(orderMoney(item.totalMinor, bengali)),
        status_(orderStatusLabel(item.orderStatus, bengali)),
        statusLook_(orderStatusLook(item.orderStatus)),
        payment_(paymentStatusLabel(item.paymentStatus, bengali)),
        paymentLook_(paymentStatusLook(item.paymentStatus)),
        titleFont_(kitFont(kitTextTheme().titleSmall, QFont::DemiBold)),
        phoneFont_(kitFont(kitTextTheme().bodySmall)),
        badgeFont_(orderBadgeFont()),
        timeFont_(kitFont(kitTextTheme().labelSmall)) {
    setObjectName(QStringLiteral("orders-row-") + item.id);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A missing phone and an empty one both leave phone_ empty, which is the one test that the
    // height, the painting and the properties use to drop the line.
    if (item.customerPhone && !item.customerPhone->isEmpty()) phone_ = *item.customerPhone;
    const QLocale locale = bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
    time_ = formatDhakaDateTime(item.placedAtDateTime(), locale);
    setProperty("orderNo", number_);
    setProperty("total", total_);
    if (!phone_.isEmpty()) setProperty("phone", phone_);
    setProperty("time", time_);
    setAccessibleName(number_);
    QStringList described;
    // Empty parts are left out before joining, so that an order without a phone does not get two
    // separators in a row.
    for (const QString &part : {total_, phone_, status_, payment_, time_}) {
      if (!part.isEmpty()) described.append(part);
    }
    setAccessibleDescription(described.join(QStringLiteral(" · ")));
  }

  QSize sizeHint() const override {
    const int lines = linesLeft() + QFontMetrics(titleFont_).horizontalAdvance(number_) + kTotalGap + totalWidth() + kPadX;
    // The vertical size policy is Fixed, so this is the height the row gets. Text lines lower than
    // the icon still leave the icon its full height: lines of 82 give 12 + 82 + 12 = 106.
    return {lines, kPadY + std::max(kIcon, linesHeight()) + kPadY};
  }
  QSize minimumSizeHint() const override {
    return {linesLeft() + kLeastNumber + kTotalGap + totalWidth() + kPadX, sizeHint().height()};
  }

 protected:
  // Moves y down through the same lines and gaps that linesHeight() adds up. A line added, dropped
  // or resized in one has to change in the other too, or the last line is cut off or the row ends
  // in a blank strip.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.fillRect(rect(), colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
    if (divider_) painter.fillRect(QRect(kPadX, 0, width() - kPadX, 1), colors.get(ColorToken::borderSubtle));
    painter.drawPixmap(QRect(kPadX, kPadY, kIcon, kIcon), icon_);

    const int left = linesLeft();
    const int right = width() - kPadX;
    int y = kPadY;
    const QFontMetrics title(titleFont_);
    const int total = totalWidth();
    painter.setFont(titleFont_);
    painter.setPen(colors.get(ColorToken::fg));
    // The total is drawn at its full width and is not shortened; the order number beside it gives
    // way instead.
    painter.drawText(QRect(right - total, y, total, title.height()), Qt::AlignVCenter | Qt::AlignLeft, total_);
    // In a row 360 wide with a total of 80, the text starts at 52 and ends at 344, so the number
    // gets 344 - 80 - 12 - 52 = 200 and is fitted into that.
    const int numberRoom = std::max(kLeastNumber, right - total - kTotalGap - left);
    painter.drawText(QRect(left, y, numberRoom, title.height()), Qt::AlignVCenter | Qt::AlignLeft, fitText(title, number_, numberRoom));
    y += title.height() + kLineGap;

    if (!phone_.isEmpty()) {
      const QFontMetrics phone(phoneFont_);
      painter.setFont(phoneFont_);
      painter.setPen(colors.get(ColorToken::fgMuted));
      painter.drawText(QRect(left, y, right - left, phone.height()), Qt::AlignVCenter | Qt::AlignLeft, fitText(phone, phone_, right - left));
      y += phone.height() + kLineGap;
    }

    painter.setFont(badgeFont_);
    const int pill = badgeHeight();
    int x = left;
    for (const auto &[text, look] : {std::pair{status_, statusLook_}, std::pair{payment_, paymentLook_}}) {
      // The payment pill gets what the status pill leaves: with 200 in the line and a status pill
      // of 150, it has at most 44 after the gap. When the first pill fills the line, x is already
      // past the right edge, and the inner max() keeps the width from going below zero.
      const int wide = std::min(badgeWidth(text), std::max(0, right - x));
      TokenPill::paint(painter, QRect(x, y, wide, pill), look, text, this);
      x += wide + kBadgeGap;
    }
    y += pill + kLineGap;

    const QFontMetrics time(timeFont_);
    painter.setFont(timeFont_);
    painter.setPen(colors.get(ColorToken::fgSubtle));
    painter.drawText(QRect(left, y, right - left, time.height()), Qt::AlignVCenter | Qt::AlignLeft, time_);
  }
  // The background is chosen from underMouse() while painting, so the row has to be painted again
  // when the pointer comes in, and again when it leaves.
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }

 private:
  static int linesLeft() { return kPadX + kIcon + kIconGap; }
  int totalWidth() const { return QFontMetrics(titleFont_).horizontalAdvance(total_); }
  int badgeHeight() const { return std::max(QFontMetrics(badgeFont_).height(), TokenPill::kIconSize) + 2 * TokenPill::kPaddingY; }
  int badgeWidth(const QString &text) const { return 2 * TokenPill::kPaddingX + QFontMetrics(badgeFont_).horizontalAdvance(text); }
  // With fonts of 20, 16 and 14 for number, phone and time and a pill of 20, this is 24 + 20 + 24
  // + 14 = 82, or 62 without a phone. The last line has no gap after it.
  int linesHeight() const {
    int height = QFontMetrics(titleFont_).height() + kLineGap;
    if (!phone_.isEmpty()) height += QFontMetrics(phoneFont_).height() + kLineGap;
    return height + badgeHeight() + kLineGap + QFontMetrics(timeFont_).height();
  }

  bool divider_;
  QPixmap icon_;
  QString number_;
  QString total_;
  QString phone_;
  QString status_;
  TokenPill::Look statusLook_;
  QString payment_;
  TokenPill::Look paymentLook_;
  QString time_;
  QFont titleFont_;
  QFont phoneFont_;
  QFont badgeFont_;
  QFont timeFont_;
};

// One status filter of the bar. No filter stands for all orders, and the key becomes the button's
// object name.
struct Chip {
  std::optional<OrderStatus> filter;
  const char *key;
};

// The order here is the order on screen, and chips_ is filled by walking it, so that follow() and
// retranslate() can use one index for both. The size has to match the entries: a larger one would
// be filled up with chips that have no filter and no key, and so read "All".
constexpr std::array<Chip, 8> kChips{{
    {std::nullopt, "orders-filter-all"},
    {OrderStatus::placed, "orders-filter-placed"},
    {OrderStatus::validated, "orders-filter-validated"},
    {OrderStatus::preparing, "orders-filter-preparing"},
    {OrderStatus::outForDelivery, "orders-filter-out_for_delivery"},
    {OrderStatus::delivered, "orders-filter-delivered"},
    {OrderStatus::cancelled, "orders-filter-cancelled"},
    {OrderStatus::refunded, "orders-filter-refunded"},
}};

QString chipLabel(const Chip &chip, bool bn) {
  return chip.filter ? orderStatusLabel(*chip.filter, bn) : trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
}

// True when the next list starts with exactly the items shown, in the same order, so that the rows
// already made can stay. A, B followed by A, B, C passes; a changed A or a new order put in front
// does not, as whole items are compared and not just their ids. The size test first keeps next[i]
// within range.
bool extendsRows(const QList<OrderListItem> &shown, const QList<OrderListItem> &next) {
  if (next.size() < shown.size()) return false;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (!(shown[i] == next[i])) return false;
  }
  return true;
}

}  // namespace orders_screen_detail

namespace osd = orders_screen_detail;

OrdersScreen::OrdersScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("orders-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("orders-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back_ = back;
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/more")); });
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("orders-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload_ = reload;
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(controller().refresh(), QStringLiteral("orders-refresh")); });
  header_ = new BusinessPageHeader(QString(), QString(), {reload, new HelpAction(QStringLiteral("orders"), this)}, back, this);
  outer->addWidget(header_);

  // The status chips, scrolling sideways when the window is narrow.
  auto *chipScroll = new QScrollArea(this);
  chipScroll->setObjectName(QStringLiteral("orders-filter-bar"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *chipRow = new TonePanel(ColorToken::bg, std::nullopt, 0, chipScroll);
  auto *chipLayout = new QHBoxLayout(chipRow);
  chipLayout->setContentsMargins(16, 10, 16, 10);
  chipLayout->setSpacing(8);
  for (const osd::Chip &chip : osd::kChips) {
    // Each chip's click holds its own copy of the filter. It only asks the controller for it; the
    // chip is marked as selected by follow(), once the state carries that filter.
    const std::optional<OrderStatus> filter = chip.filter;
    auto *button = new FilterChip(osd::chipLabel(chip, bn), !filter.has_value(), [this, filter] {
      fireAndForget(controller().setStatusFilter(filter), QStringLiteral("orders-filter"));
    }, chipRow);
    button->setObjectName(QString::fromLatin1(chip.key));
    button->setProperty("filter", filter ? orderStatusWire(*filter) : QString());
    chipLayout->addWidget(button);
    chips_.append(button);
  }
  chipLayout->addStretch(1);
  chipScroll->setWidget(chipRow);
  chipScroll->setFixedHeight(chipRow->sizeHint().height() + 8);
  outer->addWidget(chipScroll);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("orders-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_, 1);
  // Only a move of the list asks for more: a short first page waits until the list moves.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

  // The header title and the tooltips were left empty above and get their first texts here,
  // through the same path that a language switch takes.
  retranslate();
  watch(this, container_, ordersListControllerProvider, [this](const OrdersListState &state) { follow(state); });
  // A language switched while the list is open: the bar's texts, and the list made again in the new one.
  watchLocale(this, [this] {
    retranslate();
    // Without this, follow() would find the same items still shown and keep the rows, whose texts
    // were made in the old language. With no body remembered, the rows count as fresh.
    body_ = Body::none;
    // A copy, because follow() writes its argument into state_ and goes on reading the argument
    // afterwards.
    const OrdersListState state = state_;
    follow(state);
  });
}

void OrdersScreen::retranslate() {
  const bool bn = isBengaliContext(this);
  header_->titleLabel()->setText(trEnBn(bn, QStringLiteral("Orders"), QStringLiteral("অর্ডার")));
  back_->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  reload_->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    chips_[i]->setText(osd::chipLabel(osd::kChips[size_t(i)], bn));
    // A label in the other language has another width, so the layout is told to ask for the chip's
    // size again.
    chips_[i]->updateGeometry();
  }
}

OrdersListController &OrdersScreen::controller() { return container_.notifier(ordersListControllerProvider); }

// Zero while a panel is shown.
int OrdersScreen::madeRows() const { return filler_ && body_ == Body::rows ? filler_->made() : 0; }

void OrdersScreen::follow(const OrdersListState &state) {
  state_ = state;
  for (qsizetype i = 0; i < chips_.size(); ++i) chips_[i]->setSelectedChip(osd::kChips[size_t(i)].filter == state.statusFilter);
  // Items win over an error: a list that has rows keeps them when a load fails, and the footer
  // shows the retry. The error gets the whole page only when there are no items. A state that has
  // neither started nor is loading leaves the page blank.
  Body body = Body::none;
  if (!state.started && state.isLoading) {
    body = Body::loading;
  } else if (state.started && state.items.isEmpty()) {
    body = state.error ? Body::failed : Body::empty;
  } else if (state.started) {
    body = Body::rows;
  }
  if (body == Body::rows) {
    // body_ and shown_ still describe what the previous state put on screen, which is what decides
    // whether its rows can stay. For that reason body_ is set only after this.
    showRows(state, body_ != Body::rows || !osd::extendsRows(shown_, state.items));
  } else {
    showPanel(body, state);
  }
  body_ = body;
}

void OrdersScreen::showPanel(Body body, const OrdersListState &state) {
  const bool bn = isBengaliContext(this);
  ListStatePage page(ColorToken::bg, {0, 0, 0, 24}, scroll_);
  // Goes with the failed and empty blocks but not with the loading rows; a window 800 high gives
  // 144.
  const int lowered = int(window()->height() * 0.18);
  if (body == Body::loading) {
    page.place(loadingRowsBlock(QStringLiteral("orders-loading"), 6, 64, page.panel()));
  } else if (body == Body::failed) {
    // The pointer turns null when the screen is destroyed, so a retry called after that does
    // nothing. The error read below is certain to be set, since follow() picks this body only when
    // it is.
    const QPointer<OrdersScreen> self(this);
    page.place(loadFailedBlock(QStringLiteral("orders-error"), bn,
                               {trEnBn(bn, QStringLiteral("Could not load orders"), QStringLiteral("অর্ডার লোড করা যায়নি")),
                                humanErrorText(ErrorValue(*state.error), bn),
                                [self] {
                                  if (self) fireAndForget(self->controller().refresh(), QStringLiteral("orders-refresh"));
                                }},
                               page.panel()),
               lowered);
  } else if (body == Body::empty) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bag");
    // An empty result under a filter says nothing about the shop having no orders, so the offer to
    // set up the website is made only when no filter is set.
    if (state.statusFilter) {
      setup.title = trEnBn(bn, QStringLiteral("No orders in this status"), QStringLiteral("এই অবস্থায় কোনো অর্ডার নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Try a different status filter."), QStringLiteral("অন্য কোনো অবস্থা বেছে দেখুন।"));
    } else {
      setup.title = trEnBn(bn, QStringLiteral("No orders yet"), QStringLiteral("এখনো কোনো অর্ডার নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Orders placed via the website will appear here."),
                             QStringLiteral("ওয়েবসাইটে দেওয়া অর্ডার এখানে দেখা যাবে।"));
      setup.actionLabel = trEnBn(bn, QStringLiteral("Set up your website"), QStringLiteral("ওয়েবসাইট সাজান"));
      const QPointer<OrdersScreen> self(this);
      setup.action = [self] {
        if (self) pushLater(self->router_, QStringLiteral("/home/settings/domains"));
      };
    }
    page.place(nothingYetBlock(QStringLiteral("orders-empty"), std::move(setup), page.panel()), lowered);
  }
  // The filler goes first, as the function it was given makes rows through the pointers cleared
  // below. Those pointed into the page of rows that this panel replaces; cleared, they make
  // updateFooter() return at once and keep madeRows() at zero.
  delete filler_;
  filler_ = nullptr;
  footer_ = nullptr;
  rowsLayout_ = nullptr;
  block_ = nullptr;
  content_ = nullptr;
  shown_.clear();
  page.showIn(scroll_);
}

// A fresh list gets a new page and starts again from its first row. Otherwise the rows made so far
// stay as they are, and only the footer and the number of rows to make are brought up to date.
void OrdersScreen::showRows(const OrdersListState &state, bool fresh) {
  if (fresh) {
    auto *holder = new TonePanel(ColorToken::surface, std::nullopt, 0, scroll_);
    holder->setObjectName(QStringLiteral("orders-rows"));
    rowsLayout_ = new QVBoxLayout(holder);
    // The list grows before its rows are laid out again: laid out in the old height first, every row made so
    // far would be squeezed and then stretched back each time a few more are added.
    rowsLayout_->setSizeConstraint(QLayout::SetMinimumSize);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    footer_ = new QWidget(holder);
    footer_->setObjectName(QStringLiteral("orders-footer"));
    auto *footerLayout = new QHBoxLayout(footer_);
    footerLayout->setContentsMargins(16, 12, 16, 16);
    // The footer is in the layout before any row, and each block is inserted at the footer's
    // index, so blocks land above it in the order they are made.
    rowsLayout_->addWidget(footer_);
    // Takes the height left over by a short list, so that its rows stay at the top.
    rowsLayout_->addStretch(1);
    replaceScrolledPage(scroll_, holder);
    content_ = holder;
    delete filler_;
    filler_ = new LazyRowFiller(scroll_);
    // The bag every row shows, drawn once per list.
    rowIcon_ = themedIcon(QStringLiteral("bag"), ColorToken::fgMuted, this).pixmap(osd::OrderRow::kIcon, osd::OrderRow::kIcon);
    // Set before reset(), because the function given to the filler reads its items from shown_ and
    // not from the state passed in.
    shown_ = state.items;
    updateFooter(state);
    // The last block belonged to the page just replaced; no row of the new list may be added to
    // it.
    block_ = nullptr;
    // Relies on rows being asked for in rising order, as each goes to the end of the newest block:
    // with blocks of 10, rows 0 to 9 share the first and row 10 opens the second. shown_ is read
    // at the time of each call, so rows asked for after extend() come from the longer list.
    filler_->reset(int(shown_.size()), [this](int index) {
      // Rows go into blocks of a fixed few, so that a row added lays out its own block and not every row.
      if (index % kRowsPerBlock == 0 || !block_) {
        auto *block = new QWidget(content_);
        block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        block_ = new QVBoxLayout(block);
        block_->setContentsMargins(0, 0, 0, 0);
        block_->setSpacing(0);
        rowsLayout_->insertWidget(rowsLayout_->indexOf(footer_), block);
      }
      QWidget *made = row(shown_[index], index == 0, block_->parentWidget());
      block_->addWidget(made);
      return made;
    });
    return;
  }
  // Compared before shown_ is replaced. The new list is known to start with the items shown, so a
  // different size can only be a larger one, and extend() is given the new total, not the number
  // added: 20 rows growing to 40 pass 40.
  const bool grew = state.items.size() != shown_.size();
  shown_ = state.items;
  updateFooter(state);
  if (grew) filler_->extend(int(shown_.size()));
}

// Shows one thing at most, in this order: the spinner while a page loads, the retry after an
// error, the closing line when nothing more is to come. With more pages to come and nothing
// running, the footer stays empty.
void OrdersScreen::updateFooter(const OrdersListState &state) {
  if (!footer_) return;
  const bool bn = isBengaliContext(this);
  QLayout *layout = footer_->layout();
  while (QLayoutItem *item = layout->takeAt(0)) {
    // Deleted later and not at once, since the retry button's own click can lead here, and the
    // button must outlive its signal. The layout item is separate from the widget and is owned by
    // the caller after takeAt().
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  if (state.isLoadingMore) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, footer_);
    spinner->setObjectName(QStringLiteral("orders-load-more-spinner"));
    layout->addWidget(spinner);
    layout->setAlignment(spinner, Qt::AlignCenter);
  } else if (state.error) {
    QPushButton *retry = rxButton(QStringLiteral("orders-load-more-retry"), trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                  RxButtonLook::text, footer_);
    // A failed next page is asked for again; a failed reload of a list with no page after it has nothing to
    // load more of, so the list itself is asked for again.
    connect(retry, &QPushButton::clicked, this, [this] {
      // The state is read at the moment of the click, not taken from the one the footer was built
      // for.
      if (controller().state().hasMore) {
        fireAndForget(controller().loadMore(), QStringLiteral("orders-load-more"));
      } else {
        fireAndForget(controller().refresh(), QStringLiteral("orders-refresh"));
      }
    });
    layout->addWidget(retry);
    layout->setAlignment(retry, Qt::AlignCenter);
  } else if (!state.hasMore) {
    // Muted, not subtle: the subtle shade reads at under 4:1 on the dark list.
    QLabel *done = rxLabel(trEnBn(bn, QStringLiteral("No more orders"), QStringLiteral("আর কোনো অর্ডার নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, footer_);
    done->setObjectName(QStringLiteral("orders-no-more"));
    layout->addWidget(done);
    layout->setAlignment(done, Qt::AlignCenter);
  }
}

QWidget *OrdersScreen::row(const OrderListItem &item, bool first, QWidget *parent) {
  auto *button = new osd::OrderRow(item, isBengaliContext(this), rowIcon_, !first, parent);
  const QPointer<OrdersScreen> self(this);
  // The id is copied into the click, because the item is a reference into shown_, which later
  // states replace.
  connect(button, &QAbstractButton::clicked, this, [self, id = item.id] {
    if (self) pushLater(self->router_, orderDetailLocation(id));
  });
  return button;
}

void OrdersScreen::onScroll() {
  if (body_ != Body::rows || !filler_) return;
  // Rows still to be made come first; the filler makes them as the list moves.
  if (filler_->made() < shown_.size()) return;
  QScrollBar *bar = scroll_->verticalScrollBar();
  // The distance still to scroll: a maximum of 2000 at a value of 1700 leaves 300, and the next
  // page is asked for once that is no more than kLoadMoreWithin.
  if (bar->maximum() - bar->value() > kLoadMoreWithin) return;
  fireAndForget(controller().loadMore(), QStringLiteral("orders-load-more"));
}

void OrdersScreen::keyPressEvent(QKeyEvent *event) {
  // Does the same as the refresh button. Other keys go on to the base class, which lets them
  // travel up to the parent widgets.
  if (event->key() == Qt::Key_F5) {
    fireAndForget(controller().refresh(), QStringLiteral("orders-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
