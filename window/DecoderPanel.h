// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder part of the "Protokolldekoder" window: the installed decoders with a filter, the
// stacks in use with their settings, and the annotations as a strip under the view and as a table.
// It decodes the capture shown again whenever the capture, the rate or a setting changes.
#pragma once

#include "capture/ShownCapture.h"
#include "decode/DecodeWorker.h"
#include "decode/DecoderStack.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace window {

class AnnotationStrip;
class DecoderSettings;

class DecoderPanel : public QWidget {
    Q_OBJECT

public:
    // The strip is indented by stripIndent, as the digital area is in the main window. Without run,
    // the panel's own decoder process decodes.
    DecoderPanel(capture::ShownCapture& shown, int stripIndent, QWidget* parent = nullptr,
                 decode::RunFunction run = {});

    QLineEdit* Filter = nullptr;
    QListWidget* Available = nullptr; // installed decoders, id in Qt::UserRole
    QPushButton* AddButton = nullptr;
    QPushButton* StackButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QListWidget* Layers = nullptr; // one item per layer of every stack
    DecoderSettings* Settings = nullptr;
    AnnotationStrip* Strip = nullptr;
    QTableWidget* Table = nullptr;
    QPushButton* CsvButton = nullptr;

    const decode::DecodeConfig& Config() const { return Stacks; }
    const decode::DecodeResult& Result() const { return Shown; }
    void SetConfig(const decode::DecodeConfig& config);

    // The chosen decoder as a new stack, or on top of the chosen layer's stack.
    void AddDecoder();
    void StackDecoder();
    void RemoveLayer();
    void StoreCsv(const QString& path);

    bool HasDecoderList() const { return Listed; }

signals:
    void DecodersListed(); // the installed decoders are in Available
    // A result of the newest run was shown.
    void ResultShown();

private:
    void BuildLayout();
    void ListDecoders();
    void FilterDecoders(const QString& text);
    void ListLayers(int selectStack, int selectLayer);
    void ShowChosenLayer();
    void UpdateButtons();
    void Redecode();
    void FollowCapture(capture::ShownCapture::Changes what);
    void ShowResult(quint64 request, const decode::DecodeResult& result);
    void SetTableHeader(int rateIndex);
    void FollowView();
    void TableDoubleClicked(int row);
    void CsvClick();

    capture::ShownCapture& Capture;
    int StripIndent;
    decode::DecodeWorker* Worker;
    decode::DecodeConfig Stacks;
    decode::DecodeResult Shown;
    bool Listed = false;
    int RequestedRate = 0;
    int ShownRate = 0;
};

} // namespace window
