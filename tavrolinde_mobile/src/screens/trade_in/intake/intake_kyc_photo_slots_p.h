// The five identity photo slots of a full-KYC buyback (the seller's ID front and back, the nominee's, the
// selfie): each an add button until its photo is there, then the photo with a remove badge. A slot's photo
// comes from a file or from the phone, and a new one replaces the old.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

class IntakeFormTexts;
class ProviderContainer;

class IntakeKycPhotoSlots final : public QWidget {
  Q_OBJECT

 public:
  // `onChanged` follows every photo set or removed.
  IntakeKycPhotoSlots(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onChanged, QWidget *parent);

  const KycPhotos &photos() const { return photos_; }
  // A photo the phone sent for `kind` (one of the five kinds), told.
  void takeFromPhone(const QString &kind, CapturedPhoto photo);
  // Each tile made again when its photo or the language changed.
  void refresh();

 private:
  QCoro::Task<void> pick(QString kind);
  void remove(const QString &kind);

  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  std::function<void()> onChanged_;
  KycPhotos photos_;
  QList<std::function<void()>> refreshers_;
};

}  // namespace tavro
