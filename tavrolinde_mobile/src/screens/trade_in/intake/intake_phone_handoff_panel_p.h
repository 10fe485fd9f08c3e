// A phone as the camera of a full-KYC buyback: "Use a phone as the camera" opens a capture session for the
// form's hand-off draft id and shows its link as a QR code with a countdown. While the session lives the
// panel reads the staging area back every 4 seconds (never two polls at once), downloads each capture newer
// than the last one of its kind it handed over, and gives it to the form, which answers whether it took it;
// a capture it did not take is offered again at the next poll. Stop, a session the server no longer holds
// and the panel's end close it.
//
// A poll belongs to the session it started under: once Stop or a new start replaced that session, the poll
// ends after its wait without handing anything to the form or touching the panel.
#pragma once

#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"
#include "tavrolinde_mobile/src/state/kyc_handoff.h"
#include "tavrolinde_mobile/src/widgets/phone_handoff_frame.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class Clock;
class ProviderContainer;
class Timer;

class IntakePhoneHandoffPanel final : public PhoneHandoffFrame {
  Q_OBJECT

 public:
  static constexpr int kPollSeconds = 4;

  // True when the form took the capture in.
  using OnCapture = std::function<QCoro::Task<bool>(HandoffCapture)>;

  IntakePhoneHandoffPanel(ProviderContainer &container, QString draftId, OnCapture onCapture, QWidget *parent = nullptr);
  ~IntakePhoneHandoffPanel() override;

  const std::optional<KycHandoffSession> &session() const { return session_; }
  bool isMinting() const { return flags_->minting; }
  bool mintFailed() const { return mintFailed_; }
  // The countdown shown now ("04:07").
  QString countdownText() const;

  QCoro::Task<void> start();
  QCoro::Task<void> stop();
  // One poll; skipped while another runs.
  QCoro::Task<void> tick();

 private:
  struct Flags {
    bool minting = false;
    bool polling = false;
  };

  // The hint and the countdown line, told again in a language switched while the panel shows.
  void languageChanged() override { refresh(); }
  QCoro::Task<void> tickBody();
  void endSession();
  void stopTimers();
  void refresh();
  void reportOnce(const QString &key, const QString &text, const QString &context);

  ProviderContainer &container_;
  QString draftId_;
  OnCapture onCapture_;
  const Clock *clock_;
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  std::optional<KycHandoffSession> session_;
  // Bumped whenever a session begins or ends: a poll of an older generation stops.
  quint64 generation_ = 0;
  // The session's link, from its mint on.
  std::optional<KycHandoffLink> link_;
  std::unique_ptr<Timer> pollTimer_;
  std::unique_ptr<Timer> clockTimer_;
  bool mintFailed_ = false;
  qint64 now_ = 0;
  QHash<QString, qint64> applied_;
  QSet<QString> reported_;
};

}  // namespace tavro
