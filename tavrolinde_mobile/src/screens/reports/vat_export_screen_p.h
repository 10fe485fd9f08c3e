// The widget classes of vat_export_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/vat_export_screen.h"
#include "tavrolinde_mobile/src/state/exports.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

// The shared body of both export pages. The kind fixed by the subclass decides the period list,
// the texts, the object names, the controller and the file names.
class VatExportScreen : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { mushak, nbr };

  QString selectedPeriod() const { return selected_; }
  const QStringList &options() const { return options_; }
  // The picker's choice: set, and the controller's result cleared (also for the period already chosen).
  void choose(const QString &period);
  // Returns at once, and does nothing while a request is loading.
  void generate();

 protected:
  // Protected, so a page is made through a subclass that passes its kind.
  VatExportScreen(Kind kind, ProviderContainer &container, Router *router, QWidget *parent);

 private:
  ExportsController &controller() const;
  const AsyncValue<ExportState> &state() const;
  void render(const AsyncValue<ExportState> &state);
  QString prefix() const;
  QString baseName(const QString &period) const;

  Kind kind_;
  // Held by reference: the container has to outlive the page.
  ProviderContainer &container_;
  // The language last drawn, compared on a locale change to tell whether anything must be redrawn.
  bool bn_ = false;
  QString selected_;
  QStringList options_;
  QComboBox *picker_ = nullptr;
  QPushButton *generate_ = nullptr;
  QVBoxLayout *resultColumn_ = nullptr;
  // The card or error panel on show, null when there is none; render replaces it.
  QWidget *result_ = nullptr;
};

class MushakExportScreen final : public VatExportScreen {
  Q_OBJECT

 public:
  MushakExportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr)
      : VatExportScreen(Kind::mushak, container, router, parent) {}
};

class NbrExportScreen final : public VatExportScreen {
  Q_OBJECT

 public:
  NbrExportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr)
      : VatExportScreen(Kind::nbr, container, router, parent) {}
};

}  // namespace tavro
