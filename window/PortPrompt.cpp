// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PortPrompt.h"

#include "link/PortText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>

QString AskPortText(QWidget* parent, const QList<devlink::PortChoice>& choices)
{
    QInputDialog prompt(parent);
    prompt.setWindowTitle(QStringLiteral("COM-Port auswählen.."));
    prompt.setLabelText(QStringLiteral("1..99 ohne führende Null"));
    prompt.setInputMode(QInputDialog::TextInput);
    if (!choices.isEmpty()) {
        QStringList shown;
        for (const devlink::PortChoice& choice : choices)
            shown.append(choice.Shown);
        prompt.setComboBoxEditable(true);
        prompt.setComboBoxItems(shown);
    }
    prompt.setTextValue(devlink::DefaultPortText);

    if (auto* field = prompt.findChild<QComboBox*>()) {
        // Completing "COM3" to a listed entry would change what a typed text means.
        field->setCompleter(nullptr);
        field->setInsertPolicy(QComboBox::NoInsert);
        // The field is as wide as a port text needs; the list opens wide enough for its entries.
        field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        field->setMinimumContentsLength(static_cast<int>(devlink::DefaultPortText.size()) + 8);
        QAbstractItemView* list = field->view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
        QObject::connect(field, &QComboBox::activated, field, [field, choices](int index) {
            if (index >= 0 && index < choices.size())
                field->setEditText(choices.at(index).PortText);
        });
    }

    if (prompt.exec() != QDialog::Accepted)
        return devlink::DefaultPortText;
    return prompt.textValue();
}
