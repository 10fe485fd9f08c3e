// Chooses one stock lot of the workspace's batch list by part of its batch number, product name or generic
// name. It only chooses: the chosen batch goes to the owner's callback and nothing is closed or changed.
#pragma once

#include "tavrolinde_mobile/src/state/batches_list.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class BatchPicker final : public QWidget {
 public:
  static constexpr int kListHeight = 340;

  BatchPicker(ProviderContainer &container, std::function<void(const inventory::Batch &)> onPicked, QWidget *parent = nullptr);

  // The search text trimmed and lower-cased; it survives reloads of the list.
  const QString &query() const { return query_; }
  // The ids of the rows shown, in order (empty while loading, on an error and with no match).
  const QStringList &shownIds() const { return shownIds_; }

 protected:
  void changeEvent(QEvent *event) override;

 private:
  void present();

  ProviderContainer &container_;
  std::function<void(const inventory::Batch &)> onPicked_;
  QString query_;
  QStringList shownIds_;
  QLineEdit *search_;
  QWidget *region_;
  QVBoxLayout *regionLayout_;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
