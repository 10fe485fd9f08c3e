// The privacy policy and the terms of service of the edition in use, opened in the system browser from the
// public website of the workspace's vertical.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class LegalLinksCard final : public QWidget {
  Q_OBJECT

 public:
  LegalLinksCard(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

}  // namespace tavro
