// The widgets behind store_logo_preview.h (StoreLogoPreview), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/store_logo_preview.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedLayout;

namespace tavro {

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
