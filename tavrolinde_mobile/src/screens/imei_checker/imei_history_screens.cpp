#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"
#include "tavrolinde_mobile/src/screens/shell/business_page_header.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace imei_history_screens_detail {

using namespace imei_checker_detail;

constexpr int kRowsPerColumn = 50;

QLabel *rowLabel(const QString &text, const QFont &font, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  bindTextColor(label, tone);
  return label;
}

QToolButton *barButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setAutoRaise(true);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setIconSize({20, 20});
  button->setMinimumSize(40, 40);
  button->setToolTip(tip);
  return button;
}

QString dhakaTime(qint64 seconds, bool bn) {
  return formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                             QLocale(bn ? QLocale::Bengali : QLocale::English, bn ? QLocale::Bangladesh : QLocale::UnitedStates));
}

QWidget *avatar(const QString &icon, QWidget *parent) {
  auto *disc = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 20, parent);
  disc->setFixedSize(40, 40);
  auto *glyph = new QLabel(disc);
  glyph->setPixmap(themedPixmap(icon, ColorToken::fgMuted, 20, parent));
  glyph->setGeometry(10, 10, 20, 20);
  return disc;
}

// A history row: avatar, title over subtitle, and what stands at the end; a tap runs `onTap` when given.
class HistoryRow final : public QWidget {
 public:
  HistoryRow(const QString &key, std::function<void()> onTap, QWidget *parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(key);
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      QTimer::singleShot(0, parentWidget(), onTap_);
    }
  }

 private:
  std::function<void()> onTap_;
};

QWidget *historyRow(const QString &key, const QString &icon, const QString &title, const QString &subtitle, QWidget *trailing,
                    std::function<void()> onTap, QWidget *parent) {
  auto *row = new HistoryRow(key, std::move(onTap), parent);
  const TextTheme &theme = kitTextTheme();
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 10, 16, 10);
  line->setSpacing(12);
  line->addWidget(avatar(icon, row), 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *head = new LineCappedLabel(1, ColorToken::fg, row);
  head->setObjectName(QStringLiteral("imei-row-title"));
  head->setFont(kitFont(theme.bodyLarge, QFont::DemiBold));
  head->setText(title);
  texts->addWidget(head);
  if (!subtitle.isEmpty()) {
    QLabel *sub = rowLabel(subtitle, kitFont(theme.bodySmall), ColorToken::fgMuted, row);
    sub->setObjectName(QStringLiteral("imei-row-subtitle"));
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(sub);
  }
  line->addLayout(texts, 1);
  line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
  return row;
}

QWidget *statusBadge(const ImeiCheckOrderSummary &order, bool bn, QWidget *parent) {
  const StatusBadgeLook look = statusBadgeLook(order, bn);
  auto *pill = new TonePanel(look.fill, std::nullopt, 10, parent);
  pill->setObjectName(QStringLiteral("imei-order-badge"));
  auto *row = new QHBoxLayout(pill);
  row->setContentsMargins(8, 2, 8, 2);
  QLabel *text = rowLabel(look.text, kitFont(kitTextTheme().labelMedium, QFont::Bold), look.foreground, pill);
  text->setObjectName(QStringLiteral("imei-order-badge-text"));
  QFont font = text->font();
  font.setPixelSize(12);
  text->setFont(font);
  row->addWidget(text);
  return pill;
}

}  // namespace imei_history_screens_detail

namespace ihsd = imei_history_screens_detail;

ImeiHistoryScreenBase::ImeiHistoryScreenBase(ProviderContainer &container, Router *router, const QString &key, const QString &title,
                                             QString fallbackRoute, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bengali_(isBengaliContext(parent ? parent : this)), key_(key),
      scroll_(new QScrollArea(this)), rows_(new QWidget), rowsLayout_(new QVBoxLayout(rows_)) {
  setObjectName(key + QStringLiteral("-screen"));
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = ihsd::barButton(key + QStringLiteral("-back"), QStringLiteral("arrow-left"),
                                      trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), this);
  connect(back, &QToolButton::clicked, this, [this, fallbackRoute] {
    if (!router_) return;
    if (router_->canPop()) {
      router_->pop();
    } else {
      router_->go(fallbackRoute.isEmpty() ? container_.read(landingRouteProvider) : fallbackRoute);
    }
  });
  QToolButton *reload = ihsd::barButton(key + QStringLiteral("-refresh"), QStringLiteral("arrow-clockwise"),
                                        trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")), this);
  connect(reload, &QToolButton::clicked, this, [this] { startRefresh(); });
  outer->addWidget(new BusinessPageHeader(title, QString(), {reload}, back, this));
  scroll_->setObjectName(key + QStringLiteral("-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  rows_->setParent(holder);
  column->addWidget(rows_);
  column->addStretch(1);
  scroll_->setWidget(holder);
  outer->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });
}

void ImeiHistoryScreenBase::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    startRefresh();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ImeiHistoryScreenBase::clearBody() {
  while (QLayoutItem *item = rowsLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  footer_ = nullptr;
  column_ = nullptr;
  rendered_ = 0;
  listShown_ = false;
}

void ImeiHistoryScreenBase::show(bool loading, bool loadingMore, const std::optional<QString> &error, bool sameLeadingRows) {
  const bool bn = bengali_;
  const int count = itemCount();
  auto panel = [&](EmptyState::Setup setup, const QString &name) {
    clearBody();
    rowsLayout_->addSpacing(32);
    auto *made = new EmptyState(std::move(setup), rows_);
    made->setObjectName(name);
    rowsLayout_->addWidget(made);
  };
  if (!gadget_) {
    EmptyState::Setup only;
    only.icon = QStringLiteral("phone");
    only.title = trEnBn(bn, QStringLiteral("Gadget shops only"), QStringLiteral("শুধুমাত্র গ্যাজেট দোকানের জন্য"));
    only.message = trEnBn(bn, QStringLiteral("IMEI Checker is only available for gadget & electronics shops."),
                          QStringLiteral("আইএমইআই চেকার শুধুমাত্র গ্যাজেট ও ইলেকট্রনিক্স দোকানের জন্য।"));
    panel(only, key_ + QStringLiteral("-not-gadget"));
    return;
  }
  if (count == 0) {
    if (loading) {
      clearBody();
      rowsLayout_->addSpacing(120);
      auto *spinner = new ButtonSpinner(28, ColorToken::accent, rows_);
      spinner->setObjectName(key_ + QStringLiteral("-loading"));
      rowsLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (error) {
      EmptyState::Setup failed;
      failed.icon = QStringLiteral("wifi-off");
      failed.tone = EmptyTone::danger;
      failed.title = trEnBn(bn, QStringLiteral("Could not load history"), QStringLiteral("লোড করা যায়নি"));
      failed.message = *error;
      failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
      failed.action = [this] { startRefresh(); };
      panel(failed, key_ + QStringLiteral("-error"));
    } else {
      EmptyState::Setup none;
      none.icon = QStringLiteral("clock-history");
      none.title = emptyTitle_;
      none.message = emptyMessage_;
      panel(none, key_ + QStringLiteral("-empty"));
    }
    return;
  }
  if (!listShown_ || !sameLeadingRows || count < rendered_) clearBody();
  listShown_ = true;
  if (footer_) {
    rowsLayout_->removeWidget(footer_);
    footer_->deleteLater();
    footer_ = nullptr;
  }
  // Rows go into columns of a few dozen that remember their height: a page appended lays out the last
  // column, and the list asks the others what they remember instead of measuring every row it holds.
  for (int i = rendered_; i < count; ++i) {
    if (i % ihsd::kRowsPerColumn == 0 || !column_) {
      column_ = new CardColumn(0, rows_);
      rowsLayout_->addWidget(column_);
    }
    if (i > 0) {
      auto *divider = new TonePanel(ColorToken::border, std::nullopt, 0, column_);
      divider->setFixedHeight(1);
      column_->append(divider);
    }
    column_->append(rowAt(i, column_));
  }
  rendered_ = count;
  footer_ = new QWidget(rows_);
  footer_->setObjectName(key_ + QStringLiteral("-footer"));
  auto *footerLayout = new QVBoxLayout(footer_);
  if (loadingMore) {
    footerLayout->setContentsMargins(0, 16, 0, 16);
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, footer_);
    spinner->setObjectName(key_ + QStringLiteral("-loading-more"));
    footerLayout->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footer_->setFixedHeight(64);
  }
  rowsLayout_->addWidget(footer_);
}

void ImeiHistoryScreenBase::onScroll() {
  QScrollBar *bar = scroll_->verticalScrollBar();
  if (!listShown_ || bar->maximum() <= 0) return;
  if (bar->value() >= bar->maximum() - kNearEnd) startLoadMore();
}

// --- the check history ------------------------------------------------------------------------------------

ImeiCheckerHistoryScreen::ImeiCheckerHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ImeiHistoryScreenBase(container, router, QStringLiteral("imei-history"),
                            trEnBn(isBengaliContext(parent), QStringLiteral("Check history"), QStringLiteral("চেক ইতিহাস")),
                            QString(), parent) {
  emptyTitle_ = trEnBn(bengali_, QStringLiteral("No checks yet"), QStringLiteral("এখনো কোনো চেক নেই"));
  emptyMessage_ = trEnBn(bengali_, QStringLiteral("IMEI checks you run will appear here."), QStringLiteral("আপনার করা আইএমইআই চেক এখানে দেখা যাবে।"));
  watch(this, container_, isGadgetProvider, [this](bool gadget) {
    gadget_ = gadget;
    show(state_.isLoading, state_.isLoadingMore, state_.error, true);
  });
  watch(this, container_, imeiCheckerHistoryProvider, [this](const ImeiCheckerHistoryState &next) {
    const bool same = next.items.size() >= state_.items.size() && std::equal(state_.items.begin(), state_.items.end(), next.items.begin());
    state_ = next;
    show(next.isLoading, next.isLoadingMore, next.error, same);
  });
  QTimer::singleShot(0, this, [this] { startRefresh(); });
}

void ImeiCheckerHistoryScreen::startRefresh() {
  fireAndForget(container_.notifier(imeiCheckerHistoryProvider).refresh(), QStringLiteral("imei.history.refresh"));
}

void ImeiCheckerHistoryScreen::startLoadMore() {
  fireAndForget(container_.notifier(imeiCheckerHistoryProvider).loadMore(), QStringLiteral("imei.history.more"));
}

QWidget *ImeiCheckerHistoryScreen::rowAt(int index, QWidget *parent) {
  const ImeiCheckOrderSummary &order = state_.items.at(index);
  const bool bn = bengali_;
  QString subtitle = order.imei;
  if (order.createdAt >= 1) subtitle += QStringLiteral(" · ") + ihsd::dhakaTime(order.createdAt, bn);
  auto *trailing = new QWidget(parent);
  auto *column = new QVBoxLayout(trailing);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QLabel *price = ihsd::rowLabel(imei_checker_detail::imeiMoney(order.tenantPriceMinor, bn),
                                 kitFont(kitTextTheme().bodyMedium, QFont::DemiBold), ColorToken::fg, trailing);
  price->setObjectName(QStringLiteral("imei-order-price"));
  price->setAlignment(Qt::AlignRight);
  column->addWidget(price, 0, Qt::AlignRight);
  column->addWidget(ihsd::statusBadge(order, bn, trailing), 0, Qt::AlignRight);
  const QString id = order.id;
  return ihsd::historyRow(QStringLiteral("imei-order-") + order.id, QStringLiteral("phone"), order.serviceName, subtitle, trailing,
                          [this, id] {
                            if (router_) router_->push(QStringLiteral("/home/imei-checker?order=") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
                          },
                          parent);
}

// --- the wallet history -----------------------------------------------------------------------------------

ImeiWalletHistoryScreen::ImeiWalletHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ImeiHistoryScreenBase(container, router, QStringLiteral("imei-wallet-history"),
                            trEnBn(isBengaliContext(parent), QStringLiteral("Wallet history"), QStringLiteral("ওয়ালেট ইতিহাস")),
                            QStringLiteral("/home/imei-checker"), parent) {
  emptyTitle_ = trEnBn(bengali_, QStringLiteral("No wallet activity yet"), QStringLiteral("এখনো কোনো লেনদেন নেই"));
  emptyMessage_ = trEnBn(bengali_, QStringLiteral("Top-ups, check payments and refunds will show up here."),
                         QStringLiteral("টপ-আপ, চেকের পেমেন্ট ও রিফান্ড এখানে দেখা যাবে।"));
  watch(this, container_, isGadgetProvider, [this](bool gadget) {
    gadget_ = gadget;
    show(state_.isLoading, state_.isLoadingMore, state_.error, true);
  });
  watch(this, container_, imeiWalletHistoryProvider, [this](const ImeiWalletHistoryState &next) {
    const bool same = next.items.size() >= state_.items.size() && std::equal(state_.items.begin(), state_.items.end(), next.items.begin());
    state_ = next;
    show(next.isLoading, next.isLoadingMore, next.error, same);
  });
  QTimer::singleShot(0, this, [this] { startRefresh(); });
}

void ImeiWalletHistoryScreen::startRefresh() {
  fireAndForget(container_.notifier(imeiWalletHistoryProvider).refresh(), QStringLiteral("imei.wallet-history.refresh"));
}

void ImeiWalletHistoryScreen::startLoadMore() {
  fireAndForget(container_.notifier(imeiWalletHistoryProvider).loadMore(), QStringLiteral("imei.wallet-history.more"));
}

QWidget *ImeiWalletHistoryScreen::rowAt(int index, QWidget *parent) {
  const ImeiWalletEntry &entry = state_.items.at(index);
  const bool bn = bengali_;
  QLabel *amount = ihsd::rowLabel(imei_checker_detail::walletDeltaText(entry.deltaMinor, bn),
                                  kitFont(kitTextTheme().bodyMedium, QFont::Bold), entry.deltaMinor >= 0 ? ColorToken::success : ColorToken::fg,
                                  parent);
  amount->setObjectName(QStringLiteral("imei-wallet-entry-amount"));
  return ihsd::historyRow(QStringLiteral("imei-wallet-entry-") + entry.id, imei_checker_detail::walletReasonIcon(entry.reason),
                          imei_checker_detail::walletReasonLabel(entry.reason, bn),
                          entry.createdAt >= 1 ? ihsd::dhakaTime(entry.createdAt, bn) : QString(), amount, nullptr, parent);
}

}  // namespace tavro
