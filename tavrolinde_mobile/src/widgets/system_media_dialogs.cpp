/*
 * Answers the MediaDialogs requests with Qt's modal dialogs. Each call blocks until the user has
 * answered, and a cancelled dialog becomes none or a null pointer. Nothing is kept between calls.
 */
#include "tavrolinde_mobile/src/widgets/system_media_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLatin1Char>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

namespace {

class SystemMediaDialogs final : public MediaDialogs {
 public:
  std::optional<QString> chooseFile(const QStringList &extensions) override {
    QStringList patterns;
    // The extensions come without a dot: "jpg" and "png" give the filter "*.jpg *.png".
    for (const QString &ext : extensions) patterns << QStringLiteral("*.") + ext;
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), QString(), patterns.join(QLatin1Char(' ')));
    if (path.isEmpty()) return std::nullopt;
    return path;
  }
  std::optional<QString> chooseSavePath(const QString &fileName, const std::optional<QString> &subject) override {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The subject serves as the dialog's title, and the file name is proposed inside the documents
    // folder.
    const QString path = QFileDialog::getSaveFileName(nullptr, subject.value_or(QString()), QDir(folder).filePath(fileName));
    if (path.isEmpty()) return std::nullopt;
    return path;
  }
  std::unique_ptr<QPagedPaintDevice> choosePrinter(const QString &jobName) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setFullPage(false);
    // The dialog writes the user's choices into this printer. On cancel the printer is destroyed
    // here, otherwise the caller owns it.
    QPrintDialog dialog(printer.get());
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
  }
};

}  // namespace

std::shared_ptr<MediaDialogs> makeSystemMediaDialogs() { return std::make_shared<SystemMediaDialogs>(); }

}  // namespace tavro
