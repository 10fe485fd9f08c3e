// The widgets behind ncd_register_tab.h (NcdFilterBar, NcdRegisterTab), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;

namespace tavro {

class ProviderContainer;

class NcdFilterBar final : public QWidget {
  Q_OBJECT

 public:
  NcdFilterBar(ProviderContainer &container, QWidget *parent = nullptr);
  // The branch's name in the branch list as far as it is loaded; the id itself otherwise.
  QString branchName(const QString &branchId) const;
  QCoro::Task<void> pickQuarter();
  QCoro::Task<void> pickBranch();

 private:
  void showFilter(const NcdRegisterFilter &filter);
  QPushButton *classChip(const QString &key, const QString &label, std::optional<NcdClassValue> value);

  ProviderContainer &container_;
  QList<Branch> branches_;
  QPushButton *branchChip_ = nullptr;
  QPushButton *quarterChip_ = nullptr;
  QList<std::pair<QPushButton *, std::optional<NcdClassValue>>> classChips_;
};

class NcdRegisterTab final : public QWidget {
  Q_OBJECT

 public:
  NcdRegisterTab(ProviderContainer &container, std::function<void()> refresh, QWidget *parent = nullptr);
  void showValue(const AsyncValue<NcdRegisterSnapshot> &value);
  RegisterBody *body() const { return body_; }
  NcdFilterBar *filterBar() const { return filterBar_; }

 private:
  QWidget *rowOf(const NcdRegisterEntry &entry);

  std::function<void()> refresh_;
  NcdFilterBar *filterBar_;
  RegisterBody *body_;
};

}  // namespace tavro
