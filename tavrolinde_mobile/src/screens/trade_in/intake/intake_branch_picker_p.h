// The branch the bought unit goes to: the signed-in branch unless another active branch is picked here. While
// the branches load it says so; without active branches (or when they could not be read) it is not shown.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace tavro {

class IntakeFormTexts;
class ProviderContainer;

class IntakeBranchPicker final : public QWidget {
  Q_OBJECT

 public:
  // `onPicked` follows a branch picked by hand.
  IntakeBranchPicker(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onPicked, QWidget *parent);

  // The branch picked by hand, which the draft keeps.
  const std::optional<QString> &overrideId() const { return overrideId_; }
  void setOverrideId(const std::optional<QString> &id) { overrideId_ = id; }
  // The branch picked, else the signed-in one when it is active.
  std::optional<QString> selection() const;
  // Made again from the branches and the language now.
  void rebuild();

 private:
  ProviderContainer &container_;
  IntakeFormTexts &texts_;
  std::function<void()> onPicked_;
  std::optional<QString> overrideId_;
  QWidget *view_ = nullptr;
  QComboBox *combo_ = nullptr;
};

}  // namespace tavro
