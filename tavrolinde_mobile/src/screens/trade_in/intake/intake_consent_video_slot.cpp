/*
 * Keeps at most one consent video in video_ and shows either the capture button or a row with the
 * video's length. A video arrives through capture(), which waits for the device's video source, or
 * through takeFromPhone(), which first writes the received bytes to a file; both need a workspace
 * slug and the intake's id. These two and remove() change video_ and then call onChanged_, but
 * none of them redraws: the widgets follow once refresh() is called.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_consent_video_slot_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <variant>

namespace tavro {

// Builds the capture button and the held row together; which of them shows is left to refresh().
IntakeConsentVideoSlot::IntakeConsentVideoSlot(ProviderContainer &container, IntakeFormTexts &texts, std::function<QString()> intakeId,
                                               std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), intakeId_(std::move(intakeId)), onChanged_(std::move(onChanged)) {
  const QPointer<IntakeConsentVideoSlot> self(this);
  setObjectName(QStringLiteral("tradein-kyc-consent-video"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(texts_.text(IntakeFormTexts::words("Consent video (15–60s)", "সম্মতি ভিডিও (১৫–৬০ সেকেন্ড)"), kitTextTheme().bodySmall,
                                ColorToken::fgMuted, QString(), this));
  auto *capture = new QPushButton(themedIcon(QStringLiteral("upload"), ColorToken::accent, this), QString(), this);
  texts_.told([capture](bool bn) { capture->setText(trEnBn(bn, QStringLiteral("Choose video file"), QStringLiteral("ভিডিও ফাইল"))); });
  capture->setObjectName(QStringLiteral("tradein-kyc-consent-video-capture"));
  capture->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(capture, 44);
  connect(capture, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->capture(), QStringLiteral("trade-in.consent-video"));
  });
  column->addWidget(capture, 0, Qt::AlignLeft);
  capture_ = capture;
  held_ = new QWidget(this);
  auto *heldRow = new QHBoxLayout(held_);
  heldRow->setContentsMargins(0, 0, 0, 0);
  heldRow->setSpacing(8);
  auto *icon = new QLabel(held_);
  icon->setPixmap(themedIcon(QStringLiteral("camera"), ColorToken::accent, icon).pixmap(20, 20));
  heldRow->addWidget(icon);
  // Starts empty because its words depend on the video's length, which refresh() puts in.
  text_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-kyc-consent-video-text"), held_);
  heldRow->addWidget(text_, 1);
  auto *remove = new QPushButton(themedIcon(QStringLiteral("x-lg"), ColorToken::accent, held_), QString(), held_);
  texts_.told([remove](bool bn) { remove->setText(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান"))); });
  remove->setObjectName(QStringLiteral("tradein-kyc-consent-video-remove"));
  remove->setProperty("variant", QStringLiteral("text"));
  remove->setMinimumHeight(40);
  connect(remove, &QPushButton::clicked, this, [self] {
    if (self) self->remove();
  });
  heldRow->addWidget(remove);
  column->addWidget(held_);
}

// Empty stands for "no workspace". Callers test for emptiness, so a workspace with a blank slug is
// refused in the same way.
QString IntakeConsentVideoSlot::workspaceSlug() const {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

void IntakeConsentVideoSlot::refresh() {
  const bool bn = texts_.bengali();
  capture_->setVisible(!video_);
  held_->setVisible(video_.has_value());
  if (!video_) return;
  // A length of zero or less means it is not known, so no number is shown.
  if (video_->durationMs <= 0) {
    text_->setText(trEnBn(bn, QStringLiteral("Video captured"), QStringLiteral("ভিডিও ধারণ হয়েছে")));
    return;
  }
  // Rounds to the nearest second, halves up: 15499 ms gives 15 and 15500 ms gives 16. Plain
  // division would show 15 for 15999 ms.
  const qint64 seconds = (video_->durationMs + 500) / 1000;
  text_->setText(bn ? QStringLiteral("ভিডিও ধারণ হয়েছে · ") + localizedInt(seconds, true) + QStringLiteral(" সেকেন্ড")
                    : QStringLiteral("Video captured · ") + QString::number(seconds) + QStringLiteral("s"));
}

QCoro::Task<void> IntakeConsentVideoSlot::capture() {
  // The slot can be destroyed while the user is still choosing a video, so after the wait the
  // members are reached through this guarded pointer.
  const QPointer<IntakeConsentVideoSlot> self(this);
  const bool bn = texts_.bengali();
  const QString slug = workspaceSlug();
  if (slug.isEmpty()) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Workspace not ready — try again"), QStringLiteral("কর্মস্থল প্রস্তুত নয় — আবার চেষ্টা করুন")));
    co_return;
  }
  // Asked for only once the workspace is known, since the call may create the id; a refused
  // attempt creates none.
  const QString intake = intakeId_();
  // The failure is only noted in the handler and reported after the test that the slot still
  // exists. Exceptions not derived from std::exception are not caught here and leave through the
  // task.
  bool failed = false;
  std::optional<VideoCaptureResult> result;
  try {
    result = co_await container_.read(videoSourceProvider)->capture(intake, slug, QStringLiteral("/trade-in/intake"));
  } catch (const std::exception &) {
    failed = true;
  }
  if (!self) co_return;
  if (failed || !result) {
    showAppSnackBarOn(self, trEnBn(bn, QStringLiteral("Couldn't capture the video"), QStringLiteral("ভিডিও ধারণ করা যায়নি")));
    co_return;
  }
  // The result holds either a video or the reason it was refused. The video is copied into the
  // slot, replacing an earlier one, before onChanged_ runs, so the listener already sees it.
  if (const CapturedVideo *video = std::get_if<CapturedVideo>(&*result)) {
    self->video_ = *video;
    self->onChanged_();
    co_return;
  }
  // A refusal leaves video_ as it was and does not call onChanged_.
  switch (std::get<VideoCaptureRejection>(*result)) {
    case VideoCaptureRejection::durationUnknown:
      showAppSnackBarOn(self, trEnBn(bn, QStringLiteral("Couldn't verify the video length — record it live"),
                                     QStringLiteral("ভিডিওর দৈর্ঘ্য যাচাই করা যায়নি — সরাসরি ক্যামেরায় ধারণ করুন")));
      break;
    case VideoCaptureRejection::durationOutOfRange:
      showAppSnackBarOn(self, trEnBn(bn, QStringLiteral("Consent video must be 15–60 seconds"), QStringLiteral("সম্মতি ভিডিও ১৫–৬০ সেকেন্ড হতে হবে")));
      break;
    // Cancelling is the user's own choice, so it gets no message.
    case VideoCaptureRejection::cancelled: break;
  }
}

void IntakeConsentVideoSlot::remove() {
  video_.reset();
  onChanged_();
}

// There is no co_await in this body, so it runs to its end without a pause and can use `this`
// unguarded, unlike capture().
QCoro::Task<bool> IntakeConsentVideoSlot::takeFromPhone(HandoffCapture capture) {
  const bool bn = texts_.bengali();
  const QString slug = workspaceSlug();
  if (slug.isEmpty()) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Workspace not ready — the video was not saved"),
                                   QStringLiteral("কর্মস্থল প্রস্তুত নয় — ভিডিও সংরক্ষণ করা যায়নি")));
    co_return false;
  }
  const QString intake = intakeId_();
  // The file is written before video_ is touched, so a failed write keeps the earlier video and
  // returns false.
  const std::optional<QString> path =
      writeDurableConsentVideoBytes(container_.read(consentVideoDocumentsFolderProvider), capture.bytes, capture.contentType, intake, slug);
  if (!path) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Couldn't save the video — free up storage and it will retry"),
                                   QStringLiteral("ভিডিও সংরক্ষণ করা যায়নি (জায়গা খালি করে আবার চেষ্টা করুন)")));
    co_return false;
  }
  // A phone video may not say how long it is: 0 stands for not known.
  video_ = CapturedVideo{*path, capture.contentType, capture.durationMs.value_or(0)};
  // The listener is told before true is returned, so the new video is already in place when the
  // awaiting caller goes on.
  onChanged_();
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Consent video received from the phone"), QStringLiteral("ফোন থেকে সম্মতি ভিডিও এসেছে")));
  co_return true;
}

}  // namespace tavro
