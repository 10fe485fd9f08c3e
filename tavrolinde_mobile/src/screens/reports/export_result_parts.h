// What the VAT export pages and the sales export page share below their Generate button: the error panel,
// the download and share buttons, the "Saved … to:" notice and the share of an exported file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QPushButton;

namespace tavro {

class ProviderContainer;

// The text of an export's failure, English as the server and the client word it: "No active workspace",
// an API error's own message, a file that could not be saved, else the error's text.
QString exportErrorText(const std::exception_ptr &error);
// A rounded panel in the danger colours with the error's text, named `name`.
QWidget *exportErrorPanel(const std::exception_ptr &error, const QString &name, QWidget *parent);

struct ExportActions {
  QString keyPrefix;  // "mushak", "nbr", "sales-export": keys "<prefix>-download-csv" and so on
  bool hasCsv = true;
  bool hasPdf = true;
  std::function<void(bool pdf)> download;
  std::function<void(bool pdf)> share;
};
// Two rows: the outlined download buttons, then the share buttons in the subtle accent; a button only
// for the bytes the bundle holds.
QWidget *exportActionButtons(const ExportActions &actions, bool bn, QWidget *parent);

// "Saved csv to: <path>" (English in both languages) for 6 seconds: where the export was saved; nothing for
// no path.
void showExportSavedPath(QWidget *page, const QString &path, bool pdf);

// Hands the bytes under `fileName` to the share bridge; a failure, while the page is shown, is the notice
// "Share failed: …" / "শেয়ার ব্যর্থ: …". A cancel says nothing.
QCoro::Task<void> shareExportFile(QWidget *page, ProviderContainer &container, QByteArray bytes, QString fileName, bool bn);

// An ISO 8601 time as Dhaka's wall clock, "Jan 5, 2026 3:04 PM" (Bengali month names and digits in
// Bengali); a text that is not ISO 8601 comes back unchanged.
QString exportGeneratedTime(const QString &isoText, bool bn);

// A rounded, bordered card's row: the label muted on the left, the value semi-bold on the right.
QWidget *exportMetricRow(const QString &label, const QString &value, const QString &name, QWidget *parent);

}  // namespace tavro
