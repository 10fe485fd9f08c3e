// The condition chips of a device stock-in: "Brand new", "Like new" and grades A to C. Tapping a chip
// selects its grade, tapping the selected one clears it (no grade). The chips only report; the form keeps
// the grade and shows it back with setGrade, which checks the chosen chip and paints it as the kit's chosen
// filter chip (accent outline and ink on the accent's tint), so the grade taken is plain at a glance.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>


namespace tavro {

class FilterChip;

class ConditionGradeChips final : public QWidget {
 public:
  // Each chip is keyed `keyPrefix` + its code ("brand_new", "like_new", "grade_a", "grade_b", "grade_c").
  ConditionGradeChips(const QString &keyPrefix, std::function<void(std::optional<QString>)> onChanged, QWidget *parent);

  void setGrade(const std::optional<QString> &grade);
  void setChipsEnabled(bool enabled);

 private:
  std::optional<QString> grade_;
  std::function<void(std::optional<QString>)> onChanged_;
  QList<std::pair<QString, FilterChip *>> chips_;
};

}  // namespace tavro
