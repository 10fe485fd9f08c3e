// The pieces every analytics dashboard (and the motor dealer's reports) is put together from: the content
// blocks (card, list row, summary tile), the day-count chips, the loading and error bodies, and the note on
// stock without a cost. Other features make them here; their widget classes, the page frame and the date
// presets with a custom range are in report_controls_p.h.
//
// All are stateless views built from their inputs: the dashboard that owns a period keeps it and builds
// the controls again when it changes. Each reads the page's language itself, except the caveat, which is
// told it.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace tavro {

// --- Texts and numbers shared by the dashboards ----------------------------------------------------------

// Taka with the symbol, "bn_BD" (৳, Bengali digits) or "en_BD" (Tk, ASCII), paisa only when there are some.
QString reportMoney(qint64 paisa, bool bn);
// A percentage with exactly one decimal, "." as the separator, ASCII digits, then "%": 12.345 → "12.3%".
QString reportPercent(double percent);
// A row's name when it has one that is not empty, else `fallback` (its id).
QString reportNameOr(const std::optional<QString> &name, const QString &fallback);

// --- Content blocks --------------------------------------------------------------------------------------

// A surface box with a border line and corners of 12 that stacks its children with nothing between them.
QWidget *makeReportCard(const QList<QWidget *> &children, QWidget *parent = nullptr);
// Adds `child` under the others of a card makeReportCard made.
void addToReportCard(QWidget *card, QWidget *child);

struct ReportListRowSetup {
  QString title;
  QString subtitle;      // not shown when empty
  QString value;
  QString valueCaption;  // not shown when empty
  bool divider = false;
  std::optional<ColorToken> tone;  // of the value; fg when none
  std::function<void()> open = {};  // what a tap or Enter on the row opens; none: the row only shows
};

// A row: the title (2 lines at most) with its subtitle on the left, the value (never cut) with its caption
// on the right, a rule under it when asked. A row that opens something does so on a click, Enter or Space.
QWidget *makeReportListRow(ReportListRowSetup setup, QWidget *parent = nullptr);

// One row of a card of rows: its key, which becomes the row's object name, and what it shows.
struct ReportCardRow {
  QString name;
  ReportListRowSetup setup;
};

// A card of list rows in the given order with a rule under each but the last (whatever their setups say),
// keyed `name` when one is given.
QWidget *reportRowsCard(const QString &name, const QList<ReportCardRow> &rows, QWidget *parent);

// A figure with its caption in a bordered surface box.
QWidget *makeReportSummaryTile(const QString &label, const QString &value, std::optional<ColorToken> tone = std::nullopt,
                               QWidget *parent = nullptr);

// Tiles `columns` to a row, 12 apart, each row as high as its tallest tile.
QWidget *reportTileGrid(const QList<QWidget *> &tiles, int columns, QWidget *parent);

// --- Period selectors ------------------------------------------------------------------------------------

// A heading and one chip per day count ("30 days" / "30 দিন", ASCII digits in both), keyed
// "report-window-<N>"; a tap on any chip, the selected one too, calls back with its count.
QWidget *makeReportWindowChips(const QList<int> &windows, int selected, std::function<void(int)> onChanged,
                               const QString &label, const QString &labelBn, QWidget *parent = nullptr);

// --- Body states -----------------------------------------------------------------------------------------

// Two blocks and a card of six lines, standing in for figures on their way.
QWidget *makeReportLoading(QWidget *parent = nullptr);
// "Could not load report" with Retry, in a list that can always be dragged.
QWidget *makeReportErrorView(std::function<void()> onRetry, QWidget *parent = nullptr);

struct ReportEmptySetup {
  QString icon;  // bundled icon name
  QString title;
  std::optional<QString> message = {};
  std::optional<QString> actionLabel = {};  // with `action`, a button under the texts
  std::function<void()> action = {};
};

// What a report with nothing to show shows: the neutral empty state keyed "report-empty", its button
// "report-empty-action".
QWidget *reportEmptyPanel(ReportEmptySetup setup, QWidget *parent);

// "At least — N unit(s) have no recorded purchase cost…", N without grouping (Bengali digits when bn).
QWidget *missingCostCaveat(qint64 count, bool bn, QWidget *parent);

// A small muted (or toned) text that wraps; shows the text as typed.
QLabel *reportNote(const QString &text, ColorToken tone, QWidget *parent);
// The same, keyed `name`.
QLabel *reportNote(const QString &text, ColorToken tone, const QString &name, QWidget *parent);
// A heading in the small title style at weight 600.
QLabel *reportHeading(const QString &text, QWidget *parent);

}  // namespace tavro
