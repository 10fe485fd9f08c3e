// The widgets behind update_row.h (UpdateRow), for this folder's files and the tests; other callers use the plain
// header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/update_row.h"

#include "tavrolinde_mobile/src/update/update_state.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class UpdateRow final : public QWidget {
  Q_OBJECT

 public:
  UpdateRow(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();
  // Grows or shrinks the section from its old height to its new one over 180 ms (at once when motion is
  // reduced).
  void animateSection(int fromHeight);

  ProviderContainer &container_;
  QVBoxLayout *column_;
  QWidget *section_ = nullptr;
  QVBoxLayout *sectionLayout_ = nullptr;
};

}  // namespace tavro
