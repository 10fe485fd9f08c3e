// The Data & privacy pages over the real program's window: a signed-in workspace whose API is a loopback
// server holding a bearer token, and a save dialog that answers a path in a temporary folder, a path that
// cannot be written, or a cancel, recording what it was offered.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavro::settings_test {

class RecordingSaveDialogs final : public MediaDialogs {
 public:
  enum class Answer { save, unwritable, cancel };

  std::optional<QString> chooseFile(const QStringList &) override { return std::nullopt; }
  std::optional<QString> chooseSavePath(const QString &fileName, const std::optional<QString> &subject) override {
    offeredNames.append(fileName);
    offeredSubject = subject.value_or(QString());
    switch (answer) {
      case Answer::save: return folder.path() + QLatin1Char('/') + fileName;
      case Answer::unwritable: return folder.path() + QStringLiteral("/missing-folder/") + fileName;
      case Answer::cancel: return std::nullopt;
    }
    return std::nullopt;
  }
  std::unique_ptr<QPagedPaintDevice> choosePrinter(const QString &) override { return nullptr; }

  QByteArray saved(const QString &fileName) const {
    QFile file(folder.path() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  Answer answer = Answer::save;
  QTemporaryDir folder;
  QStringList offeredNames;
  QString offeredSubject;
};

inline SettingsSetup dataPrivacySetup(SettingsSetup setup, const std::shared_ptr<RecordingSaveDialogs> &dialogs) {
  setup.extra.push_back(overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)));
  return setup;
}

struct DataPrivacyRig {
  explicit DataPrivacyRig(SettingsSetup setup = {}) : fixture(dataPrivacySetup(std::move(setup), dialogs)) {
    if (const std::shared_ptr<ApiClient> client = fixture.container.read(apiClientProvider)) {
      test::awaitTask(client->saveJwtForSlug(QStringLiteral("shanti"), QStringLiteral("jwt-data-privacy")));
    }
  }

  // Opens `path` above the settings page, as its row does.
  void open(const char *path) {
    fixture.open();
    fixture.router().push(QString::fromLatin1(path));
    SettingsFixture::settle(80);
  }
  QString text(const QString &name) {
    auto *label = fixture.shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Every visible label's text under the window (titles of empty states and dialogs among them).
  bool showsText(const QString &text) {
    for (QLabel *label : test::findAllNamed<QLabel>(&fixture.window)) {
      if (label->isVisibleTo(&fixture.window) && label->text() == text) return true;
    }
    return false;
  }

  std::shared_ptr<RecordingSaveDialogs> dialogs = std::make_shared<RecordingSaveDialogs>();
  SettingsFixture fixture;
};

}  // namespace tavro::settings_test
