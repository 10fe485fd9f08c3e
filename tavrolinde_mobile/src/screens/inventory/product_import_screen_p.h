// "/home/inventory/import": staff pick a CSV or XLSX file (or save the template), see how its first rows
// read, which rows must be fixed and which names already exist, and send every row in one all-or-nothing
// request. Nothing is sent while any row has a problem, unless the user chooses to send the other rows
// without the refused ones; after a success Import stays off until the next
// pick, so the same rows are never sent twice by a second press. A language switched while the page is open
// tells the file's rows and errors again in it, where the page was scrolled, nothing read or sent again.
#pragma once

#include "tavrolinde_mobile/src/state/product_import_readers.h"
#include "tavrolinde_mobile/src/state/product_import_rows.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProductImportError;
class ProviderContainer;
class Router;

class ProductImportScreen final : public QWidget {
 public:
  ProductImportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  QCoro::Task<void> pickFile();
  QCoro::Task<void> downloadTemplate();
  QCoro::Task<void> submit();

  // The message of a failed import; a refusal naming existing products adds the first five and "…".
  static QString formatImportError(const ProductImportError &error);

 private:
  // Refused rows stop the import until the user chooses to go on without them.
  bool blocked() const { return !rowIssues_.isEmpty() && !leaveRefusedOut_; }
  QMap<int, QString> shownRowErrors() const;
  int step() const;
  void render();
  QWidget *buildStepHeader(QWidget *parent) const;
  QWidget *buildPreviewRow(int index, QWidget *parent) const;
  void close();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool nonPharmacy_ = false;
  bool bn_ = false;

  std::optional<QString> fileName_;
  QList<ImportRow> rows_;
  // Why the file gives no rows, and why the import failed, in either language.
  product_import::ImportWords parseError_;
  bool busy_ = false;
  product_import::ImportWords importError_;
  std::optional<qint64> importedCount_;
  QMap<int, QString> serverRowErrors_;
  QStringList duplicates_;
  QMap<int, ImportRowIssue> rowIssues_;
  // The user chose to import the rows without issues and leave the refused ones out.
  bool leaveRefusedOut_ = false;

  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *import_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
