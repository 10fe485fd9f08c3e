// What the customer forms (new and edit) share with the other forms that borrow their page: the scrolling
// sheet of the form's width and the way back after a save. The six fields themselves (name, phone, e-mail,
// address, on-account limit in taka and notes) are in customer_form_fields_p.h.
#pragma once

#include <QString>

class QWidget;

namespace tavro {

class Router;

// The form's page body: `content` in a scrolling sheet of the form's width.
QWidget *customerFormScroll(QWidget *content, QWidget *parent);
// After a save: goes back `times` times, each only when there is a page to go back to; with none at the
// first step, goes to `fallback` when one is given. Runs after the current event.
void leaveCustomerForm(Router *router, int times, const QString &fallback = QString());

}  // namespace tavro
