// The dealership's Zephorn verification ("/home/vehicles/verification"): the review status and, while
// nothing is submitted or the last submission was rejected, the form that uploads the trade licence, the
// owner's national ID and showroom photos (each file right after it is picked, 8 MB at most) and submits
// their keys for review.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QScrollArea;

namespace tavro {

class Router;

class VehicleVerificationScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxFileBytes = 8LL * 1024 * 1024;

  VehicleVerificationScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const QString &status() const { return status_; }
  int showroomPhotoCount() const { return int(photoKeys_.size()); }

 private:
  QCoro::Task<void> load();
  // Picks one file and uploads it as `kind`; `store` takes the key.
  QCoro::Task<void> pickAndUpload(QString kind, std::function<void(const QString &)> store);
  QCoro::Task<void> submit();
  void rebuild();
  void tellError(const QString &en, const QString &bn);
  QWidget *body();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  bool loading_ = true;
  QString status_ = QStringLiteral("none");
  std::optional<QString> reason_;
  std::optional<QString> tradeLicenseKey_;
  std::optional<QString> ownerNidKey_;
  QStringList photoKeys_;
  std::optional<QString> uploading_;
  bool submitting_ = false;
  std::optional<QString> error_;
  // The error in both languages, told again when the language is switched.
  std::optional<std::pair<QString, QString>> errorWords_;
  QWidget *content_ = nullptr;
  QScrollArea *scroll_ = nullptr;
};

}  // namespace tavro
