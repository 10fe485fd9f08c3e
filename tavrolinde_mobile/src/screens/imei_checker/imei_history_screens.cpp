#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/shaped_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/capped_lines.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace imei_history_screens_detail {

using namespace imei_checker_detail;

constexpr int kRowsPerColumn = 50;

QString dhakaTime(qint64 seconds, bool bn) {
  return formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                             QLocale(bn ? QLocale::Bengali : QLocale::English, bn ? QLocale::Bangladesh : QLocale::UnitedStates));
}

constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
constexpr int kPriceFlags = Qt::AlignRight | Qt::TextExpandTabs;

bool plainLine(const QString &text) {
  return std::none_of(text.begin(), text.end(), [](QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator;
  });
}

// A text's size as a plain label of `flags` wants it (what its font metrics' bounding rectangle gives for
// one line), from the shaped line that paints it: a shop's history repeats its few service names and badges
// on every row, and shaping a Bengali one costs more than all the rest of a row.
QSize labelTextSize(const QFont &font, const QString &text, int flags) {
  if (!plainLine(text)) return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), flags, text).size();
  return shapedLineSize(text, font);
}

// The height alone of a one-line text: a Latin text all of whose letters the font has stands as tall as the
// font, so only others (Bengali is laid out with the font's Bengali face, or another font's) need laying out.
int labelTextHeight(const QFont &font, const QString &text, int flags) {
  if (text.isEmpty()) return 0;
  const QFontMetricsF metrics(font);
  const QList<uint> letters = text.toUcs4();
  const bool own = plainLine(text) && std::all_of(letters.begin(), letters.end(), [&](uint letter) { return letter < 0x370 && metrics.inFontUcs4(letter); });
  if (own) return int(std::ceil(metrics.ascent() + metrics.descent()));
  return labelTextSize(font, text, flags).height();
}

// `text` in `area` as a painter's drawText(area, flags, text) places one line of it, from the shaped line;
// cut at `clip`. Texts that drawText would change first (line breaks, tabs) are left to it.
void drawLabelText(QPainter &painter, const QRect &clip, const QRect &area, int flags, const QFont &font, const QColor &color,
                   const QString &text) {
  if (text.isEmpty() || clip.isEmpty()) return;
  painter.save();
  painter.setClipRect(clip, Qt::IntersectClip);
  painter.setFont(font);
  painter.setPen(color);
  if (plainLine(text)) {
    drawShapedLine(painter, QRectF(area), Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)), text, font);
  } else {
    painter.drawText(area, flags, text);
  }
  painter.restore();
}

int labelDirection(const QString &text) { return text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight; }

// Where the parts of a row stand, as a box layout of labels would place them.
constexpr int kPadX = 16;
constexpr int kPadY = 10;
constexpr int kAvatar = 40;
constexpr int kGlyph = 20;
constexpr int kGap = 12;
constexpr int kLineGap = 2;
constexpr int kEndGap = 4;
constexpr int kTitleMostWanted = 480;
constexpr int kBadgePadX = 8;
constexpr int kBadgePadY = 2;
constexpr int kBadgeRadius = 10;

}  // namespace imei_history_screens_detail

namespace ihsd = imei_history_screens_detail;

struct ImeiHistoryRow::Geometry {
  QRect avatar;
  QRect title;
  QRect subtitle;
  QRect end;
  QRect pill;
};

ImeiHistoryRow::ImeiHistoryRow(const QString &key, Content content, bool ruleAbove, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), content_(std::move(content)), ruleAbove_(ruleAbove), onTap_(std::move(onTap)) {
  if (onTap_) {
    // A row that opens its record is a button to a screen reader, named by the title it paints.
    announceAsButton(this, [this] {
      if (onTap_) QTimer::singleShot(0, parentWidget(), onTap_);
    });
    setCursor(Qt::PointingHandCursor);
  }
  setObjectName(key);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
  const TextTheme &theme = kitTextTheme();
  titleFont_ = kitFont(theme.bodyLarge, QFont::DemiBold).resolve(font());
  subtitleFont_ = kitFont(theme.bodySmall).resolve(font());
  endFont_ = kitFont(theme.bodyMedium, content_.endWeight).resolve(font());
  if (!content_.title.isEmpty()) {
    titleLine_ = QFontMetrics(titleFont_).lineSpacing();
    titleWidth_ = std::min(int(std::ceil(shapedLineWidth(content_.title, titleFont_))) + 1, ihsd::kTitleMostWanted);
  }
  // Only the subtitle's height counts: it is cut to the width the title leaves.
  subtitleHeight_ = ihsd::labelTextHeight(subtitleFont_, content_.subtitle, ihsd::kLabelFlags & ~Qt::AlignVCenter);
  endSize_ = ihsd::labelTextSize(endFont_, content_.endText, content_.badge ? ihsd::kPriceFlags : ihsd::kLabelFlags & ~Qt::AlignVCenter);
  if (content_.badge) {
    badgeFont_ = kitFont(theme.labelMedium, QFont::Bold).resolve(font());
    badgeFont_.setPixelSize(12);
    badgeSize_ = ihsd::labelTextSize(badgeFont_, *content_.badge, ihsd::kLabelFlags & ~Qt::AlignVCenter);
  }
  // Painted, so a screen reader reads the row's texts from here.
  setAccessibleName(content_.title);
  QStringList described;
  for (const QString &part : {content_.subtitle, content_.endText, badgeText()}) {
    if (!part.isEmpty()) described.append(part);
  }
  setAccessibleDescription(described.join(QStringLiteral(" · ")));
}

namespace {

QSize pillSize(QSize text) { return text + QSize(2 * ihsd::kBadgePadX, 2 * ihsd::kBadgePadY); }

}  // namespace

int ImeiHistoryRow::heightForWidth(int) const {
  const int texts = titleLine_ + (content_.subtitle.isEmpty() ? 0 : ihsd::kLineGap + subtitleHeight_);
  const int end = content_.badge ? endSize_.height() + ihsd::kEndGap + pillSize(badgeSize_).height() : endSize_.height();
  return (ruleAbove_ ? 1 : 0) + 2 * ihsd::kPadY + std::max({ihsd::kAvatar, texts, end});
}

int ImeiHistoryRow::endWidth() const { return content_.badge ? std::max(endSize_.width(), pillSize(badgeSize_).width()) : endSize_.width(); }

// As wide as the title wants (the subtitle is cut to what the title leaves) and what stands at the end.
QSize ImeiHistoryRow::sizeHint() const { return {minimumSizeHint().width() + titleWidth_, heightForWidth(0)}; }

QSize ImeiHistoryRow::minimumSizeHint() const {
  return {2 * ihsd::kPadX + ihsd::kAvatar + 2 * ihsd::kGap + endWidth(), heightForWidth(0)};
}

// Each part where the row's box layout placed it: the avatar and the end centred in the height, the title
// and subtitle sharing it (each at least its line, the rest split evenly), the title at the top of its share
// and the subtitle centred in its own.
ImeiHistoryRow::Geometry ImeiHistoryRow::geometryAt(int width, int height) const {
  Geometry at;
  const int top = (ruleAbove_ ? 1 : 0) + ihsd::kPadY;
  const int inner = std::max(0, height - top - ihsd::kPadY);
  at.avatar = QRect(ihsd::kPadX, top + (inner - ihsd::kAvatar) / 2, ihsd::kAvatar, ihsd::kAvatar);
  const int textsLeft = ihsd::kPadX + ihsd::kAvatar + ihsd::kGap;
  const int textsWidth = std::max(0, width - textsLeft - ihsd::kGap - endWidth() - ihsd::kPadX);
  if (content_.subtitle.isEmpty()) {
    at.title = QRect(textsLeft, top, textsWidth, inner);
  } else {
    const int shared = std::max(0, inner - ihsd::kLineGap);
    int titleShare = (shared + 1) / 2;
    int subtitleShare = shared / 2;
    if (titleShare < titleLine_) {
      titleShare = titleLine_;
      subtitleShare = shared - titleShare;
    } else if (subtitleShare < subtitleHeight_) {
      subtitleShare = subtitleHeight_;
      titleShare = shared - subtitleShare;
    }
    at.title = QRect(textsLeft, top, textsWidth, titleShare);
    at.subtitle = QRect(textsLeft, top + titleShare + ihsd::kLineGap, textsWidth, subtitleShare);
  }
  const int endLeft = width - ihsd::kPadX - endWidth();
  if (content_.badge) {
    const QSize pill = pillSize(badgeSize_);
    const int endTop = top + (inner - (endSize_.height() + ihsd::kEndGap + pill.height())) / 2;
    at.end = QRect(QPoint(endLeft + endWidth() - endSize_.width(), endTop), endSize_);
    at.pill = QRect(QPoint(endLeft + endWidth() - pill.width(), endTop + endSize_.height() + ihsd::kEndGap), pill);
  } else {
    at.end = QRect(QPoint(endLeft, top + (inner - endSize_.height()) / 2), endSize_);
  }
  return at;
}

QString ImeiHistoryRow::shownTitle() const { return titleAt(geometryAt(width(), height()).title.width()); }

// The title's one line at `width`: the whole title when it fits with a pixel to spare, else cut with an
// ellipsis by whole letters.
QString ImeiHistoryRow::titleAt(int width) const {
  if (content_.title.isEmpty() || width <= 0) return {};
  if (elided_.first == width) return elided_.second;
  const bool fits = !content_.title.contains(QLatin1Char('\n')) && shapedLineWidth(content_.title, titleFont_) <= width - 1;
  elided_ = {width, fits ? content_.title.trimmed() : cappedLines(content_.title, titleFont_, width, 1).value(0)};
  return elided_.second;
}

void ImeiHistoryRow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  if (ruleAbove_) painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::border));
  const Geometry at = geometryAt(width(), height());
  paintTonePanel(painter, at.avatar, ihsd::kAvatar / 2, colors.get(ColorToken::surfaceSunken), std::nullopt, devicePixelRatioF());
  const QColor glyphColor = colors.get(ColorToken::fgMuted);
  if (glyph_.isNull() || glyphColor_ != glyphColor.rgba()) {
    glyph_ = themedPixmap(content_.icon, ColorToken::fgMuted, ihsd::kGlyph, this);
    glyphColor_ = glyphColor.rgba();
  }
  const int inset = (ihsd::kAvatar - ihsd::kGlyph) / 2;
  painter.drawPixmap(at.avatar.topLeft() + QPoint(inset, inset), glyph_);
  // The title's line stands at the top of its share, as a capped label paints it.
  ihsd::drawLabelText(painter, at.title, QRect(at.title.topLeft(), QSize(at.title.width(), titleLine_)), Qt::AlignLeft | Qt::AlignVCenter,
                      titleFont_, colors.get(ColorToken::fg), titleAt(at.title.width()));
  ihsd::drawLabelText(painter, at.subtitle, at.subtitle, ihsd::kLabelFlags | ihsd::labelDirection(content_.subtitle), subtitleFont_,
                      colors.get(ColorToken::fgMuted), content_.subtitle);
  ihsd::drawLabelText(painter, at.end, at.end, (content_.badge ? ihsd::kPriceFlags : ihsd::kLabelFlags) | ihsd::labelDirection(content_.endText), endFont_,
                      colors.get(content_.endTone), content_.endText);
  if (content_.badge) {
    paintTonePanel(painter, at.pill, ihsd::kBadgeRadius, colors.get(content_.badgeFill), std::nullopt, devicePixelRatioF());
    const QRect text = at.pill.adjusted(ihsd::kBadgePadX, ihsd::kBadgePadY, -ihsd::kBadgePadX, -ihsd::kBadgePadY);
    ihsd::drawLabelText(painter, text, text, ihsd::kLabelFlags | ihsd::labelDirection(*content_.badge), badgeFont_, colors.get(content_.badgeText),
                        *content_.badge);
  }
}

void ImeiHistoryRow::mouseReleaseEvent(QMouseEvent *event) {
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    QTimer::singleShot(0, parentWidget(), onTap_);
  }
}

ImeiHistoryScreenBase::ImeiHistoryScreenBase(ProviderContainer &container, Router *router, const QString &key,
                                             std::pair<QString, QString> title, QString fallbackRoute, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bengali_(isBengaliContext(parent ? parent : this)), key_(key),
      scroll_(new QScrollArea(this)), rows_(new QWidget), rowsLayout_(new QVBoxLayout(rows_)) {
  setObjectName(key + QStringLiteral("-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = pageBackButton(key + QStringLiteral("-back"), QString(), router_, [&container, fallbackRoute] {
    return fallbackRoute.isEmpty() ? container.read(landingRouteProvider) : fallbackRoute;
  }, this);
  QToolButton *reload = pageBarButton(key + QStringLiteral("-refresh"), QStringLiteral("arrow-clockwise"), QString(), this);
  connect(reload, &QToolButton::clicked, this, [this] { startRefresh(); });
  auto *header = new BusinessPageHeader(QString(), QString(), {reload}, back, this);
  outer->addWidget(header);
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
  const auto tell = [this, header, back, reload, title = std::move(title)] {
    header->titleLabel()->setText(trEnBn(bengali_, title.first, title.second));
    back->setToolTip(trEnBn(bengali_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    reload->setToolTip(trEnBn(bengali_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  };
  tell();
  // A language switched while the page is open: its texts and the rows it holds turn to it where the list was
  // scrolled, nothing asked of the server again.
  watchLocale(this, [this, tell] {
    bengali_ = isBengaliContext(this);
    tell();
    const int place = scrollPlaceOf(scroll_);
    redraw();
    restoreScrollPlace(scroll_, place);
  });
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
  list_ = nullptr;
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
      none.title = trEnBn(bn, emptyTitle_.first, emptyTitle_.second);
      none.message = trEnBn(bn, emptyMessage_.first, emptyMessage_.second);
      panel(none, key_ + QStringLiteral("-empty"));
    }
    return;
  }
  if (!listShown_ || !sameLeadingRows || count < rendered_) clearBody();
  listShown_ = true;
  // The list stacks its columns and the footer at the heights they ask for. A box layout there shared out
  // the difference whenever a page made it taller than it had been laid out, so that every column, and
  // every row in it, was resized twice a page.
  if (!list_) {
    list_ = new CardColumn(0, rows_);
    rowsLayout_->addWidget(list_);
  }
  delete footer_;  // the list forgets it at once
  footer_ = nullptr;
  // Rows go into columns of a few dozen that remember their height: a page appended lays out the last
  // column, and the list asks the others what they remember instead of measuring every row it holds. A new
  // column joins the list once filled, so that its rows are not shown and placed again one by one.
  CardColumn *filling = nullptr;
  for (int i = rendered_; i < count; ++i) {
    if (i % ihsd::kRowsPerColumn == 0 || !column_) {
      if (filling) list_->append(filling);
      column_ = filling = new CardColumn(0, list_);
    }
    column_->append(rowAt(i, i > 0, column_));
  }
  if (filling) list_->append(filling);
  rendered_ = count;
  footer_ = new QWidget(list_);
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
  list_->append(footer_);
}

void ImeiHistoryScreenBase::onScroll() {
  QScrollBar *bar = scroll_->verticalScrollBar();
  if (!listShown_ || bar->maximum() <= 0) return;
  if (bar->value() >= bar->maximum() - kNearEnd) startLoadMore();
}

// --- the check history ------------------------------------------------------------------------------------

ImeiCheckerHistoryScreen::ImeiCheckerHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ImeiHistoryScreenBase(container, router, QStringLiteral("imei-history"), {QStringLiteral("Check history"), QStringLiteral("চেক ইতিহাস")},
                            QString(), parent) {
  emptyTitle_ = {QStringLiteral("No checks yet"), QStringLiteral("এখনো কোনো চেক নেই")};
  emptyMessage_ = {QStringLiteral("IMEI checks you run will appear here."), QStringLiteral("আপনার করা আইএমইআই চেক এখানে দেখা যাবে।")};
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

QWidget *ImeiCheckerHistoryScreen::rowAt(int index, bool ruleAbove, QWidget *parent) {
  const ImeiCheckOrderSummary &order = state_.items.at(index);
  const bool bn = bengali_;
  ImeiHistoryRow::Content content;
  content.icon = QStringLiteral("phone");
  // The check as its card named it, without the provider's number and notes.
  content.title = imei_checker_detail::cleanServiceName(order.serviceName);
  content.subtitle = order.imei;
  if (order.createdAt >= 1) content.subtitle += QStringLiteral(" · ") + ihsd::dhakaTime(order.createdAt, bn);
  content.endText = imei_checker_detail::imeiMoney(order.tenantPriceMinor, bn);
  const imei_checker_detail::StatusBadgeLook look = imei_checker_detail::statusBadgeLook(order, bn);
  content.badge = look.text;
  content.badgeText = look.foreground;
  content.badgeFill = look.fill;
  const QString id = order.id;
  return new ImeiHistoryRow(QStringLiteral("imei-order-") + order.id, std::move(content), ruleAbove,
                            [this, id] {
                              if (router_) router_->push(QStringLiteral("/home/imei-checker?order=") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
                            },
                            parent);
}

// --- the wallet history -----------------------------------------------------------------------------------

ImeiWalletHistoryScreen::ImeiWalletHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ImeiHistoryScreenBase(container, router, QStringLiteral("imei-wallet-history"),
                            {QStringLiteral("Wallet history"), QStringLiteral("ওয়ালেট ইতিহাস")}, QStringLiteral("/home/imei-checker"), parent) {
  emptyTitle_ = {QStringLiteral("No wallet activity yet"), QStringLiteral("এখনো কোনো লেনদেন নেই")};
  emptyMessage_ = {QStringLiteral("Top-ups, check payments and refunds will show up here."),
                   QStringLiteral("টপ-আপ, চেকের পেমেন্ট ও রিফান্ড এখানে দেখা যাবে।")};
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

QWidget *ImeiWalletHistoryScreen::rowAt(int index, bool ruleAbove, QWidget *parent) {
  const ImeiWalletEntry &entry = state_.items.at(index);
  const bool bn = bengali_;
  ImeiHistoryRow::Content content;
  content.icon = imei_checker_detail::walletReasonIcon(entry.reason);
  content.title = imei_checker_detail::walletReasonLabel(entry.reason, bn);
  if (entry.createdAt >= 1) content.subtitle = ihsd::dhakaTime(entry.createdAt, bn);
  content.endText = imei_checker_detail::walletDeltaText(entry.deltaMinor, bn);
  content.endTone = entry.deltaMinor >= 0 ? ColorToken::success : ColorToken::fg;
  content.endWeight = QFont::Bold;
  return new ImeiHistoryRow(QStringLiteral("imei-wallet-entry-") + entry.id, std::move(content), ruleAbove, nullptr, parent);
}

}  // namespace tavro
