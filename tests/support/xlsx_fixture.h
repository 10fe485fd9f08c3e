// Workbooks for the import tests: written by libxlsxwriter (what a spreadsheet program saves), or zipped by
// hand from XML strings where the exact stored text matters (a "120" against a "120.0" value, rich runs,
// sheet order unlike the file names, a missing sheet).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

struct lxw_workbook;

namespace tavro::test {

// Runs `fill` on a new workbook saved into `folder`, and returns the saved file's bytes.
QByteArray writeXlsx(const QString &folder, const std::function<void(lxw_workbook *)> &fill);

// A zip archive of the entries, deflated, in the given order.
QByteArray zipEntries(const QString &folder, const QList<std::pair<QString, QByteArray>> &entries);

// The sheet data XML wrapped in a worksheet part.
QByteArray worksheetXml(const QString &sheetData);

struct HandXlsx {
  // Sheet parts in workbook order: name shown, the part's file name under xl/worksheets/, its XML.
  struct Sheet {
    QString name;
    QString file;
    QByteArray xml;
  };
  QList<Sheet> sheets;
  QByteArray sharedStringsXml;  // empty: no shared strings part
  QByteArray stylesXml;         // empty: no styles part
  bool date1904 = false;
  // False leaves the sheet parts out, for a caller that appends them itself.
  bool withSheetParts = true;

  QByteArray zip(const QString &folder) const;
};

}  // namespace tavro::test

namespace tavro::test {

// A workbook whose only sheet inflates to `sheetBytes` bytes of XML padding.
QByteArray bombXlsx(const QString &folder, qint64 sheetBytes);

}  // namespace tavro::test
