// What the upload tests share: a loopback server, a store and a database in a temporary folder, fake time,
// a workspace client signed in on the server, and a reader for the multipart bodies the server recorded.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavro::test::media_support {

struct FormPart {
  QString name;
  std::optional<QString> fileName;
  QByteArray contentType;
  QByteArray data;
};

// The parts of a multipart/form-data request, in order; empty when the request is not one.
inline QList<FormPart> formParts(const LoopbackHttpRequest &request) {
  QList<FormPart> parts;
  const QByteArray type = request.header("Content-Type");
  const qsizetype at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return parts;
  const QByteArray delimiter = "--" + type.mid(at + 9);
  const QByteArray &body = request.body;
  qsizetype start = body.indexOf(delimiter);
  while (start >= 0) {
    start += delimiter.size();
    if (body.mid(start, 2) == "--") break;  // the closing delimiter
    start += 2;                              // CRLF after the delimiter
    const qsizetype next = body.indexOf("\r\n" + delimiter, start);
    if (next < 0) break;
    const QByteArray chunk = body.mid(start, next - start);
    const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
    FormPart part;
    for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.startsWith("Content-Type:")) part.contentType = trimmed.mid(13).trimmed();
      if (trimmed.startsWith("Content-Disposition:")) {
        const qsizetype nameAt = trimmed.indexOf("name=\"");
        part.name = QString::fromUtf8(trimmed.mid(nameAt + 6, trimmed.indexOf('"', nameAt + 6) - nameAt - 6));
        const qsizetype fileAt = trimmed.indexOf("filename=\"");
        if (fileAt >= 0) {
          part.fileName =
              QString::fromUtf8(trimmed.mid(fileAt + 10, trimmed.indexOf('"', fileAt + 10) - fileAt - 10));
        }
      }
    }
    part.data = chunk.mid(headEnd + 4);
    parts.append(part);
    start = next + 2;
  }
  return parts;
}

inline const FormPart *findPart(const QList<FormPart> &parts, const QString &name) {
  for (const FormPart &part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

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

class UploadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
    ASSERT_TRUE(folder.isValid());
    store = std::make_shared<SecureStore>(folder.path() + QStringLiteral("/store"));
    database = AppDatabase::openNow(databasePath(), clock);
  }
  void TearDown() override {
    if (database) database->close();
  }

  QString databasePath() const { return folder.path() + QStringLiteral("/pos.sqlite3"); }
  QString workspace() const { return QStringLiteral("shop"); }

  std::shared_ptr<ApiClient> makeClient(const QString &slug = QStringLiteral("shop")) {
    ApiClient::Config config;
    config.workerUrl = server.origin();
    config.slug = slug;
    config.store = store;
    config.timers = &timers;
    return std::make_shared<ApiClient>(std::move(config));
  }
  void signIn(const QString &slug = QStringLiteral("shop")) {
    awaitTask(store->write(QStringLiteral("jwt_") + slug, QStringLiteral("bearer-") + slug));
  }

  LoopbackHttpServer server;
  FakeClock clock;
  FakeTimerFactory timers{clock};
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  std::shared_ptr<AppDatabase> database;
};

}  // namespace tavro::test::media_support
