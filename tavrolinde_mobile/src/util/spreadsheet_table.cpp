#include "tavrolinde_mobile/src/util/spreadsheet_table.h"

#include "tavrolinde_mobile/src/util/decimal_text.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

namespace tavro {

bool isBlankImportRow(const QStringList &cells) {
  for (const QString &cell : cells) {
    if (!trimText(cell).isEmpty()) return false;
  }
  return true;
}

void ImportTable::checkEveryRow(QStringList keyColumns, RowCheck check) {
  keyColumns_ = std::move(keyColumns);
  check_ = std::move(check);
}

void ImportTable::addRow(QStringList cells) {
  if (!header_) {
    keptCells_ = cells.size();
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (keyColumns_.contains(trimText(cells.at(i)))) countedWidth_ = i + 1;
    }
    header_ = std::move(cells);
    return;
  }
  if (isBlankImportRow(cells)) return;
  ++dataRowCount_;
  if (check_ && !firstRefusedRow_ && !check_(*header_, cells)) firstRefusedRow_ = dataRowCount_;
  if (dataRows_.size() > maxRows_) return;
  keptCells_ += cells.size();
  if (keptCells_ > kMaxImportKeptCells) throw ImportLimitError(ImportLimit::keptCells);
  dataRows_.append(std::move(cells));
}

QString importLimitText(ImportLimit limit, bool bn) {
  switch (limit) {
    case ImportLimit::columns:
      return (bn ? QStringLiteral("একটি সারিতে অনেক বেশি কলাম (সর্বোচ্চ %1)") : QStringLiteral("Too many columns in a row (max %1)"))
          .arg(kMaxImportColumns);
    case ImportLimit::cellLength:
      return (bn ? QStringLiteral("একটি ঘরের লেখা অনেক লম্বা (সর্বোচ্চ %1 অক্ষর)") : QStringLiteral("A cell is too long (max %1 characters)"))
          .arg(kMaxImportCellChars);
    case ImportLimit::keptCells:
      return (bn ? QStringLiteral("সারিগুলোতে অনেক বেশি ঘর (সর্বোচ্চ মোট %1টি)") : QStringLiteral("Too many cells in the rows (max %1 in all)"))
          .arg(kMaxImportKeptCells);
    case ImportLimit::sharedStrings:
      return (bn ? QStringLiteral("ওয়ার্কবুকে অনেক বেশি আলাদা লেখা (সর্বোচ্চ %1টি)") : QStringLiteral("Too many different texts in the workbook (max %1)"))
          .arg(kMaxImportSharedStrings);
    case ImportLimit::sharedStringChars:
      return (bn ? QStringLiteral("ওয়ার্কবুকের লেখাগুলো মোট অনেক লম্বা (সর্বোচ্চ %1 অক্ষর)")
                 : QStringLiteral("The workbook's texts are too long in all (max %1 characters)"))
          .arg(kMaxImportSharedStringChars);
  }
  return couldNotParseText(bn);
}

QString couldNotParseText(bool bn) {
  return bn ? QStringLiteral("ফাইল পার্স করা যায়নি") : QStringLiteral("Could not parse file");
}

QString decodeImportCsv(const QByteArray &bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

void readCsvTable(QStringView text, QStringView delimiter, ImportTable &table) {
  if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
  QStringList row;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  const auto appendCell = [&] {
    if (row.size() >= kMaxImportColumns) throw ImportLimitError(ImportLimit::columns);
    row.append(field);
  };
  const auto growField = [&](QChar c) {
    if (field.size() >= kMaxImportCellChars) throw ImportLimitError(ImportLimit::cellLength);
    field += c;
  };
  const auto endRow = [&] {
    appendCell();
    field.clear();
    QStringList finished;
    finished.swap(row);
    bool allEmpty = true;
    for (const QString &cell : finished) allEmpty = allEmpty && cell.isEmpty();
    if (!allEmpty) table.addRow(std::move(finished));
  };
  bool fieldStart = true;
  while (i < n) {
    const QChar c = text[i];
    if (fieldStart && c == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            growField(QLatin1Char('"'));
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        growField(text[i]);
        ++i;
      }
      fieldStart = false;
      continue;
    }
    if (text.mid(i).startsWith(delimiter)) {
      appendCell();
      field.clear();
      i += delimiter.size();
      fieldStart = true;
      continue;
    }
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      endRow();
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      ++i;
      fieldStart = true;
      continue;
    }
    growField(c);
    fieldStart = false;
    ++i;
  }
  if (!fieldStart || !field.isEmpty() || !row.isEmpty()) endRow();
}

QString cellString(const WorkbookCell &cell) {
  switch (cell.kind) {
    case WorkbookCell::Kind::none:
      return QString();
    case WorkbookCell::Kind::boolean:
      return cell.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case WorkbookCell::Kind::text:
      return cell.text;
    case WorkbookCell::Kind::wholeNumber:
      return QString::number(cell.whole);
    case WorkbookCell::Kind::floatingNumber:
      return shortestDoubleText(cell.floating);
    case WorkbookCell::Kind::date:
    case WorkbookCell::Kind::dateTime:
      return QDateTime::fromMSecsSinceEpoch(cell.millis, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    case WorkbookCell::Kind::timeOfDay:
      return QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell.millis)).toString(QStringLiteral("HH:mm:ss"));
  }
  return QString();
}

}  // namespace tavro
