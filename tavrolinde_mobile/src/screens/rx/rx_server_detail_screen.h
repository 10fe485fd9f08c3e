// The review page of one prescription held on the server ("/home/rx/server/:id"): its scans, the items the
// server read with their drug-class warnings, and the prescriber. A pending prescription is validated or
// rejected here; a validated or dispensed one becomes an online order through the order sheet.
#pragma once

#include "tavrolinde_mobile/src/state/prescription_review.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;

namespace tavro {

class ImageLoader;
class Router;

// The address of one scan: the API origin without one trailing "/", "/api/public/prescriptions/image?token="
// and the token as an encoded URI component.
QString rxScanImageUrl(const QString &origin, const QString &token);

// Loads scans with no session header: their addresses carry their own token.
extern const Provider<std::shared_ptr<ImageLoader>> rxScanImageLoaderProvider;

class RxServerDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  RxServerDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void rebuild();
  QWidget *content(const RxDetail &detail, QWidget *parent);
  QWidget *scanView(const RxDetail &detail, QWidget *parent);
  QWidget *actionBar(const RxDetail &detail);
  void setBusy(bool busy);
  void reload();
  QCoro::Task<void> validate(RxDetail detail);
  QCoro::Task<void> reject(RxDetail detail);
  QCoro::Task<void> createOrder(RxDetail detail);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool busy_ = false;
  QScrollArea *body_ = nullptr;
  QWidget *bar_ = nullptr;
  QList<QPushButton *> actions_;
};

}  // namespace tavro
