// The line under a workspace-slug field: the web address the slug gives ("shop1.<domain>" with the slug
// emphasised), or, while the slug is empty, a two-line hint with an example. It neither checks nor changes
// the slug.
#pragma once

#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QString>
#include <QWidget>

namespace tavro {

class LineCappedLabel;

class WorkspaceDomainPreview final : public QWidget {
 public:
  // `slug` as typed, already trimmed by the caller.
  WorkspaceDomainPreview(const QString &slug, BusinessVertical vertical, QWidget *parent = nullptr);

  void setSlug(const QString &slug);
  const QString &slug() const { return slug_; }
  QString domain() const;
  // The whole text shown (without the ellipsis of a cut line).
  QString fullText() const;
  bool showsHint() const { return slug_.isEmpty(); }
  // The text painted on the one address line now, with an ellipsis when cut; empty while the hint shows.
  QString shownAddressLine() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void refresh();
  QFont slugFont() const;

  QString slug_;
  BusinessVertical vertical_;
  LineCappedLabel *hint_;
};

}  // namespace tavro
