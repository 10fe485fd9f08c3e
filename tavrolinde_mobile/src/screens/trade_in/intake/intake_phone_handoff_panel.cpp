/*
 * Ties the intake form to a phone's capture session through coroutines and two repeating timers.
 * start() mints the session, then one timer polls the staging area while the other redraws the
 * countdown every second. A poll enters through tick(), which lets one run at a time, and
 * tickBody() downloads what is newer than applied_ records and waits for the form's answer.
 * generation_ changes whenever session_ is set or cleared, so a poll waking from a wait can tell
 * that its session is gone. link_ outlives session_, because stop() clears the session before it
 * revokes.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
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

#include <chrono>

namespace tavro {

namespace {

const QString kIntakeRoute = QStringLiteral("/trade-in/intake");

}  // namespace

IntakePhoneHandoffPanel::IntakePhoneHandoffPanel(ProviderContainer &container, QString draftId, OnCapture onCapture, QWidget *parent)
    : PhoneHandoffFrame(QStringLiteral("tradein-phone-handoff"), ColorToken::surfaceSunken, parent),
      container_(container),
      draftId_(std::move(draftId)),
      onCapture_(std::move(onCapture)) {
  clock_ = container_.read(clockProvider);
  // Microseconds cut to whole seconds (12'999'999 gives 12), the unit in which countdownText()
  // sets now_ beside expiresAt.
  now_ = clock_->nowMicros() / 1'000'000;
  const QPointer<IntakePhoneHandoffPanel> self(this);
  connect(mintButton(), &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->start(), QStringLiteral("kyc_handoff.mint"));
  });
  connect(stopButton(), &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->stop(), QStringLiteral("kyc_handoff.stop"));
  });
  refresh();
}

IntakePhoneHandoffPanel::~IntakePhoneHandoffPanel() {
  stopTimers();
  // The revocation keeps its client alive past the panel.
  if (session_ && link_) fireAndForget(link_->revoke(draftId_), QStringLiteral("kyc_handoff.revoke"));
}

QString IntakePhoneHandoffPanel::countdownText() const {
  return session_ ? receiptHandoffCountdown(session_->expiresAt, now_) : QString();
}

void IntakePhoneHandoffPanel::stopTimers() {
  pollTimer_.reset();
  clockTimer_.reset();
}

// Ends the session on this side only; revoking it is left to the caller. The link stays for that
// purpose.
void IntakePhoneHandoffPanel::endSession() {
  stopTimers();
  session_.reset();
  // A poll that began under generation 3 finds 4 after its wait and returns before it reads the
  // emptied session_.
  ++generation_;
  refresh();
}

// Redraws from flags_, mintFailed_, session_ and now_, so callers change those first and call this
// last.
void IntakePhoneHandoffPanel::refresh() {
  const bool bn = bengali();
  showState(flags_->minting, mintFailed_,
            trEnBn(bn, QStringLiteral("Scan a QR with any phone — photos and the video land here live."),
                   QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — ছবি ও ভিডিও সরাসরি এখানে আসবে।")),
            session_ ? std::optional<QString>(session_->qrPayload()) : std::nullopt);
  if (!session_) return;
  const QString left = countdownText();
  countdownLabel()->setText(bn ? QStringLiteral("সেশন শেষ হবে ") + left +
                                     QStringLiteral("-এ — প্রতিটি আপলোডে সময় বাড়ে। ছবি আসা মাত্র নিচের ঘরে দেখা যাবে।")
                               : QStringLiteral("Session ends in ") + left +
                                     QStringLiteral(" — each upload extends it. Captures fill the slots below as they land."));
}

// A capture that fails is tried again at each poll, so without the set one failure would be
// reported every few seconds. The key joins kind and step: a failed download and a refused capture
// of the same kind are reported once each, and a new session in this panel does not repeat them.
void IntakePhoneHandoffPanel::reportOnce(const QString &key, const QString &text, const QString &context) {
  if (reported_.contains(key)) return;
  reported_.insert(key);
  reportError(QStringLiteral("StateError: ") + text, QString(), context, kIntakeRoute);
}

QCoro::Task<void> IntakePhoneHandoffPanel::start() {
  std::optional<KycHandoffLink> link = KycHandoffLink::open(container_);
  if (!link) co_return;
  // The flags live on the heap: the guard may outlive a panel that goes away while the mint runs.
  const std::shared_ptr<Flags> flags = flags_;
  // flags is declared before the guard, so it is destroyed after it and the guard has a live flag
  // to release.
  std::optional<InFlightGuard> minting = InFlightGuard::tryAcquire(flags->minting);
  if (!minting) co_return;
  link_ = link;
  mintFailed_ = false;
  refresh();
  const QPointer<IntakePhoneHandoffPanel> self(this);
  const std::optional<KycHandoffSession> session = co_await link->mint(draftId_);
  // Released by hand before the redraw: refresh() reads the minting flag, and a guard held to the
  // end of the coroutine would leave the panel drawn as minting. It comes before the check of self
  // because the flag does not depend on the panel.
  minting.reset();
  if (!self) co_return;
  mintFailed_ = !session.has_value();
  if (!session) {
    refresh();
    reportError(QStringLiteral("StateError: kyc handoff mint returned no session"), QString(), QStringLiteral("kyc_handoff.mint"), kIntakeRoute);
    co_return;
  }
  stopTimers();
  session_ = session;
  ++generation_;
  // Upload times of an earlier session must not hold back captures of this one.
  applied_.clear();
  // now_ may date from the panel's construction, as the clock timer runs only during a session.
  // Left alone on a panel opened five minutes ago, the first countdown would be five minutes too
  // long.
  now_ = clock_->nowMicros() / 1'000'000;
  refresh();
  TimerFactory *timers = container_.read(timerFactoryProvider);
  pollTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (self) fireAndForget(self->tick(), QStringLiteral("kyc_handoff.poll"));
  });
  pollTimer_->start(std::chrono::seconds(kPollSeconds));
  clockTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (!self) return;
    // Read from the clock instead of adding one, so late ticks do not add up to a wrong countdown.
    self->now_ = self->clock_->nowMicros() / 1'000'000;
    self->refresh();
  });
  clockTimer_->start(std::chrono::seconds(1));
}

QCoro::Task<void> IntakePhoneHandoffPanel::stop() {
  // The session ends here before the network wait, so the QR and the timers do not depend on how
  // the revocation goes.
  endSession();
  if (const std::optional<KycHandoffLink> link = link_) co_await link->revoke(draftId_);
}

// A tick that finds a poll running is dropped, not queued: a poll lasting ten seconds swallows the
// ticks at four and eight. The guard stays in this frame until tickBody() is done.
QCoro::Task<void> IntakePhoneHandoffPanel::tick() {
  const std::shared_ptr<Flags> flags = flags_;
  auto guard = InFlightGuard::tryAcquire(flags->polling);
  if (!guard) co_return;
  co_await tickBody();
}

QCoro::Task<void> IntakePhoneHandoffPanel::tickBody() {
  const std::optional<KycHandoffLink> link = link_ ? link_ : KycHandoffLink::open(container_);
  if (!link || !session_) co_return;
  const QPointer<IntakePhoneHandoffPanel> self(this);
  const quint64 generation = generation_;
  // After every wait: the panel is still here and still on the session this poll began under.
  const auto current = [&self, generation] { return self && self->generation_ == generation; };
  const QString draftId = draftId_;
  const std::optional<KycHandoffReadback> readback = co_await link->readback(draftId);
  // No readback leaves the session alone and the next poll tries again; a readback that says the
  // session is not live ends it.
  if (!current() || !readback) co_return;
  if (!readback->live) {
    endSession();
    co_return;
  }
  if (readback->expiresAt && *readback->expiresAt != session_->expiresAt) {
    session_->expiresAt = *readback->expiresAt;
    refresh();
  }
  for (const KycStagedDescriptor &staged : readback->staged) {
    const auto applied = applied_.constFind(staged.kind);
    // With 100 recorded for a kind, a staged upload of 100 is skipped and a retake at 120 is
    // downloaded.
    if (applied != applied_.constEnd() && *applied >= staged.uploadedAt) continue;
    const std::optional<QByteArray> bytes = co_await link->download(draftId, staged.kind);
    if (!current()) co_return;
    if (!bytes) {
      reportOnce(staged.kind + QStringLiteral(":download"), QStringLiteral("kyc handoff staged download failed: ") + staged.kind,
                 QStringLiteral("kyc_handoff.download"));
      // One kind's failure does not hold back the others; with nothing recorded in applied_, it
      // comes up again at the next poll.
      continue;
    }
    // Stays false when no callback was given, so such a capture counts as not taken.
    bool taken = false;
    // Made before the wait: g++ 12 mishandles a braced temporary inside a co_await.
    HandoffCapture capture{staged.kind, *bytes, staged.contentType, staged.durationMs};
    if (onCapture_) taken = co_await onCapture_(std::move(capture));
    if (!current()) co_return;
    if (!taken) {
      reportOnce(staged.kind + QStringLiteral(":apply"), QStringLiteral("kyc handoff capture could not be applied: ") + staged.kind,
                 QStringLiteral("kyc_handoff.apply"));
      continue;
    }
    // Recorded only after the form took the capture. The default makes a first capture at 120
    // store 120, and the maximum keeps the recorded time from going back.
    applied_[staged.kind] = std::max(applied_.value(staged.kind, staged.uploadedAt), staged.uploadedAt);
  }
}

}  // namespace tavro
