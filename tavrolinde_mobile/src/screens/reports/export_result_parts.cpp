/*
 * Builds the widgets and notices that go with a finished export and turns its errors and times
 * into text. exportErrorPanel takes its wording from exportErrorText, while exportActionButtons
 * knows nothing of files and only calls back with true for PDF and false for CSV. shareExportFile
 * is the one coroutine: it waits for the share dialog and reports a failure itself. Object names
 * are derived from the name or prefix the caller passes, so two panels on one page need different
 * ones. Nothing here keeps state between calls.
 */
#include "tavrolinde_mobile/src/screens/reports/export_result_parts.h"

#include <QDir>

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_timed.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace export_result_parts_detail {

// The literals go through fromUtf8 because Bengali letters take several bytes each; fromLatin1
// would turn every byte into a character of its own.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

}  // namespace export_result_parts_detail

namespace erpd = export_result_parts_detail;

// Rethrows the stored error so that the catch clauses can sort it by type. The first matching
// clause wins, so the specific types must stay above std::exception; a type derived from it and
// placed below would lose its own wording.
QString exportErrorText(const std::exception_ptr &error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so no error gives an empty text here.
  if (!error) return QString();
  try {
    std::rethrow_exception(error);
  } catch (const ExportNoWorkspace &e) {
    return e.message();
  } catch (const SalesReportExportNoWorkspace &e) {
    return e.message();
  } catch (const ApiErrorException &e) {
    return e.error().message();
  } catch (const ExportWriteFailed &e) {
    return QStringLiteral("Could not save ") + e.path() + QStringLiteral(": ") + e.message();
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  // Reached only through the catch-all, for a thrown value that is not a std::exception.
  return QStringLiteral("Unknown error");
}

QWidget *exportErrorPanel(const std::exception_ptr &error, const QString &name, QWidget *parent) {
  auto *panel = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 12, parent);
  panel->setObjectName(name);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(10);
  auto *icon = new QLabel(panel);
  icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::danger, icon).pixmap(20, 20));
  row->addWidget(icon, 0, Qt::AlignTop);
  QLabel *text = reportsLabel(exportErrorText(error), kitTextTheme().bodyMedium, ColorToken::danger, panel);
  text->setObjectName(name + QStringLiteral("-text"));
  text->setWordWrap(true);
  row->addWidget(text, 1);
  return panel;
}

QWidget *exportActionButtons(const ExportActions &actions, bool bn, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(actions.keyPrefix + QStringLiteral("-actions"));
  auto *rows = new QVBoxLayout(box);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(12);
  // Makes one button and adds it to `row`. `share` picks both the look and the callback, `pdf` is
  // the value the callback gets, and `suffix` completes the object name, as in "nbr" +
  // "-share-pdf".
  const auto button = [&](QHBoxLayout *row, const char *suffix, const QString &label, const char *icon, bool share, bool pdf) {
    QPushButton *made = reportsButton(actions.keyPrefix + QString::fromLatin1(suffix), label, QStringLiteral("outlined"), box,
                                      QString::fromLatin1(icon));
    made->setFixedHeight(48);
    if (share) {
      made->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::accentStrong, made));
      bindStyleSheet(made, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
            .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
      });
    }
    // Copied out of `actions`, which is only a reference: a click comes long after this call has
    // returned, when the caller's struct may be gone.
    const std::function<void(bool)> action = share ? actions.share : actions.download;
    QObject::connect(made, &QPushButton::clicked, made, [action, pdf] {
      if (action) action(pdf);
    });
    // Equal stretch splits the row in halves when both formats exist and lets a single button fill
    // the whole width.
    row->addWidget(made, 1);
  };
  auto *downloads = new QHBoxLayout;
  downloads->setSpacing(12);
  if (actions.hasCsv) button(downloads, "-download-csv", erpd::tr(bn, "Download CSV", "CSV ডাউনলোড"), "download", false, false);
  if (actions.hasPdf) button(downloads, "-download-pdf", erpd::tr(bn, "Download PDF", "PDF ডাউনলোড"), "file-earmark-pdf", false, true);
  auto *shares = new QHBoxLayout;
  shares->setSpacing(12);
  if (actions.hasCsv) button(shares, "-share-csv", erpd::tr(bn, "Share CSV", "CSV শেয়ার"), "upload", true, false);
  if (actions.hasPdf) button(shares, "-share-pdf", erpd::tr(bn, "Share PDF", "PDF শেয়ার"), "upload", true, true);
  rows->addLayout(downloads);
  rows->addLayout(shares);
  return box;
}

void showExportSavedPath(QWidget *page, const QString &path, bool pdf) {
  if (!page || path.isEmpty()) return;
  // The message stays English on a Bengali page too, as the file names and paths it points at are.
  const QString extension = pdf ? QStringLiteral("pdf") : QStringLiteral("csv");
  // Only the shown text changes: on Windows the slashes become backslashes, elsewhere the path
  // stays as it is.
  const QString shown = QDir::toNativeSeparators(path);
  showAppSnackBarForVia(AppSnackBarMessenger::of(page), ViraroziColors::of(page),
                        QStringLiteral("Saved ") + extension + QStringLiteral(" to: ") + shown, 6000);
}

// The bytes, the name and `bn` are held by value in the coroutine frame. `container` is a
// reference, and it is read only before the first suspension.
QCoro::Task<void> shareExportFile(QWidget *page, ProviderContainer &container, QByteArray bytes, QString fileName, bool bn) {
  // The page may be closed while the dialog is open; the QPointer then turns null, where the raw
  // pointer would dangle.
  const QPointer<QWidget> shown(page);
  QString failure;
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container.read(mediaDialogsProvider);
    // Thrown inside the try, so a missing bridge takes the same path to the notice as a failed
    // share.
    if (!dialogs) throw std::runtime_error("No share bridge");
    co_await shareDataFileChecked(*dialogs, std::move(bytes), std::move(fileName));
  } catch (const std::exception &e) {
    failure = QString::fromUtf8(e.what());
  }
  // A null string means that nothing was thrown. isNull rather than isEmpty keeps an error with an
  // empty text counted as a failure.
  if (failure.isNull() || !shown) co_return;
  reportsSnack(shown, erpd::tr(bn, "Share failed", "শেয়ার ব্যর্থ") + QStringLiteral(": ") + humanErrorText(ErrorValue(failure), bn));
}

// Example: "2026-01-05T09:04:00Z" is 09:04 UTC, six hours behind Dhaka, so it shows as 3:04 PM on
// Jan 5. A text without an offset is read as the device's local time before toUTC converts it.
QString exportGeneratedTime(const QString &isoText, bool bn) {
  QDateTime instant = QDateTime::fromString(isoText.trimmed(), Qt::ISODateWithMs);
  if (!instant.isValid()) instant = QDateTime::fromString(isoText.trimmed(), Qt::ISODate);
  // Trimming serves the parsing only; the fallback returns the text with its outer spaces kept.
  if (!instant.isValid()) return isoText;
  return formatDhakaDateTime(instant.toUTC(), QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US")));
}

QWidget *exportMetricRow(const QString &label, const QString &value, const QString &name, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(name);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  QLabel *left = reportsLabel(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, row);
  left->setMinimumWidth(0);
  // The label takes all spare width and the value only what it needs, which keeps the values of
  // stacked rows flush at the right edge.
  line->addWidget(left, 1);
  QLabel *right = reportsLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, row, QFont::DemiBold);
  right->setObjectName(name + QStringLiteral("-value"));
  right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(right);
  return row;
}

}  // namespace tavro
