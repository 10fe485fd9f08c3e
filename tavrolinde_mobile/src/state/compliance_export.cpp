/*
 * Prepares what leaves the compliance screens: the labels and rows of the printed NCD register,
 * and CSV files with the notice that follows an export. The print side only builds values from a
 * filter, entries and a time given by the caller. For a CSV, exportCsvFile stamps the name, tries
 * to write the file and puts either its path or the whole text on the clipboard; its outcome then
 * goes to csvExportSavedText, which words the notice by whether the file was saved.
 */
#include "tavrolinde_mobile/src/state/compliance_export.h"

#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_mobile/src/util/datetime.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTimeZone>

namespace tavro {

// Relies on the enumerators counting from 0 in calendar order: q3 is 2, which gives "Q3".
QString ncdQuarterText(NcdQuarter quarter) { return QStringLiteral("Q%1").arg(int(quarter) + 1); }

QString dhakaDateTimeLabel(qint64 epochMs, bool bengali) {
  if (epochMs < 1) return QStringLiteral("—");
  // The seconds are dropped before formatting, as the register shows minutes only.
  const qint64 minutes = epochMs / 60'000 * 60'000;
  // Despite its name, `minutes` is still in milliseconds, rounded down to a whole minute: 125,000
  // becomes 120,000.
  return formatDhakaDateTime(QDateTime::fromMSecsSinceEpoch(minutes, QTimeZone::utc()),
                             bengali ? QLocale(QLocale::Bengali) : QLocale(QLocale::English));
}

NcdRegisterPdfLabels ncdPdfLabels(bool bengali, const NcdRegisterFilter &filter, qint64 nowMs) {
  // Both texts are decoded as UTF-8, which the Bengali literals need; reading them as Latin-1
  // would garble them.
  const auto tr = [bengali](const char *en, const char *bn) {
    return bengali ? QString::fromUtf8(bn) : QString::fromUtf8(en);
  };
  NcdRegisterPdfLabels labels;
  labels.title = tr("NCD Controlled Register", "এনসিডি নিয়ন্ত্রিত নিবন্ধন");
  const QString classPart = filter.ncdClass ? tr("Class", "শ্রেণি") + QLatin1Char(' ') + ncdClassLetter(*filter.ncdClass)
                                            : tr("All classes", "সকল শ্রেণি");
  // Gives "2026 Q1 • Class A", for example. The digits, the "Q" and the class letter stay Latin in
  // Bengali too, since number() and arg() ignore the locale here.
  labels.subtitle = QString::number(filter.year) + QLatin1Char(' ') + ncdQuarterText(filter.quarter) + QStringLiteral(" • ") + classPart;
  labels.generatedLine = tr("Generated", "তৈরি") + QStringLiteral(": ") + dhakaDateTimeLabel(nowMs, bengali) +
                         QStringLiteral(" (Asia/Dhaka)");
  labels.dateHeading = tr("Date", "তারিখ");
  labels.drugHeading = tr("Drug", "ওষুধ");
  labels.classHeading = tr("Class", "শ্রেণি");
  labels.quantityHeading = tr("Qty", "পরিমাণ");
  labels.customerHeading = tr("Customer", "গ্রাহক");
  labels.prescriberHeading = tr("Prescriber", "প্রেসক্রাইবার");
  labels.pharmacistHeading = tr("Pharmacist", "ফার্মাসিস্ট");
  labels.emptyText = tr("No entries in this period.", "এই সময়কালে কোনো এন্ট্রি নেই।");
  labels.bengali = bengali;
  return labels;
}

QList<NcdRegisterPdfRow> ncdPdfRows(const QList<NcdRegisterEntry> &entries, bool bengali) {
  QList<NcdRegisterPdfRow> rows;
  rows.reserve(entries.size());
  for (const NcdRegisterEntry &entry : entries) {
    NcdRegisterPdfRow row;
    row.dateText = dhakaDateTimeLabel(entry.dispensedAt, bengali);
    row.drugText = entry.drug;
    // Only a missing class gets a dash here; missing names below become empty strings.
    row.classText = entry.ncdClass ? ncdClassLetter(*entry.ncdClass) : QStringLiteral("—");
    row.quantity = entry.qty;
    row.customer = entry.customerName.value_or(QString());
    row.prescriberName = entry.prescriberName.value_or(QString());
    row.prescriberRegNo = entry.prescriberRegNo.value_or(QString());
    row.pharmacist = entry.pharmacistOnDuty.value_or(QString());
    rows.append(row);
  }
  return rows;
}

QString ncdPrintJobName(const NcdRegisterFilter &filter) {
  return QStringLiteral("ncd-register-") + QString::number(filter.year) + QLatin1Char('-') + ncdQuarterText(filter.quarter);
}

QString exportStamp(qint64 epochMicros) {
  // Rounds down rather than towards zero, so that the remainder is 0 to 999 before 1970 too: -1 µs
  // gives -1 ms and 999 µs, where plain division would give 0 ms and -1 µs.
  const qint64 millis = epochMicros >= 0 ? epochMicros / 1000 : -((-epochMicros + 999) / 1000);
  const int micros = int(epochMicros - millis * 1000);
  QString text = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // The padding keeps the place value: 123 ms and 5 µs must read "123005", not "1235".
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  text += QLatin1Char('Z');
  // Windows does not allow a colon in a file name; with the dots replaced as well, the only dot
  // left is the one before "csv".
  text.replace(QLatin1Char(':'), QLatin1Char('-'));
  text.replace(QLatin1Char('.'), QLatin1Char('-'));
  return text;
}

CsvExportOutcome exportCsvFile(const QString &csv, const QString &stem, qint64 nowMicros) {
  CsvExportOutcome outcome;
  outcome.fileName = stem + QLatin1Char('-') + exportStamp(nowMicros) + QStringLiteral(".csv");
  // Needs a running QGuiApplication, and Qt's clipboard belongs to its main thread, so call this
  // function there.
  QClipboard *clipboard = QGuiApplication::clipboard();
  const Result<QString, ExportWriteFailed> saved = writeExportFile(personalExportFolder(), outcome.fileName, csv.toUtf8());
  if (saved.isOk()) {
    outcome.saved = true;
    outcome.path = saved.value();
    // Taken from the path the writer reports, so that it names the file really written even if
    // that differs from the name asked for.
    outcome.fileName = QFileInfo(outcome.path).fileName();
    clipboard->setText(outcome.path);
    return outcome;
  }
  // `path` stays empty here, but `fileName` still holds the name that was asked for, so check
  // `saved` before using either.
  clipboard->setText(csv);
  return outcome;
}

QString csvExportSavedText(const CsvExportOutcome &outcome, bool bengali) {
  if (!outcome.saved) {
    return bengali ? QStringLiteral("CSV ক্লিপবোর্ডে কপি হয়েছে") : QStringLiteral("Copied CSV to clipboard");
  }
  // Native separators are for the notice only; the clipboard keeps the path in the form the writer
  // returned.
  const QString path = QDir::toNativeSeparators(outcome.path);
  // The path is joined on, not put in with arg(), because it comes first in the Bengali sentence
  // and in the middle of the English one.
  return bengali ? path + QStringLiteral(" এ সংরক্ষিত — পাথ কপি হয়েছে") : QStringLiteral("Saved to ") + path + QStringLiteral(" — path copied");
}

}  // namespace tavro
