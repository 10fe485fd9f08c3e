// The widgets behind link_account_row.h (LinkAccountRows), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/link_account_row.h"

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class LinkAccountRows final : public QWidget {
  Q_OBJECT

 public:
  LinkAccountRows(ProviderContainer &container, QWidget *parent = nullptr);

  QCoro::Task<void> loadLinked();
  QCoro::Task<void> link(OAuthProvider provider);

  bool isBusy() const { return busy_; }
  const QMap<OAuthProvider, std::optional<QString>> &linked() const { return linked_; }

 private:
  void rebuild();

  ProviderContainer &container_;
  bool busy_ = false;
  QMap<OAuthProvider, std::optional<QString>> linked_;
  QVBoxLayout *column_;
};

}  // namespace tavro
