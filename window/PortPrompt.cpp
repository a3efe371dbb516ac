// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PortPrompt.h"

#include "link/FolderWatch.h"
#include "link/PortChoices.h"
#include "link/PortSurvey.h"
#include "link/PortText.h"
#include "link/PortWatch.h"
#include "window/StartAhead.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>

#include <future>
#include <memory>

namespace {

std::future<devlink::PortSurvey>& SurveyAhead()
{
    static std::future<devlink::PortSurvey> ahead;
    return ahead;
}

QList<devlink::PortChoice> PresentChoices()
{
    std::future<devlink::PortSurvey>& ahead = SurveyAhead();
    return devlink::ListPortChoices(ahead.valid() ? ahead.get() : devlink::SurveyPorts(), devlink::DefaultLineSettings);
}

QStringList Shown(const QList<devlink::PortChoice>& choices)
{
    QStringList shown;
    for (const devlink::PortChoice& choice : choices)
        shown.append(choice.Shown);
    return shown;
}

void FitListToEntries(QComboBox& field)
{
    QAbstractItemView* list = field.view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

} // namespace

void SurveyPortsAhead()
{
    if (!SurveyAhead().valid())
        SurveyAhead() = std::async(std::launch::async, devlink::SurveyPorts);
}

std::optional<QString> AskPortText(QWidget* parent, devlink::FolderWatch& devices)
{
    window::AwaitIconTheme(); // the buttons' icons are looked up in it
    QInputDialog prompt(parent);
    prompt.setWindowTitle(QStringLiteral("COM-Port auswählen.."));
    prompt.setLabelText(QStringLiteral("1..99 ohne führende Null"));
    prompt.setInputMode(QInputDialog::TextInput);
    auto choices = std::make_shared<QList<devlink::PortChoice>>(PresentChoices());
    // The field is a list from the start, even an empty one, so that ports plugged in can join it.
    prompt.setComboBoxEditable(true);
    prompt.setComboBoxItems(Shown(*choices));
    prompt.setTextValue(devlink::DefaultPortText);

    auto* field = prompt.findChild<QComboBox*>();
    // Completing "COM3" to a listed entry would change what a typed text means.
    field->setCompleter(nullptr);
    field->setInsertPolicy(QComboBox::NoInsert);
    // The field is as wide as a port text needs; the list opens wide enough for its entries.
    field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    field->setMinimumContentsLength(static_cast<int>(devlink::DefaultPortText.size()) + 8);
    FitListToEntries(*field);
    QObject::connect(field, &QComboBox::activated, field, [field, choices](int index) {
        if (index >= 0 && index < choices->size())
            field->setEditText(choices->at(index).PortText);
    });

    devices.Watch(devlink::FoldersOfPortList());
    QObject::connect(&devices, &devlink::FolderWatch::Changed, &prompt, [&prompt, field, choices] {
        QList<devlink::PortChoice> present = PresentChoices();
        if (Shown(present) == Shown(*choices))
            return;
        const QString kept = prompt.textValue();
        *choices = std::move(present);
        prompt.setComboBoxItems(Shown(*choices));
        prompt.setTextValue(kept);
        FitListToEntries(*field);
    });

    const bool accepted = prompt.exec() == QDialog::Accepted;
    devices.Stop();
    if (!accepted)
        return std::nullopt;
    return prompt.textValue();
}
