// The print station switch: this device prints the receipts the branch's other counters queue. The
// station itself follows the switch; this section only shows it and what the station last did.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace station_section_detail {

// Turns the station's English result word into Bengali for the status line. The match is on the
// exact text, so a result that is not in the table comes back unchanged, in English, rather than
// blank. A new result word needs a row here to be translated.
QString resultInBengali(const QString &result) {
  static const QLatin1String printed("printed ");
  // The only result with a variable part: what follows "printed " is kept as it is, so "printed 3"
  // becomes the Bengali phrase followed by 3. It has to be tested before the table, which compares
  // whole strings.
  if (result.startsWith(printed)) return QStringLiteral("প্রিন্ট হয়েছে ") + result.mid(printed.size());
  static const std::pair<const char *, const char *> table[] = {
      {"no jobs", "কোনো কাজ নেই"},
      {"print failed", "প্রিন্ট ব্যর্থ"},
      {"poll error", "পোল ত্রুটি"},
      {"no printer", "প্রিন্টার নেই"},
      {"waiting for branch", "শাখার অপেক্ষায়"},
      {"no printer configured", "কোনো প্রিন্টার সেট করা নেই"},
      {"device revoked", "ডিভাইস বাতিল"},
  };
  for (const auto &[en, bn] : table) {
    if (result == QLatin1String(en)) return QString::fromUtf8(bn);
  }
  return result;
}

}  // namespace station_section_detail

// Joins up to three parts with a middle dot, for example "Last poll 14:05:09 · Result: no jobs ·
// Printed this session: 7". Before the first poll there is neither time nor result, and the line
// is just the session count, which is shown even at 0.
QString printStationStatusText(const PrintStationStatus &status, bool bn) {
  QStringList parts;
  if (status.lastPollAtMs) {
    // The stored time is milliseconds since the epoch, so it is wrapped as a UTC date-time before
    // formatDhakaDate turns it into clock text.
    const QString time = formatDhakaDate(QDateTime::fromMSecsSinceEpoch(*status.lastPollAtMs, Qt::UTC), {.locale = std::nullopt, .pattern = QStringLiteral("HH:mm:ss")});
    parts << trEnBn(bn, QStringLiteral("Last poll"), QStringLiteral("শেষ পোল")) + QLatin1Char(' ') + time;
  }
  if (status.lastResult) {
    parts << trEnBn(bn, QStringLiteral("Result"), QStringLiteral("ফলাফল")) + QStringLiteral(": ") +
                 (bn ? station_section_detail::resultInBengali(*status.lastResult) : *status.lastResult);
  }
  parts << trEnBn(bn, QStringLiteral("Printed this session"), QStringLiteral("এই সেশনে প্রিন্ট")) + QStringLiteral(": ") +
               QString::number(status.jobsPrintedThisSession);
  return parts.join(QStringLiteral(" · "));
}

// Builds the widgets once and leaves everything that varies to refresh(). The title, switch label
// and revoked notice take their language here; refresh() reads the language again for the subtitle
// and status line.
PrintStationSection::PrintStationSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("print-station-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(
      trEnBn(bn, QStringLiteral("Print Station"), QStringLiteral("প্রিন্ট স্টেশন")),
      trEnBn(bn, QStringLiteral("Act as this branch's shared printer — receipts sent from other counters print here."),
             QStringLiteral("এই ডিভাইসকে এই শাখার শেয়ারড প্রিন্টার হিসেবে চালান — অন্য কাউন্টার থেকে পাঠানো রসিদ এখানে প্রিন্ট হবে।")),
      this);
  column->addWidget(frame);
  auto *row = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  const QString label = trEnBn(bn, QStringLiteral("Act as Print Station for this branch"), QStringLiteral("এই শাখার প্রিন্ট স্টেশন হিসেবে চালান"));
  texts->addWidget(settingsLabel(label, kitTextTheme().bodyMedium, 600, ColorToken::fg, this, true));
  subtitle_ = printerMutedLine(QString(), this);
  subtitle_->setObjectName(QStringLiteral("print-station-subtitle"));
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  toggle_ = new QCheckBox(this);
  toggle_->setObjectName(QStringLiteral("print-station-toggle"));
  toggle_->setAccessibleName(label);
  row->addWidget(toggle_, 0, Qt::AlignVCenter);
  frame->body()->addLayout(row);
  status_ = printerMutedLine(QString(), this);
  status_->setObjectName(QStringLiteral("print-station-status"));
  frame->body()->addWidget(status_);
  revoked_ = settingsLabel(
      trEnBn(bn, QStringLiteral("This device was revoked from admin, so it no longer prints the branch's receipts. Pair it "
                                "again to make it the print station."),
             QStringLiteral("অ্যাডমিন থেকে এই ডিভাইসটি বাতিল করা হয়েছে, তাই এটি আর শাখার রসিদ প্রিন্ট করে না। প্রিন্ট "
                            "স্টেশন করতে আবার জোড়া দিন।")),
      kitTextTheme().bodySmall, 600, ColorToken::danger, this, true);
  revoked_->setObjectName(QStringLiteral("print-station-revoked"));
  frame->body()->addWidget(revoked_);
  // Uses clicked, not toggled: clicked comes from the user, while setChecked() in refresh() does
  // not emit it. With toggled, showing a stored value would write it straight back to the
  // provider.
  connect(toggle_, &QCheckBox::clicked, this, [this](bool on) {
    fireAndForget(container_.notifier(printStationEnabledProvider).setEnabled(on), QStringLiteral("settings.print_station"));
  });
  const auto again = [this] { refresh(); };
  // The switch, the station's status and the presence of a printer each affect what is visible, so
  // a change in one of them runs the whole refresh().
  onSettingsChange(this, container_, printStationEnabledProvider, again);
  onSettingsChange(this, container_, printStationStatusProvider, again);
  onSettingsChange(this, container_, printerConfiguredProvider, again);
  // The subtitle and status labels were created empty; this first call fills them and sets their
  // visibility.
  refresh();
}

// Recomputes the section from the three providers and keeps no state of its own, so it can be
// called at any time and any number of times.
void PrintStationSection::refresh() {
  const bool bn = isBengaliContext(this);
  const bool on = container_.read(printStationEnabledProvider);
  const bool configured = container_.read(printerConfiguredProvider);
  toggle_->setChecked(on);
  // Without a configured printer the switch cannot be used, but its check mark still shows the
  // stored value.
  toggle_->setEnabled(configured);
  // The 4 seconds are plain text in both languages, not a value read from the station.
  subtitle_->setText(configured ? trEnBn(bn, QStringLiteral("Polls the print queue every 4s (while the app is open)."),
                                         QStringLiteral("প্রতি ৪ সেকেন্ডে প্রিন্ট কিউ চেক করবে (অ্যাপ খোলা থাকলে)।"))
                                : trEnBn(bn, QStringLiteral("Configure a printer first."), QStringLiteral("প্রথমে একটি প্রিন্টার সেট করুন।")));
  status_->setVisible(on);
  const PrintStationStatus status = container_.read(printStationStatusProvider);
  // The text is written only while the switch is on; when it is off the label is hidden and may
  // keep an old line.
  if (on) status_->setText(printStationStatusText(status, bn));
  // The revoked notice needs both conditions: with the switch off, a leftover device_revoked error
  // shows nothing.
  revoked_->setVisible(on && status.lastError == QLatin1String("device_revoked"));
}

}  // namespace tavro
