// Pages that one feature shows inside another's frame: the add-product form inside the invoice scan's adopt
// sheet, and the quick keys page on the More hub's page stack. The feature that owns each page hands its
// maker here once at start (the composition root, wireFloors()), so the feature that shows it does not include
// the other's folder.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The add-product form alone (no app bar) for adopting one new product: `initialName` prefills its name and
// `onAdopted` receives the id of the product it creates.
using EmbeddedProductAddMaker =
    std::function<QWidget *(ProviderContainer &container, Router *router, std::optional<QString> initialName,
                            std::function<void(const QString &productId)> onAdopted, QWidget *parent)>;
// The quick keys page; `onClose` runs with it when the user leaves it with its back button.
using QuickKeysPageMaker =
    std::function<QWidget *(ProviderContainer &container, QWidget *parent, std::function<void(QWidget *page)> onClose)>;

struct EmbeddedPageMakers {
  EmbeddedProductAddMaker productAdd;
  QuickKeysPageMaker quickKeys;
  explicit operator bool() const { return productAdd && quickKeys; }
};

void setEmbeddedPageMakers(EmbeddedPageMakers makers);
// The makers set at start; calling before then is a programming fault.
const EmbeddedPageMakers &embeddedPageMakers();

}  // namespace tavro
