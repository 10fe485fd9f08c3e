// The consent video of a full-KYC buyback ("tradein-kyc-consent-video"): a capture button until the video is
// there, then its length and a remove button. A file chosen here must prove a length of 15 to 60 seconds; one
// the phone sends is written to its durable file under the intake's id first.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/kyc_handoff_values.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

class IntakeFormTexts;
class ProviderContainer;

class IntakeConsentVideoSlot final : public QWidget {
  Q_OBJECT

 public:
  // `intakeId` gives the intake the video belongs to (made on first need); `onChanged` follows every video
  // taken or removed.
  IntakeConsentVideoSlot(ProviderContainer &container, IntakeFormTexts &texts, std::function<QString()> intakeId,
                         std::function<void()> onChanged, QWidget *parent);

  const std::optional<CapturedVideo> &video() const { return video_; }
  // The phone's video kept on the device; false when it could not be (no workspace, a failed write), which
  // asks the phone to offer it again.
  QCoro::Task<bool> takeFromPhone(HandoffCapture capture);
  void refresh();

 private:
  QCoro::Task<void> capture();
  void remove();
  QString workspaceSlug() const;

  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  std::function<QString()> intakeId_;
  std::function<void()> onChanged_;
  std::optional<CapturedVideo> video_;
  QWidget *capture_ = nullptr;
  QWidget *held_ = nullptr;
  QLabel *text_ = nullptr;
};

}  // namespace tavro
