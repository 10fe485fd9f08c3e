// The widgets behind batches_tab.h (BatchesTab), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// The Batches tab. Follows the batch list; Retry on its error reloads it.
class BatchesTab final : public QWidget {
 public:
  explicit BatchesTab(ProviderContainer &container, QWidget *parent = nullptr);

  // The home's search text; the list follows at once.
  void setQuery(const QString &query);
  const QString &query() const { return query_; }
  // The ids of the listed batches, in their order (empty in the loading and error states).
  const QStringList &shownIds() const { return shownIds_; }

 protected:
  void changeEvent(QEvent *event) override;

 private:
  void rebuild();

  ProviderContainer &container_;
  QString query_;
  QStringList shownIds_;
  QWidget *content_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
};

}  // namespace tavro
