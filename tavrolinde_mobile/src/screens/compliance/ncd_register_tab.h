// The NCD tab of the compliance home: the controlled drugs (classes A, B and C) dispensed in one quarter,
// under a filter bar of branch, quarter and class. The filter lives for the whole run; every change of it
// loads the register again.
#pragma once

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;

namespace tavro {

class ProviderContainer;

// "Q1" to "Q4".
QString ncdQuarterText(NcdQuarter quarter);
// Danger for A, warning for B, info for C.
ColorToken ncdClassTone(NcdClassValue value);

// The sheet's rows: the class when there is one, "Qty", "Date", then customer, prescriber, BMDC and
// pharmacist when not empty.
QList<DetailRow> ncdSheetRows(const NcdRegisterEntry &entry, const QWidget *context);
QCoro::Task<void> openNcdSheet(QWidget *context, NcdRegisterEntry entry);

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
