// The Data & privacy pages over the real program's window: a signed-in workspace whose API is a loopback
// server holding a bearer token, and a save dialog that answers a path in a temporary folder, a path that
// cannot be written, or a cancel, recording what it was offered.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavro::settings_test {

// How the save dialog answers: a path in the rig's folder, a path in a folder that is not there, or a cancel.
enum class SaveAnswer { save, unwritable, cancel };

inline SettingsSetup dataPrivacySetup(SettingsSetup setup, const std::shared_ptr<test::FakeMediaDialogs> &dialogs) {
  setup.extra.push_back(overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs)));
  return setup;
}

struct DataPrivacyRig {
  explicit DataPrivacyRig(SettingsSetup setup = {}) : fixture(dataPrivacySetup(std::move(setup), dialogs)) {
    if (const std::shared_ptr<ApiClient> client = fixture.container.read(apiClientProvider)) {
      test::awaitTask(client->saveJwtForSlug(QStringLiteral("shanti"), QStringLiteral("jwt-data-privacy")));
    }
    answerSaves(SaveAnswer::save);
  }

  void answerSaves(SaveAnswer answer) {
    switch (answer) {
      case SaveAnswer::save: dialogs->saveFolder = saveFolder.path(); return;
      case SaveAnswer::unwritable: dialogs->saveFolder = saveFolder.path() + QStringLiteral("/missing-folder"); return;
      case SaveAnswer::cancel: dialogs->saveFolder.reset(); return;
    }
  }
  // The file saved in the rig's folder under `fileName`.
  QByteArray saved(const QString &fileName) const {
    QFile file(saveFolder.path() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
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

  QTemporaryDir saveFolder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  SettingsFixture fixture;
};

}  // namespace tavro::settings_test
