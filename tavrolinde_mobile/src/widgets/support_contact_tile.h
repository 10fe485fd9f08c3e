// "Talk to a human": the row that opens the support desk's telephone and WhatsApp channels with its
// opening hours. It takes no space while the contact loads, and none when the desk publishes neither
// number. Shown under the More hub's support tools and on the help centre.
#pragma once

#include "tavrolinde_mobile/src/net/support_contact.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

// Whether the row shows for this contact: a phone or a WhatsApp number.
bool supportContactReachable(const SupportContact &contact);
// "tel:" and the phone as the server writes it.
QUrl supportCallLink(const QString &phone);
// The chat link of a WhatsApp number: a Bangladeshi mobile in its 8801… form, any other number by its
// digits alone; none without a digit.
std::optional<QUrl> supportWhatsAppLink(const QString &whatsapp);

class SupportContactTile final : public QWidget {
  Q_OBJECT
 public:
  explicit SupportContactTile(ProviderContainer &container, QWidget *parent = nullptr);

  static QString titleText(bool bengali);
  static QString lineText(bool bengali);
  // Opens the sheet of the loaded contact; nothing before it loads.
  void openSheet();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void retranslate();

  ProviderContainer &container_;
  std::optional<SupportContact> contact_;
  QLabel *title_;
  QLabel *line_;
};

}  // namespace tavro
