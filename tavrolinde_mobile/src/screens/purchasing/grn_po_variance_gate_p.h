// The widget classes of grn_po_variance_gate.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate.h"

#include <QFrame>

#include <functional>

namespace tavro {

// The panel ("grn-po-variance-gate"); hidden unless a refusal is recorded.
class GrnPoVarianceGate final : public QFrame {
  Q_OBJECT

 public:
  GrnPoVarianceGate(std::function<void()> onAccept, std::function<void()> onFix, QWidget *parent = nullptr);
  void setInput(const GrnPoVarianceGateInput &input);

 private:
  std::function<void()> onAccept_;
  std::function<void()> onFix_;
  QWidget *content_ = nullptr;
};

// "grn-po-variance-accepted"; nothing when the list is empty.
class GrnAcceptedVariancePanel final : public QFrame {
  Q_OBJECT

 public:
  GrnAcceptedVariancePanel(const QList<GrnAcceptedVarianceLine> &accepted, const QHash<QString, QString> &names, bool bengali,
                           QWidget *parent = nullptr);
};

}  // namespace tavro
