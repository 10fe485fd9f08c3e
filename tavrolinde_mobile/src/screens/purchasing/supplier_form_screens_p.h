// The widget classes of supplier_form_screens.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class Router;
class SupplierFormFields;

// The container is held by reference and must outlive the screen, while the router is held by
// QPointer and may go first.
class SupplierNewScreen final : public QWidget {
  Q_OBJECT

 public:
  SupplierNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  SupplierFormFields *fields() const { return fields_; }
  bool canSave() const;
  // Does nothing unless canSave() holds, so it may be called at any time.
  void submit();

 private:
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  bool busy_ = false;
  SupplierFormFields *fields_ = nullptr;
  QLabel *banner_ = nullptr;
  QPushButton *save_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

// The form's widgets stay null until the supplier has loaded, so fields() can return null, which
// it does not on the new screen.
class SupplierEditScreen final : public QWidget {
  Q_OBJECT

 public:
  using ArchivePinAsker = std::function<QCoro::Task<std::optional<QString>>(QWidget *context, bool bengali)>;

  SupplierEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  // Replaces the PIN question of archive(). An empty function must not be set, since archive()
  // calls it without a check.
  void setArchivePinAsker(ArchivePinAsker asker) { archiveAsker_ = std::move(asker); }
  SupplierFormFields *fields() const { return fields_; }
  // Empty until the form is built, then fixed for the life of the screen.
  const std::optional<SupplierDto> &loaded() const { return loaded_; }
  QCoro::Task<void> submit();
  QCoro::Task<void> archive();

 private:
  void scheduleRebuild();
  void rebuild();
  void buildForm(const SupplierDto &supplier);
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_ = false;
  bool busy_ = false;
  // True while a rebuild waits in the event loop.
  bool rebuildPending_ = false;
  std::optional<SupplierDto> loaded_;
  ArchivePinAsker archiveAsker_;
  QStackedWidget *stack_ = nullptr;
  // At most one of state_ and form_ is set once buildForm() has run or a page is shown.
  QWidget *state_ = nullptr;
  QWidget *form_ = nullptr;
  QWidget *bar_ = nullptr;
  SupplierFormFields *fields_ = nullptr;
  QLabel *banner_ = nullptr;
  QPushButton *archive_ = nullptr;
  QPushButton *save_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

}  // namespace tavro
