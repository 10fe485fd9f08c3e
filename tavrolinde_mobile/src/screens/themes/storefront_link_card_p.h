// The address of the shop's public website ("<slug>." + the vertical's storefront domain) with a copy and an
// open button. Takes no space without an active workspace whose slug makes a valid address.
#pragma once

#include <QString>
#include <QWidget>


class QLabel;

namespace tavro {

class LineCappedLabel;
class ProviderContainer;

class StorefrontLinkCard final : public QWidget {
  Q_OBJECT
 public:
  explicit StorefrontLinkCard(ProviderContainer &container, QWidget *parent = nullptr);

  // The link as shown (no scheme); empty while the card takes no space.
  const QString &shownLink() const { return host_; }

 private:
  void showLink(const QString &slug, const QString &businessType);
  void copyLink();
  void openLink();

  ProviderContainer &container_;
  QString slug_;
  QString businessType_;
  QString host_;
  LineCappedLabel *link_ = nullptr;
};

}  // namespace tavro
