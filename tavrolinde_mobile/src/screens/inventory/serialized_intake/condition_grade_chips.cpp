#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/condition_grade_chips_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"

namespace tavro {

namespace {

struct ConditionGradeChoice {
  const char *code;
  const char *en;
  const char *bn;
};
// The same words as the unit registers use for the grade.
constexpr ConditionGradeChoice kConditionGradeChoices[] = {{"brand_new", "Brand new", "একদম নতুন"},
                                                           {"like_new", "Like new", "নতুনের মতো"},
                                                           {"grade_a", "Grade A", "গ্রেড এ"},
                                                           {"grade_b", "Grade B", "গ্রেড বি"},
                                                           {"grade_c", "Grade C", "গ্রেড সি"}};

}  // namespace

ConditionGradeChips::ConditionGradeChips(const QString &keyPrefix, std::function<void(std::optional<QString>)> onChanged,
                                         QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  const bool bn = isBengaliContext(parent ? parent : this);
  // The five chips wrap onto a second row in a narrow window rather than widening the form past it.
  auto *row = new FlowLayout(6, 6, this);
  row->setContentsMargins(0, 0, 0, 0);
  for (const ConditionGradeChoice &choice : kConditionGradeChoices) {
    const QString code = QString::fromLatin1(choice.code);
    auto *chip = new FilterChip(trEnBn(bn, QString::fromUtf8(choice.en), QString::fromUtf8(choice.bn)), false,
                                [this, code] {
                                  setGrade(grade_ == code ? std::nullopt : std::optional<QString>(code));
                                  if (onChanged_) onChanged_(grade_);
                                },
                                this);
    chip->setObjectName(keyPrefix + code);
    chip->setCheckable(true);
    row->addWidget(chip);
    chips_.append({code, chip});
  }
}

void ConditionGradeChips::setGrade(const std::optional<QString> &grade) {
  grade_ = grade;
  for (const auto &[code, chip] : std::as_const(chips_)) {
    chip->setChecked(grade_ == code);
    chip->setSelectedChip(grade_ == code);
  }
}

void ConditionGradeChips::setChipsEnabled(bool enabled) {
  for (const auto &entry : std::as_const(chips_)) entry.second->setEnabled(enabled);
}

}  // namespace tavro
