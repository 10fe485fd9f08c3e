// A phone as the camera of a desktop screen: "Use a phone as the camera" mints a capture session for the
// host's draft id and shows its link as a QR code with a countdown; every 4 seconds the panel reads the
// staging area back, downloads each new photo and hands it to the host, and clears it from staging once the
// host took it. A photo the host refuses is offered again at later polls and, after its third refusal, left
// in staging and counted as stalled. The host decides what a photo becomes; the panel knows nothing of it.
#pragma once

#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"
#include "tavrolinde_mobile/src/widgets/phone_handoff_frame.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace tavro {

class Clock;
class ProviderContainer;
class Timer;

// One photo from the phone, as staged.
struct ReceiptHandoffCapture {
  QByteArray bytes;
  QString fileName;
  QString contentType;
  bool operator==(const ReceiptHandoffCapture &) const = default;
};

// "rcpt_", the current time in microseconds in base 36, "_", and in base 36 the low 30 bits of a second
// reading m XOR (m >> 30).
QString newReceiptHandoffDraftId(const Clock &clock);
QString newReceiptHandoffDraftId();

// "mm:ss" of the seconds left, held between 0 and 7200 (minutes are not folded into hours).
QString receiptHandoffCountdown(qint64 expiresAt, qint64 now);

class ReceiptPhoneHandoffPanel final : public PhoneHandoffFrame {
  Q_OBJECT

 public:
  struct Config {
    QString draftId;
    // True when the host took the photo: it is then cleared from staging.
    std::function<QCoro::Task<bool>(ReceiptHandoffCapture)> onCapture;
    QString idleHint;
    std::function<void(bool active)> onActiveChanged;
    // The host shows the photo it took above the panel rather than in a list below it.
    bool photoShowsAbove = false;
  };

  ReceiptPhoneHandoffPanel(ProviderContainer &container, Config config, QWidget *parent = nullptr);
  ~ReceiptPhoneHandoffPanel() override;

  const QString &draftId() const { return config_.draftId; }
  bool isActive() const { return session_.has_value(); }
  bool isMinting() const;
  // Whether a poll is on its way (a poll the timer starts meanwhile is skipped).
  bool isPolling() const { return flags_->tickInFlight; }
  const std::optional<ReceiptHandoffSession> &session() const { return session_; }
  int received() const { return received_; }
  int stalledCount() const { return int(stalled_.size()); }

  QCoro::Task<void> start();
  QCoro::Task<void> stop();
  // One poll (skipped while another runs).
  QCoro::Task<void> tick();
  // The host's hint under the idle button, told again after a language switch.
  void setIdleHint(const QString &hint);

 protected:
  void languageChanged() override { refresh(); }

 private:
  struct Flags {
    bool minting = false;
    bool tickInFlight = false;
  };

  QCoro::Task<void> tickBody();
  void setSession(std::optional<ReceiptHandoffSession> session);
  void stopTimers();
  void refresh();

  ProviderContainer &container_;
  Config config_;
  const Clock *clock_;
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  std::optional<ReceiptHandoffSession> session_;
  std::shared_ptr<ReceiptHandoffClient> client_;
  std::unique_ptr<Timer> pollTimer_;
  std::unique_ptr<Timer> clockTimer_;
  bool mintFailed_ = false;
  int received_ = 0;
  qint64 now_ = 0;
  QSet<QString> applied_;
  QSet<QString> reported_;
  QHash<QString, int> refusals_;
  QSet<QString> stalled_;

  QLabel *receivedLabel_ = nullptr;
  QLabel *stalledLabel_ = nullptr;
};

}  // namespace tavro
