// The widgets behind rx_screen.h (RxScreen), for this folder's files and the tests; other callers use the plain
// header.
#pragma once

#include "tavrolinde_mobile/src/db/rx_record.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavro {

class BusinessPageHeader;
class ProviderContainer;
class Router;

class RxScreen final : public QWidget {
  Q_OBJECT

 public:
  RxScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Builds the body again from the database's and the list's current states.
  void rebuild();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // The header's and the upload button's texts in the language in force.
  void retranslate();
  QWidget *listBody(const QList<RxRecord> &records, QWidget *parent);
  void openMenu(const RxRecord &record, QWidget *anchor);
  QCoro::Task<void> upload();
  QCoro::Task<void> edit(RxRecord record);
  void dispense(const QString &localId);
  QCoro::Task<void> remove(QString localId);
  void bumpList();
  void refreshOutboxCounter();

  ProviderContainer &container_;
  QPointer<Router> router_;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *queue_ = nullptr;
  QToolButton *camera_ = nullptr;
  QScrollArea *body_ = nullptr;
  QPushButton *fab_ = nullptr;
};

}  // namespace tavro
