/*
 * Shows the state of the offline writes and lets the cashier act on it. The indicator holds a
 * count handed in through setCount and opens the sheet on a tap; the sheet reads the waiting rows
 * itself on each rebuild, and its sync button drains the outbox, refreshes the shared counter and
 * rebuilds. The banner instead watches lastRejectionProvider and the language. Rows and banner put
 * stored error codes into words through the same two functions, and add the raw text when those
 * words are only generic.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_outbox_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/widgets/outbox_kind_labels.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/outbox_rows.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

QString humanOutboxErrorText(const QString &code, bool bengali) {
  return humanErrorText(ErrorValue(outboxRejectKey(code)), bengali);
}

// Compares the finished texts and not the keys: an empty ErrorValue gives the generic text, so a
// code is generic when its own text comes out the same. Both sides must be in the same language,
// or no code would ever match.
bool outboxErrorIsGeneric(const QString &code, bool bengali) {
  return humanOutboxErrorText(code, bengali) == humanErrorText(ErrorValue(), bengali);
}

namespace pos_outbox_detail {

QLabel *outboxText(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone, const char *key = nullptr) {
  QLabel *label = posStyledLabel(parent, text, style, tone);
  if (key) label->setObjectName(QString::fromLatin1(key));
  return label;
}

QFont monospaceLike(const QFont &base) {
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  // pixelSize() is -1 for a font sized in points, and setPixelSize needs a value above zero, so
  // such a font falls back to 12 pixels.
  mono.setPixelSize(base.pixelSize() > 0 ? base.pixelSize() : 12);
  return mono;
}

// Builds a row from a snapshot of the record; it does not follow later changes, the sheet replaces
// it on rebuild. Child names extend the row's: index 2 gives pos-outbox-row-2 and
// pos-outbox-row-2-meta.
QWidget *pendingRow(QWidget *parent, const OutboxRecord &record, int index, const QDateTime &now, bool bn) {
  const bool failing = outboxRowFailing(record);
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("pos-outbox-row-%1").arg(index));
  row->setProperty("failing", failing);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 10, 16, 10);
  line->setSpacing(12);
  auto *icon = new QLabel(row);
  icon->setPixmap(themedPixmap(outboxKindIcon(record.kind), failing ? ColorToken::danger : ColorToken::fgMuted, 20, row));
  line->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = outboxText(row, outboxKindLabel(record.kind, bn), kitTextTheme().bodyMedium, ColorToken::fg);
  title->setObjectName(row->objectName() + QStringLiteral("-title"));
  title->setFont(kitFont(kitTextTheme().bodyMedium, 600));
  texts->addWidget(title);
  QString second = outboxAgeLabel(record.createdAt, now, bn);
  // A row never tried shows its age alone. One made five minutes ago and tried twice reads "5m ago
  // · 2 tries"; only the English text has a separate singular.
  if (record.attemptCount >= 1) {
    const QString n = localizedInt(record.attemptCount, bn);
    second += QStringLiteral(" · ") +
              (bn ? n + QStringLiteral(" বার চেষ্টা")
                  : n + (record.attemptCount == 1 ? QStringLiteral(" try") : QStringLiteral(" tries")));
  }
  QLabel *meta = outboxText(row, second, kitTextTheme().bodySmall, ColorToken::fgMuted);
  meta->setObjectName(row->objectName() + QStringLiteral("-meta"));
  texts->addWidget(meta);
  const QString error = record.lastError.value_or(QString());
  if (!error.isEmpty()) {
    QLabel *human = outboxText(row, humanOutboxErrorText(error, bn), kitTextTheme().bodySmall, ColorToken::danger);
    human->setObjectName(row->objectName() + QStringLiteral("-error"));
    human->setWordWrap(true);
    const QFontMetrics metrics(human->font());
    // Caps the wrapped text at two lines plus two pixels: a line spacing of 16 gives 34. The
    // metrics are the label's own, so its font has to be set before this point.
    human->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
    texts->addWidget(human);
    if (outboxErrorIsGeneric(error, bn)) {
      // The unit separator and other control characters of the stored text read as spaces.
      QString shown = error;
      for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
      }
      auto *raw = new PosElidedLabel(shown, row);
      raw->setObjectName(row->objectName() + QStringLiteral("-raw"));
      raw->setFont(monospaceLike(kitFont(kitTextTheme().bodySmall)));
      setTextTone(raw, ColorToken::fgMuted);
      texts->addWidget(raw);
    }
  }
  line->addLayout(texts, 1);
  return row;
}

QFrame *divider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  return line;
}

// The sheet's content. It reads the outbox again each time it is rebuilt and does not listen to it.
class OutboxSheetContent final : public QWidget {
 public:
  // The language is read once, from the parent. rebuild() uses both `bn_` and `layout_`, so it has
  // to come last.
  OutboxSheetContent(ProviderContainer &container, std::function<void()> close, DraggableSheetController *scroll,
                     QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)), scroll_(scroll) {
    setObjectName(QStringLiteral("pos-outbox-sheet"));
    bn_ = isBengaliContext(parent);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 8, 0, 16);
    layout_->setSpacing(0);
    rebuild();
  }

 private:
  QList<OutboxRecord> records() { return pendingOutboxRows(container_, 100); }

  // Clears the layout and builds everything again from a fresh read, so no child widget may be
  // kept in a member across calls. Icon, heading, middle part and sync button all follow from that
  // one read and cannot disagree.
  void rebuild() {
    clearPosLayout(layout_);
    const QList<OutboxRecord> rows = records();
    const bool any = !rows.isEmpty();

    auto *grip = new QFrame(this);
    grip->setFixedSize(36, 4);
    bindStyleSheet(grip, [](const ViraroziColors &colors) {
      return QStringLiteral("QFrame { background: %1; border-radius: 2px; }").arg(cssColor(colors, ColorToken::borderStrong));
    });
    layout_->addWidget(grip, 0, Qt::AlignHCenter);
    layout_->addSpacing(12);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 8);
    headerRow->setSpacing(8);
    auto *icon = new QLabel(header);
    icon->setPixmap(themedPixmap(QString::fromLatin1(any ? icons::pending : icons::synced),
                                 any ? ColorToken::warning : ColorToken::success, 20, header));
    headerRow->addWidget(icon);
    const QString title =
        any ? (bn_ ? localizedInt(rows.size(), true) + QStringLiteral("টি সিঙ্কের অপেক্ষায়")
                   : QString::number(rows.size()) + QStringLiteral(" waiting to sync"))
            : trEnBn(bn_, QStringLiteral("All synced"), QStringLiteral("সব সিঙ্ক হয়েছে"));
    QLabel *heading = outboxText(header, title, kitTextTheme().titleMedium, ColorToken::fg, "pos-outbox-title");
    heading->setFont(kitFont(kitTextTheme().titleMedium, 600));
    headerRow->addWidget(heading, 1);
    layout_->addWidget(header);
    layout_->addWidget(divider(this));

    if (any) {
      QScrollArea *list = posScrollArea(this);
      list->setObjectName(QStringLiteral("pos-outbox-list"));
      auto *body = new QWidget(list);
      auto *column = new QVBoxLayout(body);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      // One reading of the clock serves the whole list, so rows made at the same moment show the
      // same age. The UTC here does not shift the ages, since secsTo compares points in time.
      Clock *clock = container_.read(clockProvider);
      const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock->nowMillis(), Qt::UTC);
      for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) column->addWidget(divider(body));
        column->addWidget(pendingRow(body, rows.at(i), i, now, bn_));
      }
      column->addStretch(1);
      list->setWidget(body);
      list->setMinimumHeight(160);
      if (scroll_) scroll_->attach(list);
      layout_->addWidget(list, 1);
    } else {
      QLabel *empty = outboxText(this,
                                 trEnBn(bn_, QStringLiteral("Every offline change on this device has reached the server."),
                                        QStringLiteral("এই ডিভাইসের সব অফলাইন পরিবর্তন সার্ভারে পৌঁছেছে।")),
                                 kitTextTheme().bodyMedium, ColorToken::fgMuted, "pos-outbox-empty");
      empty->setWordWrap(true);
      // The padding is the layout's: the label's own margins did not survive its styling.
      auto *padded = new QVBoxLayout;
      padded->setContentsMargins(16, 16, 16, 16);
      padded->addWidget(empty);
      layout_->addLayout(padded);
      layout_->addStretch(1);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 0);
    buttons->setSpacing(12);
    auto *close = new QPushButton(trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ")), this);
    close->setObjectName(QStringLiteral("pos-outbox-close"));
    close->setProperty("variant", QStringLiteral("outlined"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { close_(); });
    buttons->addWidget(close, 1);
    if (any) {
      auto *sync = new QPushButton(trEnBn(bn_, QStringLiteral("Sync now"), QStringLiteral("এখন সিঙ্ক করুন")), this);
      sync->setObjectName(QStringLiteral("pos-outbox-sync-now"));
      sync->setProperty("variant", QStringLiteral("filled"));
      sync->setAutoDefault(false);
      sync->setIconSize(QSize(18, 18));
      // While the drain runs the ring takes the retry icon's place beside the words.
      auto *spinner = new ButtonSpinner(16, std::nullopt, sync);
      ButtonSpinner::showInIconPlace(sync, spinner, syncing_, themedIcon(QString::fromLatin1(icons::retry), ColorToken::accentFg, sync));
      sync->setEnabled(!syncing_);
      connect(sync, &QPushButton::clicked, this, [this] { fireAndForget(syncNow(), QStringLiteral("pos.outbox_sync_now")); });
      buttons->addWidget(sync, 1);
    }
    layout_->addLayout(buttons);
  }

  // Runs one drain and redraws before and after it. The first rebuild shows the ring; the second
  // reads what is left, and with nothing left the sheet says "All synced" and loses this button. A
  // call during a drain returns at once.
  QCoro::Task<void> syncNow() {
    if (syncing_) co_return;
    // The sheet can be closed during the drain while the coroutine goes on. After co_await no
    // member may be touched until `self` has been checked, and that includes `container_`.
    QPointer<OutboxSheetContent> self(this);
    syncing_ = true;
    rebuild();
    try {
      // The local shared_ptr keeps the handle alive while its drain is awaited.
      const std::shared_ptr<OutboxDrainHandle> sync = container_.read(syncStarterProvider)->outboxDrain(container_);
      if (sync) (void)co_await sync->drainOnce();
    } catch (...) {
      // Offline or refused: the rows keep the attempts and errors the drain recorded.
    }
    if (!self) co_return;
    // The counter is refreshed after a failed drain too, since some rows may have gone through. An
    // exception here is swallowed because it would otherwise skip the lines below and leave the
    // button disabled with its ring on.
    try {
      container_.notifier(outboxCounterProvider).refresh();
    } catch (...) {
    }
    syncing_ = false;
    rebuild();
  }

  ProviderContainer &container_;
  std::function<void()> close_;
  DraggableSheetController *scroll_;
  QVBoxLayout *layout_;
  bool bn_ = false;
  bool syncing_ = false;
};

}  // namespace pos_outbox_detail

using namespace pos_outbox_detail;

// The first match wins, so the order counts: a kind that starts with "sale" gets the receipt
// whatever follows. Prefixes catch families such as sales, sale_lines and sale.void, while
// "dispense" is accepted anywhere in the kind. A kind that matches no test, such as
// stock_movements, gets arrow-repeat.
QString outboxKindIcon(const QString &kind) {
  if (kind.startsWith(QLatin1String("sale")) || kind == QLatin1String("payments")) return QStringLiteral("receipt");
  if (kind.startsWith(QLatin1String("customer"))) return QString::fromLatin1(icons::person);
  if (kind.startsWith(QLatin1String("supplier"))) return QStringLiteral("building");
  if (kind.startsWith(QLatin1String("product")) || kind.startsWith(QLatin1String("batch"))) {
    return QString::fromLatin1(icons::product);
  }
  if (kind == QLatin1String("prescription") || kind.contains(QLatin1String("dispense"))) {
    return QStringLiteral("file-earmark-text");
  }
  if (kind == QLatin1String("audit_log")) return QString::fromLatin1(icons::verifiedAccess);
  return QStringLiteral("arrow-repeat");
}

// Each division drops its remainder: 7300 seconds are 121 minutes, then 2 hours, shown as "2h
// ago". Days begin at 24 hours, so 47 hours read "1d ago". An invalid `createdAt` counts as zero
// seconds, and one later than `now` gives a negative number; both read "just now".
QString outboxAgeLabel(const QDateTime &createdAt, const QDateTime &now, bool bengali) {
  const qint64 seconds = createdAt.isValid() ? createdAt.secsTo(now) : 0;
  const qint64 minutes = seconds / 60;
  if (seconds < 60) return trEnBn(bengali, QStringLiteral("just now"), QStringLiteral("এইমাত্র"));
  if (minutes < 60) {
    return bengali ? localizedInt(minutes, true) + QStringLiteral(" মিনিট আগে") : QString::number(minutes) + QStringLiteral("m ago");
  }
  const qint64 hours = minutes / 60;
  if (hours > 23) {
    const qint64 days = hours / 24;
    return bengali ? localizedInt(days, true) + QStringLiteral(" দিন আগে") : QString::number(days) + QStringLiteral("d ago");
  }
  return bengali ? localizedInt(hours, true) + QStringLiteral(" ঘণ্টা আগে") : QString::number(hours) + QStringLiteral("h ago");
}

// A missing error and an empty one are treated alike. Without an error, attempts one and two do
// not count as failing and the third does.
bool outboxRowFailing(const OutboxRecord &record) {
  return !record.lastError.value_or(QString()).isEmpty() || record.attemptCount > 2;
}

PosOutboxIndicator::PosOutboxIndicator(ProviderContainer &container, QWidget *parent)
    : QToolButton(parent), container_(container) {
  setObjectName(QStringLiteral("pos-outbox-indicator"));
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  setIconSize(QSize(16, 16));
  setFont(kitFont(kitTextTheme().bodySmall));
  connect(this, &QToolButton::clicked, this, [this] {
    fireAndForget(showOutboxPendingSheet(this, container_), QStringLiteral("pos.outbox_sheet"));
  });
  bindStyleSheet(this, [this](const ViraroziColors &colors) { return css(colors); });
  refresh();
}

void PosOutboxIndicator::setCount(qint64 count) {
  // An unchanged count needs no redraw, unless the widget has no text yet.
  if (count == count_ && !text().isEmpty()) return;
  count_ = count;
  refresh();
}

// Derives text, icon, tone and button style from the count, the language and the window's width,
// so it has to run when one of them changes. A negative count reads as synced, like zero. The
// tooltip and the accessible name keep the word available when only the icon shows.
void PosOutboxIndicator::refresh() {
  const bool bn = isBengaliContext(this);
  const bool synced = count_ <= 0;
  const QString text = synced ? trEnBn(bn, QStringLiteral("Synced"), QStringLiteral("সিঙ্কড"))
                              : localizedInt(count_, bn) + trEnBn(bn, QStringLiteral(" pending"), QStringLiteral(" অপেক্ষমাণ"));
  const ColorToken tone = synced ? ColorToken::success : ColorToken::warning;
  setIcon(themedIcon(QString::fromLatin1(synced ? icons::synced : icons::pending), tone, this));
  setText(text);
  setAccessibleName(text);
  setToolTip(text);
  // An indicator that is its own window never counts as narrow. In a window 430 pixels wide the
  // word "Synced" is dropped, at 431 it stays; a pending count keeps its text at any width.
  const bool narrow = window() && window() != this && window()->width() < kSyncedTextFrom;
  setToolButtonStyle(synced && narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(css(*colors));
}

QString PosOutboxIndicator::css(const ViraroziColors &colors) const {
  return QStringLiteral("QToolButton { color: %1; border: none; border-radius: 4px; padding: 4px 6px; background: transparent; }"
                        " QToolButton:hover { background: %2; }")
      .arg(cssTextColor(colors, count_ <= 0 ? ColorToken::fgMuted : ColorToken::warning),
           cssColor(colors, ColorToken::surfaceSunken));
}

// The window is looked up on show because the constructor may run before the widget sits in its
// final one. After a move to another window the old filter is removed, or resizes of both would
// cause a refresh.
void PosOutboxIndicator::showEvent(QShowEvent *event) {
  QToolButton::showEvent(event);
  if (window() != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    if (watchedWindow_ && watchedWindow_ != this) watchedWindow_->installEventFilter(this);
  }
  refresh();
}

// Only listens: the base class's answer is passed on, so the window still handles its own resize.
// Its width is already the new one when the event arrives.
bool PosOutboxIndicator::eventFilter(QObject *watched, QEvent *event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) refresh();
  return QToolButton::eventFilter(watched, event);
}

void PosOutboxIndicator::changeEvent(QEvent *event) {
  QToolButton::changeEvent(event);
  // refresh() sets a style sheet, which sends change events of its own. Reacting to the locale
  // alone keeps the two from calling each other without end.
  if (event->type() == QEvent::LocaleChange) refresh();
}

// Looks for a single row just to choose the starting height, 0.4 for the short "All synced" text
// and 0.6 for a list. The content reads the rows again itself, so a change in between affects only
// the height.
QCoro::Task<void> showOutboxPendingSheet(QWidget *context, ProviderContainer &container) {
  const qreal initial = pendingOutboxRows(container, 1).isEmpty() ? 0.4 : 0.6;
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = initial;
  options.minChildSize = 0.3;
  options.maxChildSize = 0.9;
  ProviderContainer *c = &container;
  // Captures the container by pointer, so it must exist until the sheet has closed. Closing goes
  // through the route, which ends the awaited call.
  DraggableContentBuilder<bool> build = [c](ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
    return new OutboxSheetContent(*c, [&route] { route.dismiss(); }, scroll, route.context());
  };
  (void)co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

// Builds the fixed parts once, without their texts, which refresh() fills in. As that touches the
// children, the watches and the first call come after they are all made.
RejectedSaleBanner::RejectedSaleBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-rejected-banner"));
  // Without this attribute a QWidget subclass does not paint the background its style sheet gives
  // it.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    // The name selector keeps the danger background to the banner itself.
    return QStringLiteral("QWidget#pos-rejected-banner { background: %1; } QLabel { color: %2; }"
                          " QPushButton, QToolButton { color: %2; background: transparent; border: none; }")
        .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 8, 8);
  row->setSpacing(12);
  icon_ = new QLabel(this);
  icon_->setPixmap(themedPixmap(QString::fromLatin1(icons::error), ColorToken::dangerFg, 20, this));
  row->addWidget(icon_, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("pos-rejected-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setFont(kitFont(kitTextTheme().bodyMedium, 600));
  texts->addWidget(text_);
  raw_ = new PosElidedLabel(QString(), this);
  raw_->setObjectName(QStringLiteral("pos-rejected-raw"));
  raw_->setFont(monospaceLike(kitFont(kitTextTheme().bodySmall)));
  texts->addWidget(raw_);
  row->addLayout(texts, 1);
  openShift_ = new QPushButton(this);
  openShift_->setObjectName(QStringLiteral("pos-rejected-open-shift"));
  openShift_->setProperty("variant", QStringLiteral("text"));
  openShift_->setAutoDefault(false);
  openShift_->setCursor(Qt::PointingHandCursor);
  connect(openShift_, &QPushButton::clicked, this, [this] { fireAndForget(openShift(), QStringLiteral("pos.rejected_open_shift")); });
  row->addWidget(openShift_, 0, Qt::AlignVCenter);
  dismiss_ = new QToolButton(this);
  dismiss_->setObjectName(QStringLiteral("pos-rejected-dismiss"));
  dismiss_->setIcon(themedIcon(QString::fromLatin1(icons::close), ColorToken::dangerFg, this));
  dismiss_->setAutoRaise(true);
  dismiss_->setCursor(Qt::PointingHandCursor);
  connect(dismiss_, &QToolButton::clicked, this, [this] { dismissLastRejection(container_); });
  row->addWidget(dismiss_, 0, Qt::AlignVCenter);
  watch(this, container_, lastRejectionProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void RejectedSaleBanner::refresh() {
  const std::optional<RejectedRecord> record = container_.read(lastRejectionProvider);
  setVisible(record.has_value());
  if (!record) return;
  const bool bn = isBengaliContext(this);
  const QString key = outboxRejectKey(record->reason);
  const bool noShift = key == QLatin1String("no_open_shift");
  const bool showRaw = !noShift && outboxErrorIsGeneric(key, bn);
  const QString &kind = record->kind;
  // sale.refund and sale.void match the "sale." prefix here too, so the lead below has to ask for
  // them by name before it uses this wider test. A kind that matches nothing, such as a
  // customer's, reads "Couldn't sync change".
  const bool saleKind = kind == QLatin1String("sales") || kind == QLatin1String("sale_lines") ||
                        kind == QLatin1String("stock_movements") || kind == QLatin1String("payments") ||
                        kind.startsWith(QLatin1String("sale."));
  // The record is named in words: a refund is not a sale, and the wire's kind means nothing at the counter.
  const QString lead = kind == QLatin1String("sale.refund")
                           ? trEnBn(bn, QStringLiteral("Refund rejected"), QStringLiteral("ফেরত প্রত্যাখ্যাত"))
                       : kind == QLatin1String("sale.void")
                           ? trEnBn(bn, QStringLiteral("Void rejected"), QStringLiteral("বাতিল প্রত্যাখ্যাত"))
                       : kind == QLatin1String("grn.finalize")
                           ? trEnBn(bn, QStringLiteral("Stock receipt not finalized"), QStringLiteral("স্টক রিসিট চূড়ান্ত হয়নি"))
                       : saleKind ? trEnBn(bn, QStringLiteral("Sale rejected"), QStringLiteral("বিক্রয় বাতিল হয়েছে"))
                                  : trEnBn(bn, QStringLiteral("Couldn't sync change"), QStringLiteral("পরিবর্তন সিঙ্ক হয়নি"));
  text_->setText(noShift ? trEnBn(bn, QStringLiteral("Sale rejected: no shift is open. Open a shift before ringing sales."),
                                  QStringLiteral("বিক্রয় বাতিল: কোনো শিফট খোলা নেই। বিক্রির আগে শিফট খুলুন।"))
                         : lead + QStringLiteral(": ") + humanOutboxErrorText(key, bn));
  raw_->setFullText(record->message.value_or(key));
  raw_->setVisible(showRaw);
  openShift_->setText(trEnBn(bn, QStringLiteral("Open shift"), QStringLiteral("শিফট খুলুন")));
  openShift_->setVisible(noShift);
  dismiss_->setToolTip(trEnBn(bn, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
}

// Only a shift that was really opened clears the rejection; after a cancelled prompt the banner
// keeps it. The prompt can outlast the banner, so `self` is checked before `container_` is used
// again.
QCoro::Task<void> RejectedSaleBanner::openShift() {
  QPointer<RejectedSaleBanner> self(this);
  const bool opened = co_await showOpenShiftPrompt(this, container_);
  if (!self) co_return;
  if (opened) dismissLastRejection(container_);
}

}  // namespace tavro
