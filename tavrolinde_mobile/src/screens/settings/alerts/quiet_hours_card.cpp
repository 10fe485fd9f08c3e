/*
 * Shows the nightly quiet window as a switch with two time rows and passes every press to the
 * page. The constructor builds all widgets once; setInputs later only changes their state and
 * texts. The switch never keeps a press by itself: it jumps back and waits for the page to send
 * the new window through setInputs. The rows are visible only while a complete window is set.
 */
#include "tavrolinde_mobile/src/screens/settings/alerts/quiet_hours_card_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavro {

// Takes minutes since midnight and pads both parts to two digits: 1320 gives "22:00" and 425 gives
// "07:05". The range is not checked here, so 1440 would read "24:00"; callers pass 0 to 1439 for a
// time of day.
QString QuietHoursCard::formatMinutes(int minutes) {
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QuietHoursCard::QuietHoursCard(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("alerts-quiet-card"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *head = new QWidget(card);
  auto *line = new QHBoxLayout(head);
  line->setContentsMargins(16, 12, 16, 12);
  line->setSpacing(12);
  auto *badge = new TonePanel(ColorToken::accentSubtle, std::nullopt, 17, head);
  badge->setFixedSize(34, 34);
  auto *badgeLine = new QHBoxLayout(badge);
  badgeLine->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(badge);
  glyph->setPixmap(themedPixmap(QStringLiteral("bell-slash"), ColorToken::accent, 18, parent));
  glyph->setAlignment(Qt::AlignCenter);
  badgeLine->addWidget(glyph);
  line->addWidget(badge, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  const QString title = trEnBn(bn_, QStringLiteral("Quiet hours"), QStringLiteral("নীরব সময়"));
  texts->addWidget(settingsLabel(title, kitTextTheme().bodyLarge, QFont::Medium, ColorToken::fg, head, true));
  texts->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Alerts during this window arrive after it ends — never lost."),
                                        QStringLiteral("এই সময়ের অ্যালার্ট শেষ হওয়ার পরে পৌঁছায় — কখনো হারায় না।")),
                                 kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, head, true));
  line->addLayout(texts, 1);
  switch_ = new QCheckBox(head);
  switch_->setObjectName(QStringLiteral("alerts-quiet-toggle"));
  switch_->setAccessibleName(title);
  switch_->setCursor(Qt::PointingHandCursor);
  // A press to turn it on arrives with on = true; the switch is put back to off, then the page is
  // told true and shows the result through setInputs.
  connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
    // The switch shows the window as the page holds it; the page answers with new inputs.
    {
      // Without the blocker setChecked would emit toggled again and run this handler for its own
      // correction. The inner braces end the blocking before the callback runs.
      const QSignalBlocker quiet(switch_);
      switch_->setChecked(!on);
    }
    if (onToggle_) onToggle_(on);
  });
  line->addWidget(switch_, 0, Qt::AlignVCenter);
  column->addWidget(head);
  // Holds the divider and both rows, so one setVisible hides or shows them together. It must exist
  // before timeTile is called, which uses it as the parent.
  times_ = new QWidget(card);
  auto *timesColumn = new QVBoxLayout(times_);
  timesColumn->setContentsMargins(0, 0, 0, 8);
  timesColumn->setSpacing(0);
  auto *divider = new QFrame(times_);
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::borderSubtle)); });
  timesColumn->addWidget(divider);
  // timeTile fills startTime_ and endTime_ through its last argument; setInputs writes the times
  // into them.
  start_ = timeTile(QStringLiteral("alerts-quiet-start"), QStringLiteral("moon"), trEnBn(bn_, QStringLiteral("Start"), QStringLiteral("শুরু")), startTime_);
  end_ = timeTile(QStringLiteral("alerts-quiet-end"), QStringLiteral("sun"), trEnBn(bn_, QStringLiteral("End"), QStringLiteral("শেষ")), endTime_);
  connect(start_, &QAbstractButton::clicked, this, [this] {
    if (onPickStart_) onPickStart_();
  });
  connect(end_, &QAbstractButton::clicked, this, [this] {
    if (onPickEnd_) onPickEnd_();
  });
  timesColumn->addWidget(start_);
  timesColumn->addWidget(end_);
  column->addWidget(times_);
  // Has to stay last, as it touches the switch, the rows and their container. It starts the card
  // as off with the rows hidden until the page sends its window.
  setInputs(std::nullopt, std::nullopt, false);
}

// Builds one row that can be pressed as a whole and hands its time label back through the
// reference. The label starts empty and is named after the row, for example
// "alerts-quiet-start-time".
TappableRow *QuietHoursCard::timeTile(const QString &key, const QString &icon, const QString &title, QLabel *&time) {
  auto *row = new TappableRow(times_);
  row->setObjectName(key);
  row->setMinimumHeight(48);
  row->setCursor(Qt::PointingHandCursor);
  row->setAccessibleName(title);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(16, 8, 16, 8);
  line->setSpacing(12);
  auto *glyph = new QLabel(row);
  glyph->setPixmap(themedPixmap(icon, ColorToken::fgMuted, 18, this));
  line->addWidget(glyph, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(settingsLabel(title, kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, row));
  texts->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Asia/Dhaka time"), QStringLiteral("ঢাকা সময়")), kitTextTheme().bodySmall, std::nullopt,
                                 ColorToken::fgMuted, row));
  line->addLayout(texts, 1);
  auto *pill = new TonePanel(ColorToken::accentSubtle, std::nullopt, 12, row);
  auto *pillLine = new QHBoxLayout(pill);
  pillLine->setContentsMargins(12, 4, 12, 4);
  time = settingsLabel(QString(), kitTextTheme().labelLarge, 600, ColorToken::accent, pill);
  time->setObjectName(key + QStringLiteral("-time"));
  pillLine->addWidget(time);
  line->addWidget(pill, 0, Qt::AlignVCenter);
  return row;
}

// A window counts only when both ends are present; a start of 1320 without an end shows the switch
// off and no rows. With 1320 and 420 the rows read "22:00" and "07:00": a window over midnight
// needs no special case, as the two values are not compared.
void QuietHoursCard::setInputs(std::optional<int> start, std::optional<int> end, bool saving) {
  const bool on = start.has_value() && end.has_value();
  {
    // Setting the switch from data must not look like a press, or each refresh would call the page
    // back with a toggle.
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(on);
  }
  // While a save runs the switch and both rows are locked together, so no second change starts
  // from this card.
  switch_->setEnabled(!saving);
  times_->setVisible(on);
  start_->setEnabled(!saving);
  end_->setEnabled(!saving);
  // The optionals may be read only here. When the window is off the labels keep their old text,
  // which is hidden with the rows.
  if (on) {
    startTime_->setText(formatMinutes(*start));
    endTime_->setText(formatMinutes(*end));
  }
}

}  // namespace tavro
