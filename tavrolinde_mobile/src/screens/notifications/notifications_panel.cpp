/*
 * Shows the notifications in a sheet and keeps the list in step with the notifications controller.
 * A state from the controller arrives in follow(), which shows either a block for loading, failure
 * or emptiness, or rows that paint themselves. Buttons, taps, scrolling and F5 go the other way as
 * controller calls that are not awaited; the handlers leave the rows alone and the next state
 * changes them. Rows are made on demand from shown_, and tiles_ uses the same indexes, so the two
 * have to be replaced together. The functions at the end put the panel in a sheet and give the
 * bell the function that opens it.
 */
#include "tavrolinde_mobile/src/screens/notifications/notifications_panel_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/notifications/notification_copy.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

namespace notifications_panel_detail {

ColorToken dotTone(NotificationSeverity severity) {
  switch (severity) {
    case NotificationSeverity::critical: return ColorToken::danger;
    case NotificationSeverity::warning: return ColorToken::warning;
    // Info shares the final return, which also covers a value outside the enum. With no default
    // label, a compiler can warn when a severity is added without a case.
    case NotificationSeverity::info: break;
  }
  return ColorToken::accent;
}

// At most two lines of the text at `width`, the second cut with an ellipsis when more is left. The text is
// shaped once to find its lines; a line is cut only when it does not fit, which is rare for the first.
QString twoLines(const QString &text, const QFont &font, int width) {
  // With no room there is nothing to lay out, so the text comes back uncut.
  if (width <= 0) return text;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  // Both ends start at the end of the text, so when it has a single line and the loop stops early,
  // the second end still means that nothing is left over.
  qsizetype ends[2] = {text.size(), text.size()};
  bool fits[2] = {true, true};
  for (int i = 0; i < 2; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    ends[i] = line.textStart() + line.textLength();
    // Word wrapping does not split a word, so one long word can be wider than the line; the
    // natural width reveals that and the line is then cut with an ellipsis.
    fits[i] = line.naturalTextWidth() <= width;
  }
  layout.endLayout();
  const QFontMetrics metrics(font);
  const QString first = text.left(ends[0]).trimmed();
  const QString firstShown = fits[0] ? first : metrics.elidedText(first, Qt::ElideRight, width);
  const QString rest = text.mid(ends[0]).trimmed();
  // No newline is added for a single line. heightOf() and bodyRect() count the body's lines by
  // looking for that newline.
  if (rest.isEmpty()) return firstShown;
  // The second line is cut from all the text after the first, not just from its own words, so that
  // the ellipsis appears when more follows. With 100 characters and line ends at 40 and 75, 75 is
  // short of 100, so the 60 characters after the first line are elided to the width.
  const bool restFits = fits[1] && ends[1] >= text.size();
  return firstShown + QLatin1Char('\n') + (restFits ? rest : metrics.elidedText(rest, Qt::ElideRight, width));
}

// Distances shared by measuring and painting. The text starts at 16 + 8 + 12 = 36 from the left
// edge whether or not a dot is drawn, so read and unread rows line up.
constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr int kDot = 8;
constexpr int kDotGap = 12;
constexpr int kAgeGap = 8;
constexpr int kLineGap = 2;

// The lines of a title wrapped at word boundaries, as a word-wrapped label breaks them.
QStringList wrappedLines(const QString &text, const QFont &font, int width) {
  // An empty title has no lines, yet heightOf() still reserves the height of one.
  if (text.isEmpty()) return {};
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width has to be set before the line's start and length are read, because setting it is
    // what lays the line out.
    line.setLineWidth(std::max(1, width));
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

}  // namespace notifications_panel_detail

namespace npd = notifications_panel_detail;

// The age and body fonts are set in the initialiser list because present(), called last, already
// measures the age with one of them.
NotificationTile::NotificationTile(const AppNotification &notification, bool bengali, qint64 nowMs, bool divider, QWidget *parent)
    : QAbstractButton(parent),
      divider_(divider),
      ageFont_(kitFont(kitTextTheme().labelSmall)),
      bodyFont_(kitFont(kitTextTheme().bodySmall)) {
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The height depends on how the title and body wrap, so the layout has to ask heightForWidth()
  // instead of relying on one fixed height.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
  present(notification, bengali, nowMs);
}

// Fills the tile when it is made and again when its notification changes, so a row can be updated
// without being replaced. Everything derived from the notification is set here, so a new derived
// field belongs here too.
void NotificationTile::present(const AppNotification &notification, bool bengali, qint64 nowMs) {
  notification_ = notification;
  setObjectName(QStringLiteral("notifications-row-") + notification.id);
  setProperty("read", notification.read);
  const NotificationCopy copy = notificationCopy(notification.kind, notification.payload, bengali);
  dot_ = notification.read ? std::nullopt : std::optional<ColorToken>(npd::dotTone(notification.severity));
  title_ = copy.title;
  titleFont_ = kitFont(kitTextTheme().bodyMedium, notification.read ? QFont::Normal : QFont::DemiBold);
  age_ = notificationAge(notification.createdAt, nowMs, bengali);
  // Measured after the age text is set, since titleWidth() subtracts this width from the room for
  // the title.
  ageWidth_ = QFontMetrics(ageFont_).horizontalAdvance(age_);
  body_ = copy.body;
  // The cached shapes are looked up by width alone. Without this reset, an unchanged width would
  // keep returning the lines of the previous text.
  shapes_ = {};
  setAccessibleName(title_);
  setAccessibleDescription(body_.isEmpty() ? age_ : body_ + QStringLiteral(" · ") + age_);
  // The new text may need another height as well as a repaint, so both are requested.
  updateGeometry();
  update();
}

// Keeps all the title's lines clear of the age, not just the first. At a width of 360 with an age
// 40 wide this gives 308 - 8 - 40 = 260.
int NotificationTile::titleWidth(int width) const { return std::max(1, bodyWidth(width) - npd::kAgeGap - ageWidth_); }

// What remains right of the dot: 360 - 32 - 8 - 12 = 308. The floor of 1 keeps a very narrow tile
// from passing zero or a negative width to the text layout.
int NotificationTile::bodyWidth(int width) const { return std::max(1, width - 2 * npd::kPadX - npd::kDot - npd::kDotGap); }

// Wrapping is costly and is asked for by measuring and painting alike, so results are kept for
// several widths. The returned reference points into that cache and holds good only until later
// misses reuse its slot.
const NotificationTile::Shape &NotificationTile::shapeAt(int width) const {
  for (const Shape &shape : shapes_) {
    if (shape.width == width) return shape;
  }
  Shape &shape = shapes_[size_t(next_)];
  // Slots are reused in turn, so the one filled longest ago is overwritten first.
  next_ = (next_ + 1) % int(shapes_.size());
  shape.width = width;
  shape.titleLines = npd::wrappedLines(title_, titleFont_, titleWidth(width));
  shape.body = body_.isEmpty() ? QString() : npd::twoLines(body_, bodyFont_, bodyWidth(width));
  return shape;
}

// Padding above and below the taller of the dot and the text. With a one-line title of spacing 20,
// an age no taller than that and a two-line body of spacing 16, the text takes 20 + 2 + 32 + 2 =
// 56 and the row 12 + 56 + 12 = 80.
int NotificationTile::heightOf(const Shape &shape) const {
  const int title = int(std::max<qsizetype>(1, shape.titleLines.size())) * QFontMetrics(titleFont_).lineSpacing();
  int lines = std::max(title, QFontMetrics(ageFont_).height());
  if (!shape.body.isEmpty()) {
    const int bodyLines = shape.body.contains(QLatin1Char('\n')) ? 2 : 1;
    lines += npd::kLineGap + QFontMetrics(bodyFont_).lineSpacing() * bodyLines + 2;
  }
  return npd::kPadY + std::max(npd::kDot, lines) + npd::kPadY;
}

int NotificationTile::heightForWidth(int width) const { return heightOf(shapeAt(width)); }

QSize NotificationTile::sizeHint() const {
  // Until the widget has been resized, width() is just Qt's default and says nothing about the
  // list, so 360 stands in for it.
  const int width = testAttribute(Qt::WA_Resized) && this->width() > 0 ? this->width() : 360;
  return {360, heightForWidth(width)};
}

// The fixed parts, the age and 40 for the title: with an age 40 wide that is 32 + 8 + 12 + 8 + 40
// + 40 = 140.
QSize NotificationTile::minimumSizeHint() const { return {2 * npd::kPadX + npd::kDot + npd::kDotGap + npd::kAgeGap + ageWidth_ + 40, sizeHint().height()}; }

QString NotificationTile::shownBody() const { return shapeAt(width()).body; }

// Repeats the vertical arithmetic of heightOf() to find where the body starts. A change to one has
// to be made in the other, or the body is drawn outside the height the row was given.
QRect NotificationTile::bodyRect() const {
  const Shape &shape = shapeAt(width());
  if (shape.body.isEmpty()) return {};
  const int lines = shape.body.contains(QLatin1Char('\n')) ? 2 : 1;
  const int title = int(std::max<qsizetype>(1, shape.titleLines.size())) * QFontMetrics(titleFont_).lineSpacing();
  const int top = npd::kPadY + std::max(title, QFontMetrics(ageFont_).height()) + npd::kLineGap;
  return {npd::kPadX + npd::kDot + npd::kDotGap, top, bodyWidth(width()), QFontMetrics(bodyFont_).lineSpacing() * lines + 2};
}

// Painted from back to front: the surface, the unread tint, the hover shade, the divider, then the
// dot and the text. The tint and shade are translucent, so they need the opaque surface beneath
// them, and an unread row still looks unread under the pointer.
void NotificationTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.fillRect(rect(), colors.get(ColorToken::surface));
  if (!notification_.read) {
    QColor tint = colors.get(ColorToken::accentSubtle);
    tint.setAlphaF(0.6);
    painter.fillRect(rect(), tint);
  }
  if (underMouse()) {
    QColor hover = colors.get(ColorToken::surfaceSunken);
    hover.setAlphaF(0.5);
    painter.fillRect(rect(), hover);
  }
  if (divider_) painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::borderSubtle));
  if (dot_) {
    // Saved and restored so that the antialiasing, the missing pen and the brush apply to the dot
    // alone.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(*dot_));
    painter.drawEllipse(QRect(npd::kPadX, npd::kPadY, npd::kDot, npd::kDot));
    painter.restore();
  }

  // This reference stays good through the painting: bodyRect() asks for the same width again and
  // finds the cached shape, so no slot is overwritten in between.
  const Shape &shape = shapeAt(width());
  const int left = npd::kPadX + npd::kDot + npd::kDotGap;
  const int right = width() - npd::kPadX;
  const QFontMetrics ageMetrics(ageFont_);
  painter.setFont(ageFont_);
  painter.setPen(colors.get(ColorToken::fgMuted));
  // The box is exactly as wide as the measured text and ends at the right padding, which sets the
  // age flush right.
  painter.drawText(QRect(right - ageWidth_, npd::kPadY, ageWidth_, ageMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, age_);

  const QFontMetrics titleMetrics(titleFont_);
  painter.setFont(titleFont_);
  painter.setPen(colors.get(notification_.read ? ColorToken::fgMuted : ColorToken::fg));
  int y = npd::kPadY;
  for (const QString &line : shape.titleLines) {
    painter.drawText(QRect(left, y, titleWidth(width()), titleMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += titleMetrics.lineSpacing();
  }
  if (!shape.body.isEmpty()) {
    const QRect box = bodyRect();
    painter.setFont(bodyFont_);
    painter.setPen(colors.get(ColorToken::fgMuted));
    // Without the single-line flag drawText() breaks at the newline, and without a wrap flag it
    // breaks nowhere else, so the lines appear as they were measured.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shape.body);
  }
}

// The hover shade depends on underMouse(), so the tile has to repaint when the pointer enters and
// again when it leaves.
void NotificationTile::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  update();
}

void NotificationTile::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

NotificationsPanel::NotificationsPanel(ProviderContainer &container, Router *router, std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), close_(std::move(close)) {
  setObjectName(QStringLiteral("notifications-panel"));
  // Read once for the header's texts and tooltips, which therefore keep their language while this
  // panel exists.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new QHBoxLayout;
  header->setContentsMargins(20, 12, 12, 12);
  header->setSpacing(4);
  header->addWidget(rxLabel(trEnBn(bn, QStringLiteral("Notifications"), QStringLiteral("নোটিফিকেশন")), kitTextTheme().titleMedium, ColorToken::fg,
                            this, QFont::DemiBold),
                    1);
  const auto iconButton = [&](const char *key, const char *icon, const QString &tip) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(key));
    button->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::fg, this));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    header->addWidget(button);
    return button;
  };
  markAll_ = iconButton("notifications-mark-all-read", "check2-circle", trEnBn(bn, QStringLiteral("Mark all read"), QStringLiteral("সব পড়া হয়েছে")));
  clear_ = iconButton("notifications-clear-read", "trash3",
                      trEnBn(bn, QStringLiteral("Clear read notifications"), QStringLiteral("পড়া নোটিফিকেশন মুছুন")));
  connect(markAll_, &QToolButton::clicked, this, [this] { fireAndForget(controller().markAllRead(), QStringLiteral("notifications-read-all")); });
  connect(clear_, &QToolButton::clicked, this, [this] { fireAndForget(controller().clearRead(), QStringLiteral("notifications-clear")); });
  outer->addLayout(header);
  auto *rule = new TonePanel(ColorToken::border, std::nullopt, 0, this);
  rule->setFixedHeight(1);
  outer->addWidget(rule);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("notifications-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setMinimumHeight(240);
  outer->addWidget(scroll_, 1);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
  // Placed after the buttons and the scroll area are made, because follow() uses them.
  watch(this, container_, notificationsControllerProvider, [this](const NotificationsState &state) { follow(state); });
  // The first page once the panel has shown.
  QTimer::singleShot(0, this, [this] { fireAndForget(controller().refresh(), QStringLiteral("notifications-refresh")); });
}

NotificationsController &NotificationsPanel::controller() { return container_.notifier(notificationsControllerProvider); }

// Zero while a block is shown instead of rows, when there is no filler to ask.
int NotificationsPanel::madeRows() const { return filler_ && body_ == Body::rows ? filler_->made() : 0; }

// Existing rows win over the other flags, so a refresh that is running or has failed leaves them
// on screen. Without items, loading is tested before the error, so a retry replaces the failure
// block with the loading bars.
void NotificationsPanel::follow(const NotificationsState &state) {
  state_ = state;
  markAll_->setEnabled(state.hasUnread());
  clear_->setEnabled(state.hasRead());
  Body body = Body::rows;
  if (state.items.isEmpty()) {
    if (state.isLoading) {
      body = Body::loading;
    } else if (state.error) {
      body = Body::failed;
    } else if (state.started) {
      body = Body::empty;
    } else {
      // Before the first request starts, the list is unknown rather than empty, so the loading
      // bars are shown and not the empty message.
      body = Body::loading;
    }
  }
  if (body == Body::rows) {
    showRows(state);
  } else {
    showPanel(body, state);
  }
  // Set last, because showRows() compares with the body that was on screen before this state.
  body_ = body;
}

void NotificationsPanel::showPanel(Body body, const NotificationsState &state) {
  const bool bn = isBengaliContext(this);
  ListStatePage page(ColorToken::surface, {16, 16, 16, 16}, scroll_);
  if (body == Body::loading) {
    QWidget *bars = Skeleton::lines(6, 12, 18, page.panel());
    bars->setObjectName(QStringLiteral("notifications-loading"));
    page.place(bars);
  } else if (body == Body::failed) {
    // The retry functions run later, from a button, so they hold a guarded pointer and do nothing
    // once the panel is gone.
    const QPointer<NotificationsPanel> self(this);
    LoadFailure failure{trEnBn(bn, QStringLiteral("Could not load notifications"), QStringLiteral("নোটিফিকেশন লোড করা যায়নি")), {}};
    if (state.error->kind == NotificationsErrorKind::unauthorized) {
      failure.message = trEnBn(bn, QStringLiteral("Your session has ended. Sign in again to continue."),
                               QStringLiteral("আপনার সেশন শেষ হয়েছে। চালিয়ে যেতে আবার সাইন ইন করুন।"));
      failure.retryLabel = trEnBn(bn, QStringLiteral("Sign in again"), QStringLiteral("আবার সাইন ইন করুন"));
      ProviderContainer *container = &container_;
      failure.retry = [self, container] {
        if (!self) return;
        // The session is held here before the sheet closes. Closing may destroy the panel, so
        // nothing after that call goes through self.
        if (const std::shared_ptr<SessionAdapter> session = container->read(sessionAdapterProvider)) {
          if (self->close_) self->close_();
          fireAndForget(session->signOut(), QStringLiteral("notifications-sign-out"));
        }
      };
    } else {
      failure.message = humanErrorText(ErrorValue(state.error->message), bn) + QLatin1Char('\n') +
                        trEnBn(bn, QStringLiteral("If this keeps happening, contact support."),
                               QStringLiteral("বারবার এমন হলে সহায়তায় যোগাযোগ করুন।"));
      failure.retryLabel = trEnBn(bn, QStringLiteral("Try again"), QStringLiteral("আবার চেষ্টা করুন"));
      failure.retry = [self] {
        if (self) fireAndForget(self->controller().refresh(), QStringLiteral("notifications-refresh"));
      };
    }
    page.place(loadFailedBlock(QStringLiteral("notifications-error"), bn, std::move(failure), page.panel()), 24);
  } else {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bell");
    setup.title = trEnBn(bn, QStringLiteral("Nothing to catch up on"), QStringLiteral("নতুন কিছু নেই"));
    setup.message = trEnBn(bn, QString::fromUtf8("Alerts about your shop — stock, shifts, orders and payments — show up here."),
                           QString::fromUtf8("আপনার দোকানের খবর — স্টক, শিফট, অর্ডার আর পেমেন্ট — এখানে দেখা যাবে।"));
    page.place(nothingYetBlock(QStringLiteral("notifications-empty"), std::move(setup), page.panel()), 24);
  }
  // The filler and the row pointers are dropped before the new page takes over the scroll area, so
  // onScroll() and a later showRows() cannot reach rows of the old page.
  delete filler_;
  filler_ = nullptr;
  rowsLayout_ = nullptr;
  more_ = nullptr;
  tiles_.clear();
  shown_.clear();
  page.showIn(scroll_);
}

void NotificationsPanel::showRows(const NotificationsState &state) {
  const bool bn = isBengaliContext(this);
  // The clock counts microseconds and the age text expects milliseconds.
  const qint64 nowMs = container_.read(clockProvider)->nowMicros() / 1000;
  // Rows kept when the list only grew or changed read marks; else made again.
  bool same = body_ == Body::rows && filler_ && state.items.size() >= shown_.size();
  // Compares ids position by position over the rows already shown. From a, b to a, b, c the rows
  // are kept and extended; to c, a, b the first id differs and the list is built anew. A shorter
  // list has already failed the size test.
  for (qsizetype i = 0; same && i < shown_.size(); ++i) same = shown_[i].id == state.items[i].id;
  if (same) {
    // tiles_ can be shorter than the list, as rows are made on demand. Rows not made yet need no
    // update, since they read shown_ when their turn comes.
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
      if (!(tiles_[i]->notification() == state.items[i])) tiles_[i]->present(state.items[i], bn, nowMs);
    }
    const bool grew = state.items.size() != shown_.size();
    // Assigned before extend(), because the function that makes a row reads shown_ at the new
    // indexes; the growth is worked out first, while the old size is still known.
    shown_ = state.items;
    more_->setVisible(state.hasMore);
    if (grew) filler_->extend(int(shown_.size()));
    return;
  }
  auto *holder = new TonePanel(ColorToken::surface, std::nullopt, 0, scroll_);
  holder->setObjectName(QStringLiteral("notifications-rows"));
  rowsLayout_ = new QVBoxLayout(holder);
  // Grown before its rows are laid out again, so that rows added do not squeeze and stretch back the others.
  rowsLayout_->setSizeConstraint(QLayout::SetMinimumSize);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  more_ = new QWidget(holder);
  more_->setObjectName(QStringLiteral("notifications-more"));
  auto *moreRow = new QHBoxLayout(more_);
  moreRow->setContentsMargins(0, 12, 0, 12);
  moreRow->addWidget(new ButtonSpinner(18, ColorToken::accent, more_), 0, Qt::AlignCenter);
  more_->setVisible(state.hasMore);
  // The spinner goes in first and each tile is inserted at its own index, which keeps the spinner
  // below the rows however many are added.
  rowsLayout_->addWidget(more_);
  // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
  rowsLayout_->addStretch(1);
  replaceScrolledPage(scroll_, holder);
  tiles_.clear();
  shown_ = state.items;
  delete filler_;
  filler_ = new LazyRowFiller(scroll_);
  // The language and the time are captured by value, so a row made later while scrolling shows its
  // age as of this build and agrees with the rows above it.
  filler_->reset(int(shown_.size()), [this, holder, bn, nowMs](int index) {
    auto *tile = new NotificationTile(shown_[index], bn, nowMs, index > 0, holder);
    const QPointer<NotificationsPanel> self(this);
    // The notification is read from the tile at the click and not captured here, so the handler
    // gets what the last present() stored.
    connect(tile, &QAbstractButton::clicked, this, [self, tile] {
      if (self) self->tap(tile->notification());
    });
    // Inserting at the index and appending to tiles_ agree only when rows are asked for in
    // ascending order from 0.
    rowsLayout_->insertWidget(index, tile);
    tiles_.append(tile);
    return tile;
  });
}

// The argument refers to data inside the tile, and closing may destroy that tile. So the id is
// used and the route worked out before close_() is called, and the argument is not touched
// afterwards.
void NotificationsPanel::tap(const AppNotification &notification) {
  fireAndForget(controller().markRead(notification.id), QStringLiteral("notifications-mark-read"));
  const std::optional<QString> route = notificationRoute(notification.kind);
  if (!route) return;
  if (close_) close_();
  const QPointer<Router> router(router_);
  const QString location = *route;
  // Navigation waits for the next turn of the event loop, after the call that closes the sheet has
  // returned. The lambda owns its copy of the location and uses neither the panel nor the tile.
  QTimer::singleShot(0, router, [router, location] {
    if (router) router->go(location);
  });
}

void NotificationsPanel::onScroll() {
  if (body_ != Body::rows || !filler_) return;
  // While known rows are still unmade, the scroll range covers just part of the list and its end
  // is not the real one. With 20 of 50 rows made, being near the bottom asks for no further page.
  if (filler_->made() < shown_.size()) return;
  QScrollBar *bar = scroll_->verticalScrollBar();
  // The distance left to the bottom: a maximum of 2000 and a value of 1900 leave 100 to compare
  // with the limit.
  if (bar->maximum() - bar->value() >= kLoadMoreWithin) return;
  fireAndForget(controller().loadMore(), QStringLiteral("notifications-load-more"));
}

void NotificationsPanel::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(controller().refresh(), QStringLiteral("notifications-refresh"));
    return;
  }
  // Other keys go to the base class, which lets them travel on to the parent widgets.
  QWidget::keyPressEvent(event);
}

QSize NotificationsPanel::sizeHint() const {
  const QSize laidOut = QWidget::sizeHint();
  // The height does not drop below kDialogHeight, so a panel with the loading bars or a few rows
  // does not ask for a small dialog.
  return {laidOut.width(), std::max(laidOut.height(), kDialogHeight)};
}

// The builder keeps plain and guarded pointers, so the container has to outlive the sheet, while a
// router that goes away merely ends navigation.
QCoro::Task<void> showNotificationsPanel(ProviderContainer &container, Router *router, QWidget *context) {
  ProviderContainer *target = &container;
  const QPointer<Router> routerRef(router);
  DraggableContentBuilder<bool> build = [target, routerRef](ModalRoute<bool> &route, DraggableSheetController *) -> QWidget * {
    // The close function keeps the route's address, so it may be called only while that route
    // exists.
    ModalRoute<bool> *handle = &route;
    return new NotificationsPanel(*target, routerRef, [handle] { handle->dismiss(); }, route.context());
  };
  AdaptiveDraggableSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.initialChildSize = 0.75;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.95;
  options.desktopMaxWidth = 520;
  // Resumes when the sheet's task finishes; its bool result is not used.
  co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

// Gives the bell a function that opens this panel, replacing the one set before. The container is
// kept by address and has to outlive the opener.
void installNotificationsPanelOpener(ProviderContainer &container, QObject *owner) {
  static quint64 installed = 0;
  // Numbers the installations. If one owner installs as 1 and another as 2, destroying the first
  // finds 2 in installed and leaves the second opener in place. The counter has no locking, so
  // calls belong on one thread.
  const quint64 generation = ++installed;
  ProviderContainer *target = &container;
  NotificationBell::panelOpener() = [target](QWidget *context) {
    // Looked up at each opening, not at installation. This pointer lasts only for the call; the
    // panel holds a guarded one, so a later tap does not navigate if the router has gone by then.
    std::shared_ptr<Router> router;
    try {
      router = target->read(routerProvider);
    } catch (...) {
      // Opened without routing: taps mark read but lead nowhere.
    }
    fireAndForget(showNotificationsPanel(*target, router.get(), context), QStringLiteral("notifications-panel"));
  };
  // Without an owner the opener stays until another one replaces it.
  if (!owner) return;
  // Only the opener this owner installed goes; a later one stays.
  QObject::connect(owner, &QObject::destroyed, [generation] {
    if (installed == generation) NotificationBell::panelOpener() = {};
  });
}

}  // namespace tavro
