// A branch added ("/home/branches/new") or changed ("/home/branches/<id>/edit"): the branch form with its
// save button. Both writes are queued in the outbox and shown at once, so the pages confirm "(queued)"
// without waiting for the server.
#pragma once

#include "tavrolinde_mobile/src/state/branch_actions.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class BranchFormFields;
class BranchFormState;
class ProviderContainer;
class Router;

// The page both screens share; `branchId` none for a new branch.
class BranchFormPage : public QWidget {
  Q_OBJECT

 public:
  BranchFormPage(ProviderContainer &container, Router *router, std::optional<QString> branchId, QWidget *parent);

  // Valid name and address, the form filled (an edit), and no save running or done.
  bool canSubmit() const;
  // What Save sends: trimmed texts, blanks as none, expiries in whole seconds.
  BranchInput input() const;
  BranchFormFields *fields() const { return fields_; }
  BranchFormState *formState() const { return state_; }

 private:
  void showBranch(const AsyncValue<BranchDetailSnapshot> &value);
  void showContent(QWidget *content);
  QWidget *buildForm();
  void hydrate(const Branch &branch);
  void refreshButton();
  void submit();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> branchId_;
  std::optional<Branch> loaded_;
  bool hydrated_ = false;
  bool submitting_ = false;
  bool done_ = false;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  BranchFormState *state_ = nullptr;
  BranchFormFields *fields_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
};

class BranchNewScreen final : public BranchFormPage {
  Q_OBJECT

 public:
  BranchNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr)
      : BranchFormPage(container, router, std::nullopt, parent) {}
};

class BranchEditScreen final : public BranchFormPage {
  Q_OBJECT

 public:
  BranchEditScreen(ProviderContainer &container, Router *router, const QString &branchId, QWidget *parent = nullptr)
      : BranchFormPage(container, router, branchId, parent) {}
};

}  // namespace tavro
