// One licence document ("/home/compliance/licenses/<id>"): its heading with the days left, its type, number,
// dates and note, its scan (downloaded only when asked for), the way to its edit form, and its deletion
// under the signed-in user's manager PIN (only the PIN's hash is sent). The page follows the document's
// state, so a save or a delete anywhere reloads it.
#pragma once

#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

// The attached-scan panel: "No scan attached", or "View scan", which downloads the file once; an image shows
// as a picture ("license-file-image"), anything else (or a picture that does not decode) as the PDF tile
// ("license-file-pdf"); a failed download says so in the danger colours. The bytes live only while the
// panel shows them.
class LicenseFilePreview final : public QWidget {
  Q_OBJECT

 public:
  LicenseFilePreview(ProviderContainer &container, QString docId, bool hasFile, QWidget *parent = nullptr);
  QCoro::Task<void> load();
  bool isLoading() const { return loading_; }

 private:
  void showContent(QWidget *content);
  void showFile(const LicenseDocFile &file);
  void showFailure();
  void retranslate();

  ProviderContainer &container_;
  QString docId_;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  // The texts it shows, each while it shows.
  QPointer<QLabel> caption_;
  QPointer<QPushButton> view_;
  QPointer<QLabel> note_;
  bool hasFile_ = false;
  bool loading_ = false;
  bool started_ = false;
};

class LicenseDocDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  LicenseDocDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  // Asks for the manager PIN and deletes the document.
  QCoro::Task<void> confirmDelete();

 private:
  void showDoc(const AsyncValue<LicenseDoc> &value);
  void showContent(QWidget *content);
  QWidget *buildBody(const LicenseDoc &doc);
  void leave();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  std::optional<LicenseDoc> shown_;
  QToolButton *edit_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  QPointer<QPushButton> delete_;  // rebuilt with the body
  // The scan panel, kept when the body is told again in another language: a fetched scan is not fetched again.
  QPointer<LicenseFilePreview> preview_;
  QPointer<LicenseFilePreview> keptPreview_;
  bool deleting_ = false;
};

}  // namespace tavro
