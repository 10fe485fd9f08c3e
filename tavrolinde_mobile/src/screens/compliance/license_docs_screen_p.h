// The shop's licence vault ("/home/compliance/licenses"): the licence documents with their type, number and
// expiry, a band warning of documents expired or expiring soon, chips that filter by type, and the way to a
// document's page and to the form for a new one. Everything comes from the licence documents state; the
// type filter outlives the screen, so the chosen type is still chosen on the way back.
//
// Signed out the list is empty with the sample-data pill; a failed read while signed in is the failure
// panel with Retry (never an empty list that would read as "no licences"). A failed feed hides the band.
#pragma once

#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class FilterChip;
class ProviderContainer;
class RegisterBody;
class Router;
class StatusPill;

// The band over the list ("license-expiring-banner"): hidden for a feed without documents; else the title
// and the counts joined by " • ", in the danger tone when any has expired, else the warning tone.
class LicenseExpiringBanner final : public QWidget {
  Q_OBJECT

 public:
  explicit LicenseExpiringBanner(QWidget *parent = nullptr);
  void showFeed(const LicenseExpiringFeed &feed);
  ColorToken tone() const { return tone_; }
  QString line() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ColorToken tone_ = ColorToken::warning;
  LicenseExpiringFeed feed_;
  QLabel *icon_;
  QLabel *title_;
  QLabel *line_;
};

// One document ("license-row-<id>"): the type pill with the clip and the days-left chip at the far end, the
// title, the number and, when it has one, the expiry. Its lines are painted: the list may hold 100 rows.
class LicenseDocRow final : public QWidget {
  Q_OBJECT

 public:
  LicenseDocRow(const LicenseDoc &doc, bool bn, std::function<void()> onOpen, QWidget *parent = nullptr);
  const QString &title() const { return title_; }
  const QString &numberLine() const { return number_; }
  // Empty for a document without an expiry time.
  const QString &expiresLine() const { return expires_; }
  bool showsClip() const { return clip_; }
  // The days-left chip's text and tone; none without an expiry time.
  const std::optional<DaysLeftLook> &chip() const { return chip_; }
  // The type pill's text.
  const QString &typeText() const { return typeText_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  static int pillHeight();
  static int pillWidth(const QString &text);

  QString title_;
  QString typeText_;
  QString number_;
  QString expires_;
  bool clip_;
  std::optional<DaysLeftLook> chip_;
  std::function<void()> onOpen_;
};

class LicenseDocsScreen final : public QWidget {
  Q_OBJECT

 public:
  LicenseDocsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Bumps the refresh counter (list, feed and any open document) and waits for the list's new value.
  QCoro::Task<void> refresh();
  LicenseExpiringBanner *banner() const { return banner_; }

 private:
  void showList(const AsyncValue<LicenseDocsSnapshot> &value);
  void showFilter(const std::optional<LicenseDocType> &type);
  QWidget *loadingCards(QWidget *parent) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  StatusPill *mockPill_ = nullptr;
  LicenseExpiringBanner *banner_ = nullptr;
  QList<FilterChip *> chips_;  // "All", then one per type
  RegisterBody *body_ = nullptr;
  QPushButton *add_ = nullptr;
};

}  // namespace tavro
