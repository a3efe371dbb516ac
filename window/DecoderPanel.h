// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder part of the "Protokolldekoder" window: the installed decoders with a filter, the
// stacks in use with their settings, and the annotations as a strip under the view and as a table
// to search. It decodes the capture shown again whenever the capture, the rate or a setting changes.
#pragma once

#include "capture/ShownCapture.h"
#include "decode/DecodeWorker.h"
#include "decode/DecoderStack.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace window {

class AnnotationFinder;
class AnnotationStrip;
class CaptureOverview;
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
    QScrollArea* StripArea = nullptr; // as tall as the strip's rows up to a limit
    AnnotationFinder* Finder = nullptr;
    CaptureOverview* Overview = nullptr; // below the strip, in its columns

    const decode::DecodeConfig& Config() const { return Stacks; }
    // With data annotations in the radix each decoder's setup asks for.
    const decode::DecodeResult& Result() const { return Shown; }
    // Replaces every stack and decodes them; the first layer is chosen.
    void SetConfig(const decode::DecodeConfig& config);

    // The chosen decoder as a new stack, or on top of the chosen layer's stack.
    void AddDecoder();
    void StackDecoder();
    // The chosen layer and every layer above it.
    void RemoveLayer();

    bool HasDecoderList() const { return Listed; }

signals:
    void DecodersListed(); // the installed decoders are in Available
    // The user added, stacked, removed or set up a decoder; SetConfig emits nothing.
    void StacksEdited();
    // A result of the newest run was shown.
    void ResultShown();

private:
    void BuildLayout();
    void ListDecoders();
    void FilterDecoders(const QString& text);
    void AddSingleMatch();
    void ListLayers(int selectStack, int selectLayer);
    void ShowChosenLayer();
    void UpdateButtons();
    void Redecode();
    // After a change of the stacks by the user.
    void Edited();
    void FollowCapture(capture::ShownCapture::Changes what);
    void ShowResult(quint64 request, const decode::DecodeResult& result);
    void FollowView();
    void FollowMarkers();
    void ShowAnnotation(int annotation);

    capture::ShownCapture& Capture;
    int StripIndent;
    decode::DecodeWorker* Worker;
    decode::DecodeConfig Stacks;
    decode::DecodeResult Shown;
    bool Listed = false;
    // What the newest request was made for: its result is the one shown.
    decode::DecodeConfig RequestedConfig;
    int RequestedRate = 0;
    std::int32_t RequestedTrigger = 0;
};

} // namespace window
