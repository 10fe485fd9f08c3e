#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel.h"

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace tavro {

namespace {

constexpr int kKycQrSide = 132;
const QString kIntakeRoute = QStringLiteral("/trade-in/intake");

// The capture link as a QR code, whole pixels per module so a phone's camera reads it.
class KycHandoffQrView final : public QWidget {
 public:
  explicit KycHandoffQrView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tradein-phone-handoff-qr"));
    setFixedSize(kKycQrSide, kKycQrSide);
  }
  void setText(const QString &text) {
    if (text == text_) return;
    text_ = text;
    modules_ = qrModules(text);
    update();
  }
  const QString &text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!modules_ || modules_->size == 0) return;
    const int quiet = 6;
    const int cell = qMax(1, (kKycQrSide - 2 * quiet) / modules_->size);
    const int drawn = cell * modules_->size;
    const int left = (width() - drawn) / 2;
    const int top = (height() - drawn) / 2;
    for (int y = 0; y < modules_->size; ++y) {
      for (int x = 0; x < modules_->size; ++x) {
        if (modules_->isDark(x, y)) painter.fillRect(left + x * cell, top + y * cell, cell, cell, Qt::black);
      }
    }
  }

 private:
  QString text_;
  std::optional<QrModules> modules_;
};

QLabel *handoffLine(const QString &text, ColorToken tone, int pixelSize, int weight, const QString &key, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().bodySmall, tone, key, parent);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

// Revokes the session of a panel that is going away; the call keeps the client alive.
QCoro::Task<void> revokeKycSession(std::shared_ptr<KycHandoffClient> client, QString draftId) { co_await client->revoke(draftId); }

}  // namespace

IntakePhoneHandoffPanel::IntakePhoneHandoffPanel(ProviderContainer &container, QString draftId, OnCapture onCapture, QWidget *parent)
    : QFrame(parent), container_(container), draftId_(std::move(draftId)), onCapture_(std::move(onCapture)) {
  setObjectName(QStringLiteral("tradein-phone-handoff-panel"));
  bengali_ = isBengaliContext(parent ? parent : this);
  clock_ = container_.read(clockProvider);
  now_ = clock_->nowMicros() / 1'000'000;
  const bool bn = bengali_;
  setFrameShape(QFrame::NoFrame);
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#tradein-phone-handoff-panel { border: 1px solid %1; border-radius: 12px; background: %2; }")
        .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  views_ = new QStackedWidget(this);
  outer->addWidget(views_);

  const QPointer<IntakePhoneHandoffPanel> self(this);
  auto *idle = new QWidget(views_);
  auto *idleColumn = new QVBoxLayout(idle);
  idleColumn->setContentsMargins(0, 0, 0, 0);
  idleColumn->setSpacing(6);
  mint_ = new QPushButton(themedIcon(QStringLiteral("qr-code"), ColorToken::accent, idle),
                          trEnBn(bn, QStringLiteral("Use a phone as the camera"), QStringLiteral("ফোনকে ক্যামেরা হিসেবে ব্যবহার করুন")), idle);
  mint_->setObjectName(QStringLiteral("tradein-phone-handoff-mint"));
  mint_->setProperty("variant", QStringLiteral("outlined"));
  mint_->setMinimumHeight(44);
  mintSpinner_ = new ButtonSpinner(16, ColorToken::accent, mint_);
  mintSpinner_->move(12, 14);
  mintSpinner_->hide();
  connect(mint_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->start(), QStringLiteral("kyc_handoff.mint"));
  });
  idleColumn->addWidget(mint_, 0, Qt::AlignLeft);
  idleCaption_ = handoffLine(QString(), ColorToken::fgMuted, 12, QFont::Normal, QStringLiteral("tradein-phone-handoff-hint"), idle);
  idleColumn->addWidget(idleCaption_);
  views_->addWidget(idle);

  auto *active = new QWidget(views_);
  auto *row = new QHBoxLayout(active);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  qr_ = new KycHandoffQrView(active);
  row->addWidget(qr_, 0, Qt::AlignTop);
  auto *right = new QVBoxLayout;
  right->setSpacing(6);
  right->addWidget(handoffLine(trEnBn(bn, QStringLiteral("Scan with the capture phone"), QStringLiteral("ক্যাপচার ফোন দিয়ে স্ক্যান করুন")),
                               ColorToken::fg, 14, QFont::DemiBold, QStringLiteral("tradein-phone-handoff-title"), active));
  countdown_ = handoffLine(QString(), ColorToken::fgMuted, 12, QFont::Normal, QStringLiteral("tradein-phone-handoff-countdown"), active);
  right->addWidget(countdown_);
  auto *stopButton = new QPushButton(themedIcon(QStringLiteral("x-circle"), ColorToken::accent, active),
                                     trEnBn(bn, QStringLiteral("Stop phone capture"), QStringLiteral("ফোন ক্যাপচার বন্ধ করুন")), active);
  stopButton->setObjectName(QStringLiteral("tradein-phone-handoff-stop"));
  stopButton->setProperty("variant", QStringLiteral("text"));
  stopButton->setMinimumHeight(40);
  connect(stopButton, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->stop(), QStringLiteral("kyc_handoff.stop"));
  });
  right->addWidget(stopButton, 0, Qt::AlignLeft);
  right->addStretch(1);
  row->addLayout(right, 1);
  views_->addWidget(active);
  refresh();
}

IntakePhoneHandoffPanel::~IntakePhoneHandoffPanel() {
  stopTimers();
  if (session_ && client_) fireAndForget(revokeKycSession(client_, draftId_), QStringLiteral("kyc_handoff.revoke"));
}

QString IntakePhoneHandoffPanel::countdownText() const {
  return session_ ? receiptHandoffCountdown(session_->expiresAt, now_) : QString();
}

void IntakePhoneHandoffPanel::stopTimers() {
  pollTimer_.reset();
  clockTimer_.reset();
}

void IntakePhoneHandoffPanel::endSession() {
  stopTimers();
  session_.reset();
  ++generation_;
  refresh();
}

void IntakePhoneHandoffPanel::refresh() {
  const bool bn = bengali_;
  mint_->setEnabled(!flags_->minting);
  mintSpinner_->setVisible(flags_->minting);
  mint_->setIcon(flags_->minting ? QIcon() : themedIcon(QStringLiteral("qr-code"), ColorToken::accent, mint_));
  idleCaption_->setText(mintFailed_ ? trEnBn(bn, QStringLiteral("Couldn't start phone capture — check the connection and retry."),
                                             QStringLiteral("এই মুহূর্তে ফোন-ক্যামেরা চালু করা যায়নি — সংযোগ দেখে আবার চেষ্টা করুন।"))
                                    : trEnBn(bn, QStringLiteral("Scan a QR with any phone — photos and the video land here live."),
                                             QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — ছবি ও ভিডিও সরাসরি এখানে আসবে।")));
  views_->setCurrentIndex(session_ ? 1 : 0);
  // The box takes the height of the view it shows, not of the taller one.
  for (int i = 0; i < views_->count(); ++i) {
    const QSizePolicy::Policy policy = i == views_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    views_->widget(i)->setSizePolicy(policy, policy);
  }
  views_->updateGeometry();
  if (!session_) return;
  static_cast<KycHandoffQrView *>(qr_)->setText(session_->qrPayload());
  const QString left = countdownText();
  countdown_->setText(bn ? QStringLiteral("সেশন শেষ হবে ") + left +
                               QStringLiteral("-এ — প্রতিটি আপলোডে সময় বাড়ে। ছবি আসা মাত্র নিচের ঘরে দেখা যাবে।")
                         : QStringLiteral("Session ends in ") + left +
                               QStringLiteral(" — each upload extends it. Captures fill the slots below as they land."));
}

void IntakePhoneHandoffPanel::reportOnce(const QString &key, const QString &text, const QString &context) {
  if (reported_.contains(key)) return;
  reported_.insert(key);
  reportError(QStringLiteral("StateError: ") + text, QString(), context, kIntakeRoute);
}

QCoro::Task<void> IntakePhoneHandoffPanel::start() {
  std::shared_ptr<KycHandoffClient> client = container_.read(kycHandoffClientProvider);
  if (!client) co_return;
  // The flags live on the heap: the guard may outlive a panel that goes away while the mint runs.
  const std::shared_ptr<Flags> flags = flags_;
  std::optional<InFlightGuard> minting = InFlightGuard::tryAcquire(flags->minting);
  if (!minting) co_return;
  client_ = client;
  mintFailed_ = false;
  refresh();
  const QPointer<IntakePhoneHandoffPanel> self(this);
  const std::optional<KycHandoffSession> session = co_await client->mint(draftId_);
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
  applied_.clear();
  now_ = clock_->nowMicros() / 1'000'000;
  refresh();
  TimerFactory *timers = container_.read(timerFactoryProvider);
  pollTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (self) fireAndForget(self->tick(), QStringLiteral("kyc_handoff.poll"));
  });
  pollTimer_->start(std::chrono::seconds(kPollSeconds));
  clockTimer_ = timers->createTimer(TimerKind::Repeating, [self] {
    if (!self) return;
    self->now_ = self->clock_->nowMicros() / 1'000'000;
    self->refresh();
  });
  clockTimer_->start(std::chrono::seconds(1));
}

QCoro::Task<void> IntakePhoneHandoffPanel::stop() {
  endSession();
  if (const std::shared_ptr<KycHandoffClient> client = client_) co_await client->revoke(draftId_);
}

QCoro::Task<void> IntakePhoneHandoffPanel::tick() {
  const std::shared_ptr<Flags> flags = flags_;
  auto guard = InFlightGuard::tryAcquire(flags->polling);
  if (!guard) co_return;
  co_await tickBody();
}

QCoro::Task<void> IntakePhoneHandoffPanel::tickBody() {
  const std::shared_ptr<KycHandoffClient> client = client_ ? client_ : container_.read(kycHandoffClientProvider);
  if (!client || !session_) co_return;
  const QPointer<IntakePhoneHandoffPanel> self(this);
  const quint64 generation = generation_;
  // After every wait: the panel is still here and still on the session this poll began under.
  const auto current = [&self, generation] { return self && self->generation_ == generation; };
  const QString draftId = draftId_;
  const std::optional<KycHandoffReadback> readback = co_await client->readback(draftId);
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
    if (applied != applied_.constEnd() && *applied >= staged.uploadedAt) continue;
    const std::optional<QByteArray> bytes = co_await client->downloadStagedObject(draftId, staged.kind);
    if (!current()) co_return;
    if (!bytes) {
      reportOnce(staged.kind + QStringLiteral(":download"), QStringLiteral("kyc handoff staged download failed: ") + staged.kind,
                 QStringLiteral("kyc_handoff.download"));
      continue;
    }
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
    applied_[staged.kind] = std::max(applied_.value(staged.kind, staged.uploadedAt), staged.uploadedAt);
  }
}

}  // namespace tavro
