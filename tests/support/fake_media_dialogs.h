// The system dialogs as a test drives them: files "picked" in turn from a queue (each written into the
// fake's own temporary folder, so the real pickers read them as they would a user's file), save paths and
// print choices answered as told, and every question recorded.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPdfWriter>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace tavro::test {

class FakeMediaDialogs final : public MediaDialogs {
 public:
  // The next file dialog answers a file of that name holding `bytes`.
  void queuePick(const QString &fileName, const QByteArray &bytes) {
    const QString subfolder = QDir(folder_.path()).filePath(QString::number(++picks_));
    QDir().mkpath(subfolder);
    const QString path = QDir(subfolder).filePath(fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    answers_.enqueue(path);
  }
  // The next file dialog is cancelled (as is every dialog once the queue is empty).
  void queueCancel() { answers_.enqueue(std::nullopt); }
  int pendingPicks() const { return int(answers_.size()); }

  std::optional<QString> chooseFile(const QStringList &extensions) override {
    askedExtensions.append(extensions);
    return answers_.isEmpty() ? std::nullopt : answers_.dequeue();
  }
  std::optional<QString> chooseSavePath(const QString &fileName, const std::optional<QString> &subject) override {
    offeredNames.append(fileName);
    offeredSubjects.append(subject.value_or(QString()));
    if (!saveFolder) return std::nullopt;
    return QDir(*saveFolder).filePath(fileName);
  }
  std::unique_ptr<QPagedPaintDevice> choosePrinter(const QString &printJob) override {
    printedJobs.append(printJob);
    if (!printTo) return nullptr;
    return std::make_unique<QPdfWriter>(*printTo);
  }

  // What each file dialog was limited to, in order.
  QList<QStringList> askedExtensions;
  // Save dialogs: where to save (none: cancelled), and what was offered.
  std::optional<QString> saveFolder;
  QStringList offeredNames;
  QStringList offeredSubjects;
  // Print dialogs: the PDF to print into (none: cancelled), and the jobs asked about.
  std::optional<QString> printTo;
  QStringList printedJobs;

 private:
  QTemporaryDir folder_;
  QQueue<std::optional<QString>> answers_;
  int picks_ = 0;
};

}  // namespace tavro::test
