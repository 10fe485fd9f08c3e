// The store's logo as the server holds it, beside the hint that it is changed from the web admin. The
// cached copy is dropped each time a preview is made, so a logo changed elsewhere shows afresh.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedLayout;

namespace tavro {

// The logo's address under the API origin: one "/" between them, the slug percent-encoded; the bare path
// without an origin.
QString storeLogoUrl(const QString &origin, const QString &slug);

class StoreLogoPreview final : public QWidget {
  Q_OBJECT
 public:
  StoreLogoPreview(ProviderContainer &container, int side, QWidget *parent = nullptr);

  // Until the token has been read and the picture has come or failed.
  bool waiting() const { return waiting_; }

 private:
  QCoro::Task<void> start();

  ProviderContainer &container_;
  int side_;
  bool waiting_ = true;
  QStackedLayout *box_ = nullptr;
  QLabel *image_ = nullptr;
  QWidget *empty_ = nullptr;
};

}  // namespace tavro
