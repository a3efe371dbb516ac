// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls, the capture it shows, and the handlers of its events.
#pragma once

#include "capture/CaptureHistory.h"
#include "capture/CaptureState.h"
#include "capture/Comparison.h"
#include "capture/ShownCapture.h"
#include "display/ViewRenderer.h"
#include "link/FolderWatch.h"

#include <QElapsedTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QScrollBar;
class QToolButton;

namespace devlink {
class AcquisitionRun;
class PortWatch;
class RS232;
} // namespace devlink

namespace window {
class ComparePanel;
class DecoderWindow;
class HistoryBrowser;
class HistoryWindow;
class PaintBox;
} // namespace window

namespace platform {
class MaskEdit;
class Shape;
} // namespace platform

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window from its layout and runs FormCreate, which asks for the port.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window shows; the controls show its facts and their handlers change it.
    capture::ShownCapture Capture;
    // The reference the capture is compared with: marks in the picture, and where a series stops.
    capture::Comparison Comparison{Capture};
    // The mask text as it was when the field took the focus.
    QString SavedTriggerMask;
    // The digital area's left edge: other windows line their columns up with it.
    static constexpr int DigitalAreaLeft = 2;

    // Controls, named as in the layout.
    QFrame* ButtonPanel = nullptr;
    QLabel* SampleLable = nullptr;
    QComboBox* SampleRate = nullptr;
    QLabel* TriggerMskLabel = nullptr;
    platform::MaskEdit* TriggerMask = nullptr;
    QToolButton* Startsampling = nullptr;
    platform::Shape* LED1 = nullptr;
    QToolButton* BtnStore = nullptr;
    QToolButton* BtnLoad = nullptr;
    QGroupBox* Marker1 = nullptr;
    QLineEdit* C1Time = nullptr;
    QLineEdit* C1Byte = nullptr;
    QLineEdit* C1Chr = nullptr;
    QGroupBox* Marker2 = nullptr;
    QLineEdit* C2Time = nullptr;
    QLineEdit* C2Byte = nullptr;
    QLineEdit* C2Chr = nullptr;
    QGroupBox* Status = nullptr;
    QLineEdit* DeltaTime = nullptr;
    QLineEdit* Freq = nullptr;
    QLineEdit* TPos = nullptr;
    QCheckBox* ZoomX4 = nullptr;
    QCheckBox* Wiederholen = nullptr;
    QToolButton* Dekoder = nullptr;
    QToolButton* Aufnahmen = nullptr;
    QToolButton* BtnPort = nullptr;
    window::PaintBox* PaintBox1 = nullptr;
    window::PaintBox* PaintBox2 = nullptr;
    QLabel* CH[capture::ChannelCount] = {};
    QLabel* Analog = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QLineEdit* SRStart = nullptr;
    QLineEdit* SREnd = nullptr;
    // The file dialogs are built on first use: they cost more at start-up than all the rest.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();

    // Start-up: rate, empty capture, port prompt and connection, view and markers.
    void FormCreate();

    // Device link. Start during a run abandons it, and ends a series. With Wiederholen on, Start
    // begins a series: every complete capture is taken over and the next request follows. The port
    // can be changed only between runs.
    void StartsamplingClick();
    void BtnPortClick();
    bool RunInProgress() const { return Run != nullptr; }
    bool SeriesInProgress() const { return Series; }
    // The port FormCreate opened, open or not.
    devlink::RS232& SerialLink() const { return *Link; }

    // Display.
    // Renders the view into both areas' pictures; their paints only show them.
    void DrawCapture(int start, int end);
    void UpdateReadouts();
    int SampleAtX(int x) const;
    QString SampleBitsAtX(int x) const;
    // The figures of the trace under a point of the digital area; empty off the traces.
    QString TraceFigures(QPoint pos) const;

    // Navigation and markers.
    void ScrollBar1Change();
    void ZoomX4Click();
    void SampleRateChange();
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PaintBoxWheelTurned(int notches);
    // Strg+J: the trigger in the middle of the view, as far as the view can go; nothing without one.
    void ScrollToTrigger();
    // Strg+Rechts / Strg+Links: the next or previous edge of the channel a marker was last set on
    // (CH 0 before any) in the middle of the view. The first step goes from the view's middle;
    // further ones from the edge last reached, while the view stays where that step put it.
    void ScrollToEdge(bool forward);
    // F1: every key of the program, in a box that stays open beside the windows.
    void ShowKeyList();

    // Trigger mask entry.
    void TriggerMaskEnter();
    void TriggerMaskExit();
    bool IsBinaryText(const QString& text);
    // The checks leaving the field runs, run by Start, which takes no focus; false keeps the
    // focus in the field.
    bool TriggerMaskPassesExitChecks();

    // Sampling file.
    void BtnStoreClick();
    void BtnLoadClick();

    // Protocol decoders.
    void DekoderClick();
    window::DecoderWindow* DecoderWindow() const { return Decoder; }

    // The history of captures: every complete capture and every file loaded is kept there.
    window::HistoryBrowser* History() const { return Kept; }
    // The "Aufnahmen" window lists it; choosing a capture there, or stepping to one with
    // Alt+Links (older) and Alt+Rechts (newer), shows it as loading it would.
    void AufnahmenClick();
    window::HistoryWindow* HistoryWindow() const { return Recordings; }
    // Comparing with a reference capture: the panel beside the Aufnahmen window's list, made with it.
    window::ComparePanel* CompareControls() const { return Compare; }

protected:
    // Keeps whether the decoder window is open, and where.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void AddComparePanel();
    void ConnectHandlers();
    void ConnectShortcuts();
    // What the last session left: the decoder window opened again if it was open.
    void RestoreWindows();
    // The remembered stacks into the decoder window, once it lists its decoders.
    void RestoreStacks();
    // Brings the controls in line with the capture and draws it.
    void ShowCapture(capture::ShownCapture::Changes what);

    // Device link. Opening again replaces the port; a link down is watched until its device is back.
    void ConnectPort(const QString& portText);
    void LinkDown(const QString& reason);
    // Sends a request with the rate and mask set now; a refused mask or a closed port ends the series.
    void BeginRun();
    void TakeOverCapture(std::int32_t triggerPos, const capture::SampleArray& samples, int missingBytes);
    void EndRun();
    void LineLost();

    // Keeps the capture just shown; a failure is told once, until keeping works again.
    void KeepShown(const QString& source, std::uint8_t mask);
    void KeepFailed(const QString& reason);
    // As after Load; refused during a run, as Load is: the capture under way comes next.
    void ShowKept(const capture::KeptCapture& kept);

    devlink::RS232* Link = nullptr;
    QString PortText;
    devlink::PortWatch* Reconnect = nullptr;
    // What the port prompt's list follows, while a prompt is open.
    devlink::FolderWatch PortListWatch;
    devlink::AcquisitionRun* Run = nullptr;
    // A series runs: each complete capture is followed by the next request while Wiederholen is on.
    bool Series = false;
    // The last run left an answer that may still be on its way; the next request waits for quiet.
    bool AnswerMayStillArrive = false;
    // A device may send surplus right after a whole answer, before the program has seen a byte
    // of it: a request within one read time-out of the last run's end waits for quiet too.
    QElapsedTimer LastRunEnded;
    window::DecoderWindow* Decoder = nullptr;
    window::HistoryBrowser* Kept = nullptr;
    window::HistoryWindow* Recordings = nullptr;
    // The mask the run under way was asked with; the field may change before its answer comes.
    std::uint8_t RequestedMask = 0;
    bool KeepFailureTold = false;
    QMessageBox* KeyList = nullptr;
    // The channel of the trace the last marker was set on, and where the last step by edges went.
    int MarkedChannel = 0;
    struct EdgeStep {
        int sample = -1;
        int viewStart = -1;
        bool zoom = false;
    } LastEdgeStep;
    window::ComparePanel* Compare = nullptr;

    // Remembers what the areas hold, so a scroll step draws only the samples that came in.
    display::ViewRenderer Renderer;
    // The read-out fields' frames, drawn once and blitted on every change of their text.
    QFileDialog* OpenDialog1Built = nullptr;
    QFileDialog* SaveDialog1Built = nullptr;
};
