#include "toolkit/qt/inspection.h"

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/qt/assistive_technology.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/form_widget.h"
#include "toolkit/qt/label_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace toolkit::qt {

namespace {

// What assistive technology reads of a widget: what a screen reader reads of the page is held
// against the desktop's reading.
QJsonObject describeForScreenReaders(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {};
    const QAccessible::State state = a->state();
    QAccessibleActionInterface* actions = a->actionInterface();
    return {
        {QStringLiteral("name"), a->text(QAccessible::Name)},
        {QStringLiteral("description"), a->text(QAccessible::Description)},
        {QStringLiteral("readOnly"), bool(state.readOnly)},
        {QStringLiteral("focusable"), bool(state.focusable)},
        {QStringLiteral("pressable"),
         actions != nullptr && actions->actionNames().contains(QAccessibleActionInterface::pressAction())},
    };
}

QJsonObject describe(const Control* control)
{
    QWidget* w = widgetOf(*control);
    QJsonObject c{
        {QStringLiteral("name"), qtString(control->name())},
        {QStringLiteral("geometry"), QJsonArray{w->x(), w->y(), w->width(), w->height()}},
        {QStringLiteral("visible"), w->isVisible()},
        {QStringLiteral("enabled"), w->isEnabled()},
        {QStringLiteral("focused"), w->hasFocus()},
        {QStringLiteral("accessible"), describeForScreenReaders(w)},
    };
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        c.insert(QStringLiteral("text"), edit->text());
        if (edit->hasFocus())
            c.insert(QStringLiteral("selection"), edit->selectedText());
    } else if (const auto* label = dynamic_cast<const Label*>(control)) {
        c.insert(QStringLiteral("text"), qtString(label->caption()));
        if (const auto* drawn = dynamic_cast<const LabelWidget*>(w))
            c.insert(QStringLiteral("whole"), drawn->showsWhole());
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        c.insert(QStringLiteral("text"), button->text());
    }
    return c;
}

QJsonObject describeBox(const QWidget* box)
{
    QJsonObject b{{QStringLiteral("title"), box->windowTitle()}};
    if (const auto* message = qobject_cast<const QMessageBox*>(box)) {
        b.insert(QStringLiteral("text"), message->text());
    } else {
        if (const auto* prompt = box->findChild<QLabel*>())
            b.insert(QStringLiteral("text"), prompt->text());
        if (const auto* edit = box->findChild<QLineEdit*>())
            b.insert(QStringLiteral("edit"), edit->text());
    }
    return b;
}

} // namespace

QByteArray describeWindows()
{
    // What follows reads the windows as a screen reader does.
    assistiveTechnologyArrives();
    QJsonObject page;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (const auto* form = qobject_cast<const FormWidget*>(top)) {
            QJsonArray controls;
            for (const Control* c : form->form().controls())
                controls.append(describe(c));
            page.insert(QStringLiteral("controls"), controls);
            page.insert(QStringLiteral("title"), form->windowTitle());
        }
    }
    if (const QWidget* box = QApplication::activeModalWidget())
        page.insert(QStringLiteral("box"), describeBox(box));
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

} // namespace toolkit::qt
