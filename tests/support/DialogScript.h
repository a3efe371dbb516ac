// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal dialogs a handler opens while it runs, one answer per dialog, in order.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace testsupport {

using DialogAnswer = std::function<void(QWidget*)>;

class DialogScript {
public:
    explicit DialogScript(QList<DialogAnswer> answers);
    ~DialogScript();

    // Runs action (a click) while the answers wait for their dialogs.
    void Run(const std::function<void()>& action);

    int Unanswered() const { return static_cast<int>(answers_.size()); }
    // Dialogs that came with no answer left; they were rejected.
    int Unexpected() const { return unexpected_; }

private:
    void Poll();

    QList<DialogAnswer> answers_;
    QPointer<QWidget> last_;
    int unexpected_ = 0;
    std::unique_ptr<QObject> context_;
};

struct BoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// A file dialog: picks the name filter (when given), selects the file and accepts.
DialogAnswer ChooseFile(const QString& path, const QString& nameFilter = {});
// A file dialog: types the name into its name field and presses Return.
DialogAnswer TypeFileName(const QString& name, const QString& nameFilter = {});
// Any dialog: Cancel.
DialogAnswer Cancel();
// A message box: notes what it shows, then presses the given button.
DialogAnswer ReadBox(BoxSeen& seen, QMessageBox::StandardButton press = QMessageBox::Ok);

} // namespace testsupport
