// The buyback form's device photos ("tradein-photos-section"), in both modes: up to eight, chosen from a file
// or received from the phone, each a thumbnail that opens a preview and has a remove badge. The photos go
// out with the bought unit once the purchase is recorded.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"

#include <QByteArray>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace tavro {

class IntakeFormTexts;
class ProviderContainer;

class IntakeDevicePhotos final : public QWidget {
  Q_OBJECT

 public:
  // `onChanged` follows every photo added or removed.
  IntakeDevicePhotos(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onChanged, QWidget *parent);

  const QList<CapturedPhoto> &photos() const { return photos_; }
  // A photo the phone sent: added while fewer than eight are there, told either way.
  void takeFromPhone(CapturedPhoto photo);
  void refresh();
  // The thumbnails are made again at the next refresh (their remove texts follow a language switch).
  void forgetThumbnails();

 private:
  QCoro::Task<void> pick();
  void remove(int index);
  QCoro::Task<void> showPreview(QByteArray bytes);

  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  std::function<void()> onChanged_;
  QList<CapturedPhoto> photos_;
  QPushButton *gallery_ = nullptr;
  QLabel *counter_ = nullptr;
  QWidget *thumbs_ = nullptr;
};

}  // namespace tavro
