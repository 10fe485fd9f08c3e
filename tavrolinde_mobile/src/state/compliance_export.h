// What the compliance screens hand out: the NCD register's quarter name, print texts and rows, the Dhaka time of the
// print, and the CSV files of the register and the audits.
//
// A CSV is saved where the person keeps files: "Tavrolinde" in their documents folder, under a name no
// earlier export holds (a name already there, a link among them, is never written through). The file's
// path goes to the clipboard and the notice; when it cannot be written the CSV text goes to the clipboard.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"
#include "tavrolinde_mobile/src/state/compliance.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tavro {

// "Q1" to "Q4".
QString ncdQuarterText(NcdQuarter quarter);

// "—" below 1; else the Dhaka wall clock (UTC+6 without zone data), "yMMMd" and the locale's "jm", in "bn"
// or "en".
QString dhakaDateTimeLabel(qint64 epochMs, bool bengali);

NcdRegisterPdfLabels ncdPdfLabels(bool bengali, const NcdRegisterFilter &filter, qint64 nowMs);
QList<NcdRegisterPdfRow> ncdPdfRows(const QList<NcdRegisterEntry> &entries, bool bengali);
// "ncd-register-<year>-Q<n>".
QString ncdPrintJobName(const NcdRegisterFilter &filter);

// The UTC instant in ISO-8601 with milliseconds (microseconds when they are not zero) and "Z", every ":"
// and "." made "-": "2024-05-06T10-20-30-123Z".
QString exportStamp(qint64 epochMicros);

struct CsvExportOutcome {
  bool saved = false;  // false: the CSV text went to the clipboard instead
  QString path;        // the file written, when saved
  QString fileName;    // its last component
};
// Writes `csv` as UTF-8 (a byte-order mark only when the text starts with one) as "<stem>-<stamp>.csv" and
// puts the path on the clipboard; on any failure the text goes to the clipboard instead.
CsvExportOutcome exportCsvFile(const QString &csv, const QString &stem, qint64 nowMicros);
// The notice of an export: "Saved to <path> — path copied", or that the text was copied instead.
QString csvExportSavedText(const CsvExportOutcome &outcome, bool bengali);

}  // namespace tavro
