// The note under a new product's photos that it is already on the shop's website with little more than a
// name, and the way to its website page editor. Shown only for a listed product in a vertical whose shop
// pages have the editor.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tavro {

class ProviderContainer;

class WebsitePageNudge final : public QWidget {
 public:
  // `openEditPage` gets "/home/inventory/products/<id>/edit"; the surrounding sheet closes itself and then
  // navigates there.
  WebsitePageNudge(ProviderContainer &container, QString productId, bool listed, bool bengali,
                   std::function<void(const QString &location)> openEditPage, QWidget *parent = nullptr);

  // False when the note has nothing to say (unlisted, or no page editor in this vertical); it is hidden then.
  bool applies() const { return applies_; }

  static QString editLocation(const QString &productId);

 private:
  bool applies_ = false;
};

}  // namespace tavro
