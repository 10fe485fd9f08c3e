/*
 * Runs the phone capture session for the host's draft id. start() mints it and sets up two
 * repeating timers: one calls tick(), which polls through tickBody(), the other moves now_ on each
 * second and redraws the countdown. A mint, stop() and a poll that finds the session over all end
 * in setSession(), which redraws and tells the host when the panel turns active or idle. A wait
 * may outlast the panel, so start() and tickBody() test a QPointer before they touch members
 * again.
 */
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <chrono>

namespace tavro {

namespace {

constexpr int kHandoffMaxRefusals = 3;

void reportHandoff(const QString &text, const QString &context) {
  reportError(QStringLiteral("StateError: ") + text, QString(), context, QStringLiteral("/purchasing"));
}

// Revokes a session of a panel that is going away; the client is kept alive by the call.
QCoro::Task<void> revokeHandoffSession(std::shared_ptr<ReceiptHandoffClient> client, QString draftId) {
  // Both arguments are copies held in the coroutine's frame, because config_ is destroyed with the
  // panel while the request may still be running.
  co_await client->revoke(draftId);
}

}  // namespace

QString newReceiptHandoffDraftId(const Clock &clock) {
  const qint64 first = clock.nowMicros();
  const qint64 m = clock.nowMicros();
  // The shift brings the high bits down onto the low 30 that the mask keeps: m = 2^30 + 5 gives (m
  // ^ 1) & 0x3FFFFFFF = 4. The largest value, 1073741823, takes six base-36 digits; shorter ones
  // are not padded, so the id's length varies.
  const qint64 mixed = (m ^ (m >> 30)) & 0x3FFFFFFF;
  return QStringLiteral("rcpt_") + QString::number(first, 36) + QLatin1Char('_') + QString::number(mixed, 36);
}

QString newReceiptHandoffDraftId() { return newReceiptHandoffDraftId(systemClock()); }

QString receiptHandoffCountdown(qint64 expiresAt, qint64 now) {
  // Both times are in seconds. 605 left gives "10:05", 7200 gives "120:00" because the width of 2
  // is a minimum, and a session past its end stays at "00:00".
  const qint64 left = std::clamp<qint64>(expiresAt - now, 0, 7200);
  return QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0'));
}

ReceiptPhoneHandoffPanel::ReceiptPhoneHandoffPanel(ProviderContainer &container, Config config, QWidget *parent)
    : PhoneHandoffFrame(QStringLiteral("receipt-phone-handoff"), ColorToken::surface, parent), container_(container), config_(std::move(config)) {
  clock_ = container_.read(clockProvider);
  now_ = clock_->nowMicros() / 1'000'000;
  const QPointer<ReceiptPhoneHandoffPanel> self(this);
  connect(mintButton(), &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->start(), QStringLiteral("receipt-handoff-mint"));
  });
  connect(stopButton(), &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->stop(), QStringLiteral("receipt-handoff-stop"));
  });
  receivedLabel_ = addSessionLine(ColorToken::fg, QFont::DemiBold, QStringLiteral("-received"));
  stalledLabel_ = addSessionLine(ColorToken::danger, QFont::Normal, QStringLiteral("-stalled"));
  refresh();
}

ReceiptPhoneHandoffPanel::~ReceiptPhoneHandoffPanel() {
  stopTimers();
  // A destructor cannot wait, so the revoke runs on by itself. The host gets no onActiveChanged
  // call from here.
  if (session_ && client_) fireAndForget(revokeHandoffSession(client_, config_.draftId), QStringLiteral("receipt-handoff-revoke"));
}

bool ReceiptPhoneHandoffPanel::isMinting() const { return flags_->minting; }

void ReceiptPhoneHandoffPanel::setIdleHint(const QString &hint) {
  config_.idleHint = hint;
  refresh();
}

// Ends the coming ticks but does not cancel a poll already waiting on the network, so tickBody()
// looks at session_ again after its read-back.
void ReceiptPhoneHandoffPanel::stopTimers() {
  pollTimer_.reset();
  clockTimer_.reset();
}

void ReceiptPhoneHandoffPanel::setSession(std::optional<ReceiptHandoffSession> session) {
  const bool wasActive = session_.has_value();
  session_ = std::move(session);
  refresh();
  // Reports a change between active and idle, not each call: one session replacing another is
  // silent. It comes last so that a host calling isActive() from the callback sees the new state.
  if (wasActive != session_.has_value() && config_.onActiveChanged) config_.onActiveChanged(session_.has_value());
}

void ReceiptPhoneHandoffPanel::refresh() {
  const bool bn = bengali();
  showState(flags_->minting, mintFailed_, config_.idleHint,
            session_ ? std::optional<QString>(session_->qrPayload()) : std::nullopt);
  if (!session_) return;
  const QString left = receiptHandoffCountdown(session_->expiresAt, now_);
  if (config_.photoShowsAbove) {
    countdownLabel()->setText(bn ? QStringLiteral("সেশন শেষ হবে %1-এ — প্রতিটি ছবিতে সময় বাড়ে। ছবি আসা মাত্র ওপরে দেখা যাবে।").arg(left)
                                 : QStringLiteral("Session ends in %1 — each photo extends it. The photo shows above the moment it lands.").arg(left));
  } else {
    countdownLabel()->setText(bn ? QStringLiteral("সেশন শেষ হবে %1-এ — প্রতিটি ছবিতে সময় বাড়ে। ছবি আসা মাত্র নিচের তালিকায় দেখা যাবে।").arg(left)
                                 : QStringLiteral("Session ends in %1 — each photo extends it. Photos appear in the list below the moment they land.").arg(left));
  }
  receivedLabel_->setVisible(received_ > 0);
  receivedLabel_->setText(bn ? QStringLiteral("ফোন থেকে %1 টি ছবি এসেছে").arg(localizedInt(received_, true))
                             : QStringLiteral("%1 received from the phone").arg(received_));
  stalledLabel_->setVisible(!stalled_.isEmpty());
  const int stalled = int(stalled_.size());
  stalledLabel_->setText(bn ? QStringLiteral("%1টি ছবি এখানে যোগ করা যায়নি — ছবিগুলো ফোনে জমা আছে; সমস্যা মিটলে আবার QR তৈরি করুন।").arg(localizedInt(stalled, true))
                            : QStringLiteral("%1 photo(s) couldn't be added here — they are still staged; fix the problem and start a new QR.").arg(stalled));
}

QCoro::Task<void> ReceiptPhoneHandoffPanel::start() {
  std::shared_ptr<ReceiptHandoffClient> client = container_.read(receiptHandoffClientProvider);
  if (!client) co_return;
  // The flags live on the heap: the guard may outlive a panel that goes away while the mint runs.
  const std::shared_ptr<Flags> flags = flags_;
  std::optional<InFlightGuard> minting = InFlightGuard::tryAcquire(flags->minting);
  if (!minting) co_return;
  client_ = client;
  mintFailed_ = false;
  refresh();
  const QPointer<ReceiptPhoneHandoffPanel> self(this);
  const std::optional<ReceiptHandoffSession> session = co_await client->mint(config_.draftId);
  // Released before the redraws below, since refresh() reads flags_->minting and would go on
  // drawing the panel as busy.
  minting.reset();
  if (!self) co_return;
  mintFailed_ = !session.has_value();
  // Zeroed before setSession(), which redraws the received line; a failed mint keeps the old
  // count.
  if (session) received_ = 0;
  setSession(session);
  if (!session) {
    reportHandoff(QStringLiteral("receipt handoff mint returned no session"), QStringLiteral("receipt_handoff.mint"));
    co_return;
  }
  // A new session starts with empty books, so a photo that stalled earlier and is still staged
  // under this draft id is offered again. setSession() drew the old stalled count, hence the
  // second refresh().
  applied_.clear();
  reported_.clear();
  refusals_.clear();
  stalled_.clear();
  refresh();
  stopTimers();
  TimerFactory *timers = container_.read(timerFactoryProvider);
  pollTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (self) fireAndForget(self->tick(), QStringLiteral("receipt-handoff-tick"));
  });
  pollTimer_->start(std::chrono::seconds(4));
  clockTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (!self) return;
    self->now_ = self->clock_->nowMicros() / 1'000'000;
    self->refresh();
  });
  clockTimer_->start(std::chrono::seconds(1));
}

QCoro::Task<void> ReceiptPhoneHandoffPanel::stop() {
  stopTimers();
  // The panel goes idle before the wait for the revoke, so the screen does not hang on the
  // network.
  setSession(std::nullopt);
  if (const std::shared_ptr<ReceiptHandoffClient> client = client_) co_await client->revoke(config_.draftId);
}

QCoro::Task<void> ReceiptPhoneHandoffPanel::tick() {
  const std::shared_ptr<Flags> flags = flags_;
  // Declared after flags so that it is destroyed first: the guard then releases a flag that still
  // exists, even if the panel went away during the poll.
  auto guard = InFlightGuard::tryAcquire(flags->tickInFlight);
  if (!guard) co_return;
  co_await tickBody();
}

QCoro::Task<void> ReceiptPhoneHandoffPanel::tickBody() {
  std::shared_ptr<ReceiptHandoffClient> client = client_ ? client_ : container_.read(receiptHandoffClientProvider);
  if (!client || !session_) co_return;
  const QPointer<ReceiptPhoneHandoffPanel> self(this);
  const QString draftId = config_.draftId;
  const std::optional<ReceiptHandoffReadback> readback = co_await client->readback(draftId);
  if (!self || !readback) co_return;
  if (!readback->live) {
    stopTimers();
    setSession(std::nullopt);
    co_return;
  }
  // session_ is tested again because stop() may have cleared it during the wait.
  if (readback->expiresAt && session_ && *readback->expiresAt != session_->expiresAt) {
    session_->expiresAt = *readback->expiresAt;
    refresh();
  }
  for (const StagedReceiptPhoto &photo : readback->photos) {
    // An applied photo may still be listed if its clearing did not succeed; without this test the
    // host would be handed it twice.
    if (applied_.contains(photo.id) || stalled_.contains(photo.id)) continue;
    const std::optional<QByteArray> bytes = co_await client->downloadStagedPhoto(draftId, photo.id);
    if (!self) co_return;
    if (!bytes) {
      const QString key = photo.id + QStringLiteral(":download");
      // A failed download is tried again at later polls but reported once per session, and it does
      // not count as a refusal.
      if (!reported_.contains(key)) {
        reported_.insert(key);
        reportHandoff(QStringLiteral("receipt handoff staged download failed: ") + photo.id, QStringLiteral("receipt_handoff.download"));
      }
      continue;
    }
    bool taken = false;
    // Made before the wait: g++ 12 mishandles a braced temporary inside a co_await.
    ReceiptHandoffCapture capture{*bytes, photo.filename(), photo.contentType};
    if (config_.onCapture) taken = co_await config_.onCapture(std::move(capture));
    if (!self) co_return;
    if (taken) {
      refusals_.remove(photo.id);
      // Marked before the clearing is awaited, so a failure there cannot lead to a second
      // hand-over.
      applied_.insert(photo.id);
      ++received_;
      refresh();
      co_await client->clearStagedPhoto(draftId, photo.id);
      if (!self) co_return;
      continue;
    }
    const QString key = photo.id + QStringLiteral(":apply");
    if (!reported_.contains(key)) {
      reported_.insert(key);
      reportHandoff(QStringLiteral("receipt handoff photo could not be applied: ") + photo.id, QStringLiteral("receipt_handoff.apply"));
    }
    // A new id starts at 0, so successive refusals give 1, 2 and then 3, which stalls the photo.
    // Without an onCapture each offer counts as refused.
    const int refused = ++refusals_[photo.id];
    if (refused >= kHandoffMaxRefusals) {
      stalled_.insert(photo.id);
      refresh();
    }
  }
}

}  // namespace tavro
