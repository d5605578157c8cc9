/*
 * Switches a register window between browse and edit mode in one pass over every descendant
 * widget, enabling each by its kind: push buttons by name, data boxes by mode, search boxes the
 * opposite way. Both public calls share that pass, so calling either again just reapplies its
 * state.
 */
#include "frames/RegisterModes.h"

#include "frames/GridView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace sigfis::gui {

namespace {

bool isDataControl(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) {
        // The line box inside an editable combo box or a date box follows its owner.
        QWidget* parent = w->parentWidget();
        // For example, the line box of a QDateEdit returns false, so only the date box itself is
        // switched and greyed.
        return !(qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent));
    }
    // Raised tool buttons are left untouched in both modes; only flat ones follow the mode.
    if (auto* tool = qobject_cast<QToolButton*>(w))
        return tool->autoRaise();
    return qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}

bool isEditButton(const QPushButton* button)
{
    const QString name = button->objectName();
    return name.compare(QLatin1String("btnOk"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("btnCancelar"), Qt::CaseInsensitive) == 0;
}

void setMode(QWidget* form, bool editing)
{
    const QColor grey = suiteColour(browseGrey);
    const QString browseSheet = QStringLiteral("background-color: rgb(%1, %2, %3);")
                                    .arg(grey.red())
                                    .arg(grey.green())
                                    .arg(grey.blue());
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // btnOk and btnCancelar are enabled only while editing; every other push button only
            // while browsing.
            button->setEnabled(isEditButton(button) == editing);
        } else if (isDataControl(w) && w->property(browseControl).toBool()) {
            // A box that serves browsing (a list's search box) is usable only while browsing,
            // like the buttons that act on it.
            w->setEnabled(!editing);
            w->setStyleSheet(QString());
        } else if (isDataControl(w)) {
            w->setEnabled(editing);
            // Tool buttons and check boxes keep their own look; only the boxes are greyed.
            if (!qobject_cast<QToolButton*>(w) && !qobject_cast<QCheckBox*>(w))
                w->setStyleSheet(editing ? QString() : browseSheet);
        }
    }
}

} // namespace

void MODO_CONSULTA(QWidget* form)
{
    setMode(form, false);
}

void MODO_EDICAO(QWidget* form)
{
    setMode(form, true);
}

} // namespace sigfis::gui
