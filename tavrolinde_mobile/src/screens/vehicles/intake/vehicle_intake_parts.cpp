/*
 * Builds the wizard's themed widgets and ties inputs to strings owned by the caller. An input is
 * filled from its target first and connected afterwards, so building a view reports no change.
 * Later edits are compared with the target, written to it and then reported, so a callback already
 * sees the new value. The handlers hold the target by reference, so that string must outlive the
 * widget.
 */
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_parts.h"

#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavro {

QLabel *intakeHeading(const QString &text, QWidget *parent) {
  return vehicleEntryText(text, kitTextTheme().titleMedium, ColorToken::fg, QString(), parent, QFont::DemiBold);
}

QLineEdit *intakeField(const QString &key, QString &target, const std::function<void()> &changed, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setMinimumHeight(40);
  field->setText(target);
  QObject::connect(field, &QLineEdit::textChanged, field, [&target, changed](const QString &text) {
    if (target == text) return;
    target = text;
    if (changed) changed();
  });
  return field;
}

QPlainTextEdit *intakeMultiLine(const QString &key, QString &target, const std::function<void()> &changed, QWidget *parent) {
  auto *field = new QPlainTextEdit(parent);
  field->setObjectName(key);
  field->setPlainText(target);
  field->setTabChangesFocus(true);
  // The height is fixed at two lines of the font in use now plus 20 pixels; with a line spacing of
  // 18 that is 56. Longer text scrolls.
  const int line = QFontMetrics(field->font()).lineSpacing();
  field->setFixedHeight(line * 2 + 20);
  QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, &target, changed] {
    const QString text = field->toPlainText();
    if (target == text) return;
    target = text;
    if (changed) changed();
  });
  return field;
}

QWidget *intakeCaptioned(const QString &caption, QWidget *field, QWidget *parent) { return entryCaptioned(caption, field, parent); }

QComboBox *intakeChoice(const QString &key, const IntakeOptions &options, QString &target, const std::function<void()> &changed, QWidget *parent) {
  auto *box = new QComboBox(parent);
  box->setObjectName(key);
  box->setMinimumHeight(40);
  for (const auto &[value, label] : options) box->addItem(label, value);
  // findData gives -1 for a value that is not among the options, and max turns that into 0. The
  // first label is then shown while the target keeps its old value until the user picks.
  box->setCurrentIndex(std::max(0, box->findData(target)));
  // activated fires on a user's pick, not on setCurrentIndex, so code may move the selection
  // without a report.
  QObject::connect(box, &QComboBox::activated, box, [box, &target, changed](int index) {
    const QString value = box->itemData(index).toString();
    if (value.isEmpty() || value == target) return;
    target = value;
    if (changed) changed();
  });
  return box;
}

QWidget *intakeRadioRow(const QString &key, const QString &title, const QString &subtitle, bool checked, const std::function<void()> &picked,
                        QWidget *parent) {
  // The colours are chosen from `checked` here and the click handler leaves them alone, so the
  // highlight moves when the rows are built again.
  auto *panel = new TonePanel(checked ? ColorToken::accentSubtle : ColorToken::surface, checked ? ColorToken::accent : ColorToken::border, 12, parent);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(2);
  auto *radio = new QRadioButton(title, panel);
  radio->setObjectName(key);
  // Without auto-exclusion, clicking a checked radio switches it off, which the clicked handler
  // reverses. setChecked does not emit clicked, so that cannot loop.
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  column->addWidget(radio);
  QLabel *sub = vehicleEntryText(subtitle, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), panel);
  sub->setContentsMargins(26, 0, 0, 0);
  column->addWidget(sub);
  QObject::connect(radio, &QRadioButton::clicked, radio, [radio, picked] {
    // A radio stays on once picked: only another choice changes it.
    radio->setChecked(true);
    if (picked) picked();
  });
  return panel;
}

void intakeNoSpaces(QLineEdit *field) {
  TextInputFilterRule rule;
  rule.keep = [](QChar c) { return !c.isSpace(); };
  installTextInputFilter(field, rule);
}

}  // namespace tavro
