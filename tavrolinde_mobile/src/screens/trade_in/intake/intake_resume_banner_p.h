// The offer to pick up a saved buyback draft ("tradein-resume-draft-banner"): how long ago it was saved, that
// the identity numbers and photos are not in it, and Discard or Resume. Also the question a discard asks first.
#pragma once

#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

class IntakeFormTexts;

class IntakeResumeBanner final : public TonePanel {
  Q_OBJECT

 public:
  IntakeResumeBanner(IntakeFormTexts &texts, std::function<void()> onDiscard, std::function<void()> onResume, QWidget *parent);

  // Shown while a draft waits; its age said from `savedAtMs` to `nowMs`.
  void refresh(bool shown, std::optional<qint64> savedAtMs, qint64 nowMs);

 private:
  IntakeFormTexts &texts_;
  QLabel *age_ = nullptr;
};

// "Discard draft?": true when confirmed. The question follows a language switched while it is open.
QCoro::Task<bool> confirmTradeInDraftDiscard(QWidget *context);

}  // namespace tavro
