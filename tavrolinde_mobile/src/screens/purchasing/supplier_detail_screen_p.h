// One supplier ("/home/purchasing/suppliers/:id"): who it is, what the shop owes it, its contact facts, its
// statement and its four lists of documents. It writes nothing; edits, receipts and returns start here.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace tavro {

class BusinessPageHeader;
class ProviderContainer;
class Router;
class SupplierLedgerSection;
class SupplierStatementSection;

class SupplierDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  SupplierDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

 private:
  void scheduleRebuild();
  void rebuild();
  void retranslate();
  QWidget *buildBody(const SupplierDto &supplier, QWidget *parent);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  bool rebuildPending_ = false;
  bool keepSections_ = false;
  std::optional<SupplierDto> shown_;
  BusinessPageHeader *header_ = nullptr;
  QStackedWidget *stack_ = nullptr;
  SupplierStatementSection *statement_ = nullptr;
  QList<QPointer<SupplierLedgerSection>> sections_;
  QWidget *content_ = nullptr;
  QWidget *bar_ = nullptr;
};

}  // namespace tavro
