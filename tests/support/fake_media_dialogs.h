// The system dialogs as a test drives them: files "picked" in turn from a queue (a new one written into the
// fake's own temporary folder, or one already on disk, so the real pickers read them as they would a user's
// file), shared files saved into a folder the test names, print jobs drawn into a PDF file, a moment to act
// (or throw) while a save or print dialog is open, and every question recorded.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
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
  // The next file dialog answers that path as it is on disk (or is not: a file gone since it was chosen).
  void queueFile(const QString &path) { answers_.enqueue(path); }
  // The next file dialog is cancelled (as is every file dialog once the queue is empty).
  void queueCancel() { answers_.enqueue(std::nullopt); }
  int pendingPicks() const { return int(answers_.size()); }

  std::optional<QString> chooseFile(const QStringList &extensions) override {
    askedExtensions.append(extensions);
    return answers_.isEmpty() ? std::nullopt : answers_.dequeue();
  }
  std::optional<QString> chooseSavePath(const QString &fileName, const std::optional<QString> &subject) override {
    offeredNames.append(fileName);
    offeredSubjects.append(subject.value_or(QString()));
    if (whileSaving) whileSaving();
    if (!saveFolder) return std::nullopt;
    savedPaths.append(QDir(*saveFolder).filePath(fileName));
    return savedPaths.last();
  }
  std::unique_ptr<QPagedPaintDevice> choosePrinter(const QString &printJob) override {
    printedJobs.append(printJob);
    if (whilePrinting) whilePrinting();
    if (!printTo) return nullptr;
    return std::make_unique<QPdfWriter>(*printTo);
  }

  // The last name, subject and print job asked about; empty when none was.
  QString lastOfferedName() const { return offeredNames.isEmpty() ? QString() : offeredNames.last(); }
  QString lastOfferedSubject() const { return offeredSubjects.isEmpty() ? QString() : offeredSubjects.last(); }
  QString lastPrintJob() const { return printedJobs.isEmpty() ? QString() : printedJobs.last(); }
  // Where the last save dialog answered, and what is written there now (empty when nothing is).
  QString lastSavedPath() const { return savedPaths.isEmpty() ? QString() : savedPaths.last(); }
  QByteArray savedBytes() const {
    QFile file(lastSavedPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // What each file dialog was limited to, in order.
  QList<QStringList> askedExtensions;
  // Save dialogs: the folder the file is saved in under the offered name (none: cancelled; a folder that
  // does not exist: a save that fails), what was offered (a missing subject as empty), and the paths answered.
  std::optional<QString> saveFolder;
  QStringList offeredNames;
  QStringList offeredSubjects;
  QStringList savedPaths;
  // Print dialogs: the PDF to print into (none: cancelled), and the jobs asked about.
  std::optional<QString> printTo;
  QStringList printedJobs;
  // Run while a save or print dialog is open, after the question is recorded; one that throws makes the
  // dialog throw.
  std::function<void()> whileSaving;
  std::function<void()> whilePrinting;

 private:
  QTemporaryDir folder_;
  QQueue<std::optional<QString>> answers_;
  int picks_ = 0;
};

}  // namespace tavro::test
