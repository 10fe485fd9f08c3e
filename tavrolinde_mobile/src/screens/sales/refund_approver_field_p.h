// Who approves a refund the signed-in user may not give: a manager standing by is picked here and types their
// own PIN into the page's PIN field, and the server weighs that manager's rights, not the cashier's.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace tavro {

class ProviderContainer;
struct OverrideManager;

class RefundApproverField final : public QWidget {
  Q_OBJECT

 public:
  // Offers the shop's managers other than `selfId`, the last known list at once and the server's when it
  // comes; `onChange` runs whenever the list or the pick changes.
  RefundApproverField(ProviderContainer &container, QString selfId, std::function<void()> onChange,
                      QWidget *parent = nullptr);

  // The manager picked; none while the list is empty.
  std::optional<QString> approverId() const;
  bool hasApprovers() const;
  void retranslate();

 private:
  QCoro::Task<void> load();
  void fill();

  ProviderContainer &container_;
  QString selfId_;
  std::function<void()> onChange_;
  QList<OverrideManager> shown_;
  QLabel *caption_ = nullptr;
  QLabel *note_ = nullptr;
  QComboBox *picker_ = nullptr;
};

}  // namespace tavro
