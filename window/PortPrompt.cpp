#include "window/PortPrompt.h"

#include "link/PortText.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>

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
        field->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        QObject::connect(field, &QComboBox::activated, field, [field, choices](int index) {
            if (index >= 0 && index < choices.size())
                field->setEditText(choices.at(index).PortText);
        });
    }

    if (prompt.exec() != QDialog::Accepted)
        return devlink::DefaultPortText;
    return prompt.textValue();
}
