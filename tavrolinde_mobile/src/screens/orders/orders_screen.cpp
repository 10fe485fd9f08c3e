#include "tavrolinde_mobile/src/screens/orders/orders_screen.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/help/help_action.h"
#include "tavrolinde_mobile/src/screens/orders/order_badges.h"
#include "tavrolinde_mobile/src/screens/rx/rx_common.h"
#include "tavrolinde_mobile/src/screens/shell/business_page_header.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace tavro {

namespace orders_screen_detail {

// A row that is one button, with a thin divider above all but the first; its lines let the press through.
// One line of text cut with an ellipsis to the width it gets.
class ElidedLabel final : public QLabel {
 public:
  ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(40);
    setProperty("fullText", text);
    setText(text);
  }
  // One line of plain text: its width and the font's line height, counted once per font.
  QSize sizeHint() const override {
    if (!hint_) {
      const QMargins margins = contentsMargins();
      hint_ = QSize(fontMetrics().horizontalAdvance(full_) + margins.left() + margins.right(),
                    fontMetrics().height() + margins.top() + margins.bottom());
    }
    return *hint_;
  }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    const int room = contentsRect().width();
    setText(fontMetrics().horizontalAdvance(full_) <= room ? full_ : fitText(fontMetrics(), full_, room));
  }
  void changeEvent(QEvent *event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) hint_.reset();
    QLabel::changeEvent(event);
  }

 private:
  QString full_;
  mutable std::optional<QSize> hint_;
};

struct Chip {
  std::optional<OrderStatus> filter;
  const char *key;
};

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
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/more")); });
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("orders-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(controller().refresh(), QStringLiteral("orders-refresh")); });
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Orders"), QStringLiteral("অর্ডার")), QString(),
                                          {reload, new HelpAction(QStringLiteral("orders"), this)}, back, this));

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

  watch(this, container_, ordersListControllerProvider, [this](const OrdersListState &state) { follow(state); });
}

OrdersListController &OrdersScreen::controller() { return container_.notifier(ordersListControllerProvider); }

int OrdersScreen::madeRows() const { return filler_ && body_ == Body::rows ? filler_->made() : 0; }

void OrdersScreen::follow(const OrdersListState &state) {
  state_ = state;
  for (qsizetype i = 0; i < chips_.size(); ++i) chips_[i]->setSelectedChip(osd::kChips[size_t(i)].filter == state.statusFilter);
  Body body = Body::none;
  if (!state.started && state.isLoading) {
    body = Body::loading;
  } else if (state.started && state.items.isEmpty()) {
    body = state.error ? Body::failed : Body::empty;
  } else if (state.started) {
    body = Body::rows;
  }
  if (body == Body::rows) {
    showRows(state, body_ != Body::rows || !osd::extendsRows(shown_, state.items));
  } else {
    showPanel(body, state);
  }
  body_ = body;
}

void OrdersScreen::showPanel(Body body, const OrdersListState &state) {
  const bool bn = isBengaliContext(this);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 24);
  column->setSpacing(0);
  const int lowered = int(window()->height() * 0.18);
  if (body == Body::loading) {
    auto *bars = new QWidget(holder);
    bars->setObjectName(QStringLiteral("orders-loading"));
    auto *barColumn = new QVBoxLayout(bars);
    barColumn->setContentsMargins(16, 16, 16, 16);
    barColumn->setSpacing(12);
    for (int i = 0; i < 6; ++i) barColumn->addWidget(new Skeleton(std::nullopt, 64, 10, bars));
    column->addWidget(bars);
  } else if (body == Body::failed) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load orders"), QStringLiteral("অর্ডার লোড করা যায়নি"));
    setup.message = humanErrorText(ErrorValue(*state.error), bn);
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    const QPointer<OrdersScreen> self(this);
    setup.action = [self] {
      if (self) fireAndForget(self->controller().refresh(), QStringLiteral("orders-refresh"));
    };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, holder);
    failed->setObjectName(QStringLiteral("orders-error"));
    column->addSpacing(lowered);
    column->addWidget(failed);
  } else if (body == Body::empty) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bag");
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
    auto *empty = new EmptyState(setup, holder);
    empty->setObjectName(QStringLiteral("orders-empty"));
    column->addSpacing(lowered);
    column->addWidget(empty);
  }
  column->addStretch(1);
  delete filler_;
  filler_ = nullptr;
  footer_ = nullptr;
  rowsLayout_ = nullptr;
  block_ = nullptr;
  content_ = nullptr;
  shown_.clear();
  QWidget *old = scroll_->takeWidget();
  if (old) old->deleteLater();
  scroll_->setWidget(holder);
}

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
    rowsLayout_->addWidget(footer_);
    rowsLayout_->addStretch(1);
    QWidget *old = scroll_->takeWidget();
    if (old) old->deleteLater();
    scroll_->setWidget(holder);
    content_ = holder;
    delete filler_;
    filler_ = new LazyRowFiller(scroll_);
    shown_ = state.items;
    updateFooter(state);
    block_ = nullptr;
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
  const bool grew = state.items.size() != shown_.size();
  shown_ = state.items;
  updateFooter(state);
  if (grew) filler_->extend(int(shown_.size()));
}

void OrdersScreen::updateFooter(const OrdersListState &state) {
  if (!footer_) return;
  const bool bn = isBengaliContext(this);
  QLayout *layout = footer_->layout();
  while (QLayoutItem *item = layout->takeAt(0)) {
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
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(controller().loadMore(), QStringLiteral("orders-load-more")); });
    layout->addWidget(retry);
    layout->setAlignment(retry, Qt::AlignCenter);
  } else if (!state.hasMore) {
    QLabel *done = rxLabel(trEnBn(bn, QStringLiteral("No more orders"), QStringLiteral("আর কোনো অর্ডার নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgSubtle, footer_);
    done->setObjectName(QStringLiteral("orders-no-more"));
    layout->addWidget(done);
    layout->setAlignment(done, Qt::AlignCenter);
  }
}

QWidget *OrdersScreen::row(const OrderListItem &item, bool first, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *button = new TappableRow(parent, first ? std::nullopt : std::optional<int>(16));
  button->setObjectName(QStringLiteral("orders-row-") + item.id);
  auto *layout = new QHBoxLayout(button);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(14);
  auto *icon = new QLabel(button);
  icon->setPixmap(themedIcon(QStringLiteral("bag"), ColorToken::fgMuted, button).pixmap(22, 22));
  layout->addWidget(icon, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(4);
  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  auto *number = new osd::ElidedLabel(item.orderNo, button);
  number->setObjectName(QStringLiteral("orders-row-no"));
  number->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  bindTextColor(number, ColorToken::fg);
  top->addWidget(number, 1);
  QLabel *total = rxLabel(orderMoney(item.totalMinor, bn), kitTextTheme().titleSmall, ColorToken::fg, button, QFont::DemiBold);
  total->setObjectName(QStringLiteral("orders-row-total"));
  top->addWidget(total);
  lines->addLayout(top);
  if (item.customerPhone && !item.customerPhone->isEmpty()) {
    auto *phone = new osd::ElidedLabel(*item.customerPhone, button);
    phone->setObjectName(QStringLiteral("orders-row-phone"));
    phone->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(phone, ColorToken::fgMuted);
    lines->addWidget(phone);
  }
  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  badges->addWidget(new OrderStatusBadge(item.orderStatus, bn, button));
  badges->addWidget(new PaymentStatusBadge(item.paymentStatus, bn, button));
  badges->addStretch(1);
  lines->addLayout(badges);
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  QLabel *time = rxLabel(formatLocalDateTime(item.placedAtDateTime(), locale), kitTextTheme().labelSmall, ColorToken::fgSubtle, button);
  time->setObjectName(QStringLiteral("orders-row-time"));
  lines->addWidget(time);
  layout->addLayout(lines, 1);
  const QPointer<OrdersScreen> self(this);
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
  if (bar->maximum() - bar->value() > kLoadMoreWithin) return;
  fireAndForget(controller().loadMore(), QStringLiteral("orders-load-more"));
}

void OrdersScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(controller().refresh(), QStringLiteral("orders-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
