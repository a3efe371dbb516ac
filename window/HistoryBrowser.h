// SPDX-License-Identifier: GPL-3.0-or-later
// The history as the window uses it: captures are kept as they come, listed in a model with one
// selection, and a capture chosen there or stepped to is read back whole.
#pragma once

#include "capture/HistoryKeeper.h"
#include "capture/ShownCapture.h"

#include <QObject>

#include <optional>

class QItemSelectionModel;

namespace window {

class HistoryModel;

class HistoryBrowser : public QObject {
    Q_OBJECT

public:
    // shown is only read, to select a capture as it is kept when it is the one shown.
    HistoryBrowser(const capture::ShownCapture& shown, capture::CaptureHistory history,
                   bool keeping = capture::HistoryKeeper::KeepingOn(), QObject* parent = nullptr);

    HistoryModel* Model = nullptr;
    // The list's one selection; its current row is the capture chosen.
    QItemSelectionModel* Selection = nullptr;
    capture::HistoryKeeper* Keeper = nullptr;

    // Keeps the capture taken now.
    void Keep(const capture::Recording& taken, const QString& source, std::uint8_t mask);
    // Chooses the capture rows further down the list (older), or up (newer) for a negative count;
    // from no choice, the newest. Nothing happens beyond the list's ends.
    void Step(int rows);
    // The capture chosen in the list, read back; none without a choice.
    std::optional<capture::KeptCapture> Chosen() const;

signals:
    // A capture chosen in the list or stepped to, read back from the history.
    void Selected(const capture::KeptCapture& kept);
    void KeepFailed(const QString& reason);

private:
    void Add(const capture::KeptCapture& kept);
    void Choose(int row);

    const capture::ShownCapture& Shown;
    // Set while the selection follows a capture already shown, which is not shown again.
    bool Following = false;
};

} // namespace window
