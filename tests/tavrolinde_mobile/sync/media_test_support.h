// What the upload tests share: the test world (a loopback server, a store and a database in a temporary
// folder, fake time), a workspace client signed in on the server, and a reader for the multipart bodies the
// server recorded.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/temp_database.h"
#include "tests/support/test_world.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::test::media_support {

using test::FormPart;
using test::findPart;
using test::formParts;

// The active workspace of a test container, set directly instead of through the saved workspaces.
inline const StateProvider<std::optional<Workspace>> mediaTestWorkspaceProvider{
    QStringLiteral("mediaTestWorkspaceProvider"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

inline Override activeWorkspaceFromTest() {
  return activeWorkspaceProvider.overriddenWith(
      [](Ref &ref) -> std::optional<Workspace> { return ref.watch(mediaTestWorkspaceProvider); });
}

inline Workspace testWorkspace(const QString &slug, const QString &workerUrl) {
  Workspace workspace;
  workspace.slug = slug;
  workspace.workerUrl = workerUrl;
  return workspace;
}

inline LoopbackHttpResponse okJson(const nlohmann::ordered_json &data) {
  return LoopbackHttpResponse::json(200, nlohmann::ordered_json{{"ok", true}, {"data", data}});
}

// The world's parts (its loopback server, fake clock and timers, database file and store); a test makes the
// container it needs with makeContainer, and its workspace's client with makeApiClient.
class UploadFixture : public ::testing::Test, public TestWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
    ASSERT_TRUE(folder.isValid());
    // Open before any container, for the repositories a test makes over it.
    database = folder.open(clock);
  }
  void TearDown() override {
    container.reset();
    if (database) database->close();
  }

  QString databasePath() const { return folder.file(); }
  QString workspace() const { return QStringLiteral("shop"); }

  void signIn(const QString &slug = QStringLiteral("shop")) {
    awaitTask(store->write(QStringLiteral("jwt_") + slug, QStringLiteral("bearer-") + slug));
  }

  // The world's database file and store, under the names the tests reach them by.
  TempAppDatabase &folder = databaseFile;
  std::shared_ptr<SecureStore> &store = secrets.store;
};

}  // namespace tavro::test::media_support
