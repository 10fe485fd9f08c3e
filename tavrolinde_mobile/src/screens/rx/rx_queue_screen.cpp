/*
 * Builds the prescription review queue: a fixed header over a scrolling body that is redrawn whole
 * from the state of prescriptionsProvider. The constructor sets up the header once and subscribes
 * to the provider and to language changes, and both paths end in showQueue, which picks the
 * failure, loading, empty or list view. The header button, the failure block's retry and F5 all go
 * through refresh, which writes nothing to the widgets itself: it invalidates the provider, and
 * the outcome comes back through the subscription. Pressing a row leaves for the address made by
 * rxServerDetailLocation.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen.h"
#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace rx_queue_screen_detail {

// A list row that is one button; its lines let the press through.
struct QueueChip {
  QString text;
  TokenPill::Look look;
};

// Pairs a status with its label and colours. pendingReview breaks out of the switch to the final
// return, so a value that matches no case is also shown as "Pending". The voided status reads
// "Rejected" to staff. The label is fixed in the language passed in, so a language change needs a
// new chip.
QueueChip chipOf(PrescriptionStatus status, bool bn) {
  switch (status) {
    case PrescriptionStatus::validated:
      return {trEnBn(bn, QStringLiteral("Validated"), QStringLiteral("যাচাইকৃত")), {QString(), ColorToken::successStrong, ColorToken::successSubtle}};
    case PrescriptionStatus::dispensed:
      return {trEnBn(bn, QStringLiteral("Dispensed"), QStringLiteral("বিতরণ হয়েছে")), {QString(), ColorToken::successStrong, ColorToken::successSubtle}};
    case PrescriptionStatus::expired:
      return {trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")), {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle}};
    case PrescriptionStatus::voided:
      return {trEnBn(bn, QStringLiteral("Rejected"), QStringLiteral("প্রত্যাখ্যাত")), {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle}};
    case PrescriptionStatus::pendingReview: break;
  }
  return {trEnBn(bn, QStringLiteral("Pending"), QStringLiteral("অপেক্ষমাণ")), {QString(), ColorToken::accentStrong, ColorToken::accentSubtle}};
}

}  // namespace rx_queue_screen_detail

namespace rxqd = rx_queue_screen_detail;

// The id is percent-encoded to stay a single path segment: "a/b" gives /home/rx/server/a%2Fb,
// where a bare slash would split it in two. The encoded bytes are plain ASCII, so fromLatin1 loses
// nothing.
QString rxServerDetailLocation(const QString &id) {
  return QStringLiteral("/home/rx/server/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The container is kept by reference and the router by pointer, neither owned here, so both must
// outlive the screen. Header widgets last as long as the screen; only the content of body_ is
// rebuilt.
RxQueueScreen::RxQueueScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("rx-queue-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("rx-queue-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/rx")); });
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("rx-queue-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("rx-queue-refresh")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Review queue"), QStringLiteral("পর্যালোচনার সারি")), QString(), {reload},
                                        back, this);
  outer->addWidget(header);
  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("rx-queue-body"));
  // The page follows the width of the viewport. With the horizontal bar switched off below,
  // content that refuses to shrink could not be scrolled to, which is why row titles are allowed
  // to narrow.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);
  watch(this, container_, prescriptionsProvider, [this](const AsyncValue<PrescriptionsSnapshot> &value) { showQueue(value); });
  // A language switched while the queue is open: its title and rows turn to it from the list held, where it
  // was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back, reload] {
    const bool bengali = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bengali, QStringLiteral("Review queue"), QStringLiteral("পর্যালোচনার সারি")));
    back->setToolTip(trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    reload->setToolTip(trEnBn(bengali, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    // The scroll place is taken before showQueue builds a new page and put back after it; read
    // later, it would describe the new page instead of the old one.
    const int place = scrollPlaceOf(body_);
    showQueue(container_.read(prescriptionsProvider));
    restoreScrollPlace(body_, place);
  });
}

// Builds a complete new page for each call, keeping no row from the one before. The order of the
// tests matters: a settled error comes first, so it hides even a list that is still held, while an
// error that is being reloaded falls through to the held rows or, with none, to the loading block.
void RxQueueScreen::showQueue(const AsyncValue<PrescriptionsSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  ListStatePage page(ColorToken::bg, {0, 0, 0, 24}, body_);
  TonePanel *holder = page.panel();
  QVBoxLayout *column = page.column();
  // Drop for the failure and empty blocks: 18% of the window height but at least 60, so a height
  // of 800 gives 144 and a height of 300, where the share is 54, gives 60.
  const int lowered = std::max(60, int(window()->height() * 0.18));
  if (value.hasError() && !value.isLoading()) {
    // The retry callback is stored in the block, so it holds a guarded pointer and does nothing
    // once the screen is gone.
    const QPointer<RxQueueScreen> self(this);
    page.place(loadFailedBlock(QStringLiteral("rx-queue-error"), bn,
                               {trEnBn(bn, QStringLiteral("Could not load queue"), QStringLiteral("সারি লোড করা যায়নি")),
                                rxErrorText(value.error(), bn),
                                [self] {
                                  if (self) fireAndForget(self->refresh(), QStringLiteral("rx-queue-refresh"));
                                }},
                               holder),
               lowered);
  } else if (!value.hasValue()) {
    page.place(loadingRowsBlock(QStringLiteral("rx-queue-loading"), 6, 56, holder));
  } else if (value.value().items.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("clipboard");
    setup.title = trEnBn(bn, QStringLiteral("No prescriptions"), QStringLiteral("কোনো প্রেসক্রিপশন নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Website / walk-in prescriptions to review will appear here."),
                           QStringLiteral("ওয়েবসাইট ও দোকানে আসা প্রেসক্রিপশন পর্যালোচনার জন্য এখানে দেখা যাবে।"));
    page.place(nothingYetBlock(QStringLiteral("rx-queue-empty"), std::move(setup), holder), lowered);
  } else {
    // Reached only with at least one item, so the banner always stands above rows and never above
    // the empty state.
    if (value.value().isMock) {
      auto *banner = new TonePanel(ColorToken::warningSubtle, std::nullopt, 0, holder);
      banner->setObjectName(QStringLiteral("rx-queue-mock-banner"));
      auto *bannerRow = new QHBoxLayout(banner);
      bannerRow->setContentsMargins(16, 10, 16, 10);
      bannerRow->setSpacing(8);
      auto *icon = new QLabel(banner);
      icon->setPixmap(themedIcon(QStringLiteral("cloud-slash"), ColorToken::warningStrong, banner).pixmap(16, 16));
      bannerRow->addWidget(icon);
      QLabel *text = rxLabel(trEnBn(bn, QStringLiteral("Mock data (offline)"), QStringLiteral("নমুনা তথ্য (অফলাইন)")),
                             kitTextTheme().labelLarge, ColorToken::warningStrong, banner, QFont::DemiBold);
      text->setObjectName(QStringLiteral("rx-queue-mock-text"));
      bannerRow->addWidget(text, 1);
      column->addWidget(banner);
    }
    // Hairlines go between rows, not before the first or after the last: three prescriptions get
    // two lines.
    bool first = true;
    for (const Prescription &prescription : value.value().items) {
      if (!first) {
        auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, holder);
        line->setFixedHeight(1);
        column->addWidget(line);
      }
      first = false;
      column->addWidget(row(prescription, holder));
    }
  }
  page.showIn(body_);
}

// Makes one pressable row: icon, prescriber over time, and status chip. Its texts are set in the
// language of the moment, which is why a language change redraws the queue.
QWidget *RxQueueScreen::row(const Prescription &prescription, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *button = new TappableRow(parent);
  button->setObjectName(QStringLiteral("rx-queue-row-") + prescription.id);
  auto *layout = new QHBoxLayout(button);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(14);
  auto *icon = new QLabel(button);
  icon->setPixmap(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, button).pixmap(22, 22));
  layout->addWidget(icon);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  QLabel *title = rxLabel(QString(), kitTextTheme().titleSmall, ColorToken::fg, button, QFont::DemiBold);
  title->setObjectName(QStringLiteral("rx-queue-row-title"));
  // A missing name and an empty one are treated alike, and both show "No prescriber".
  const QString doctor = prescription.doctorName.value_or(QString());
  const QString shown = doctor.isEmpty() ? trEnBn(bn, QStringLiteral("No prescriber"), QStringLiteral("প্রেসক্রাইবার নেই")) : doctor;
  title->setText(shown);
  title->setProperty("fullText", shown);
  title->setMinimumWidth(60);
  // Ignored drops the label's own width hint, so a long name cannot push the chip out of the row;
  // the title takes what the icon and chip leave, down to the minimum of 60.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lines->addWidget(title);
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  QLabel *time = rxLabel(formatDhakaDateTime(prescription.createdAt, locale), kitTextTheme().bodySmall, ColorToken::fgMuted, button);
  time->setObjectName(QStringLiteral("rx-queue-row-time"));
  lines->addWidget(time);
  layout->addLayout(lines, 1);
  const rxqd::QueueChip chip = rxqd::chipOf(prescription.status, bn);
  auto *pill = new TokenPill(button);
  pill->setObjectName(QStringLiteral("rx-queue-row-chip"));
  pill->setText(chip.text);
  pill->setLook(chip.look);
  layout->addWidget(pill);
  const QPointer<RxQueueScreen> self(this);
  // The id is copied into the handler because prescription is only a reference into the snapshot,
  // which may be replaced before the press.
  connect(button, &QAbstractButton::clicked, this, [self, id = prescription.id] {
    if (self) goLater(self->router_, rxServerDetailLocation(id));
  });
  return button;
}

// Invalidates first, so that the read that follows waits for a new load and not for the list
// already held. No member is touched after the coroutine suspends, so closing the screen meanwhile
// leaves nothing here pointing at it.
QCoro::Task<void> RxQueueScreen::refresh() {
  ProviderContainer &container = container_;
  container.invalidate(prescriptionsProvider);
  try {
    co_await readFuture(container, prescriptionsProvider);
  } catch (...) {
    // The body shows the failure.
  }
}

// F5 is consumed here, and returning early keeps it from the parent widgets. Other keys go to
// QWidget, whose default handling lets them travel on up.
void RxQueueScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("rx-queue-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
