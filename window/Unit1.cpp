// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Unit1.h"

#include "capture/SampleRates.h"
#include "capture/SamplingFile.h"
#include "display/ViewGeometry.h"
#include "display/Waveform.h"
#include "interchange/StoreFormat.h"
#include "platform/Colours.h"
#include "platform/MaskEdit.h"
#include "platform/ReadoutEdit.h"
#include "platform/ScrollBar.h"
#include "platform/Shape.h"
#include "platform/Version.h"
#include "window/ComparePanel.h"
#include "window/DecoderWindow.h"
#include "window/DialogCompletion.h"
#include "window/HistoryBrowser.h"
#include "window/HistoryWindow.h"
#include "window/PaintBox.h"
#include "window/Pictures.h"
#include "window/PortPrompt.h"
#include "window/Remembered.h"
#include "window/WindowFont.h"
#include "window/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Builds the main window at fixed pixel positions, connects its controls to their handlers and
// sets the order in which its parts come and go. The constructor lays out first, connects second,
// then makes the history browser and runs FormCreate, and only after that lets changes of the
// capture draw. The two file dialogs are built when first asked for and kept. The helpers before
// the class hand each widget to a Qt parent that owns it; Place names and positions a widget and
// returns it in its own type, so that creating, placing and storing it fit in one expression.
template <typename W>
W* Place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Both roles are set because captions and labels draw with WindowText and line edits with Text.
// Starting from the widget's own palette keeps its other colours.
void SetTextColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* label =
        Place(new QLabel(text, parent), name, geometry.x(), geometry.y(), geometry.width(), geometry.height());
    label->setFont(window::BoldFont());
    return label;
}

// Read-out fields: read-only, button-face background, reached by the mouse only.
QLineEdit* ReadoutField(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* edit = Place(new platform::ReadoutEdit(parent), name, left, top, width, 21);
    // The group's style sheet stops its font and colour from passing on by themselves.
    edit->setFont(parent->font());
    // The colour is copied from the parent now, so a group must have its colour before its fields
    // are made; a later change of the group would not reach them.
    SetTextColour(edit, parent->palette().color(QPalette::WindowText));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    // Fetched again rather than built new, so that the text colour just set is kept.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    return edit;
}

QGroupBox* ReadoutGroup(QWidget* parent, const char* name, int left, int width, QColor colour)
{
    // The name serves as object name and as visible caption, so renaming a group changes what the
    // user reads.
    auto* group = Place(new QGroupBox(QString::fromLatin1(name), parent), name, left, 0, width, 49);
    group->setFont(window::BoldFont());
    SetTextColour(group, colour);
    // Caption set into the frame's top line, the way the fields' fixed positions expect.
    group->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    return group;
}

// Since a press does not take the focus out of the trigger mask, a mask still being typed is not
// checked by leaving its field; BeginRun runs those checks itself.
QToolButton* SpeedButton(QWidget* parent, const char* name, int left, int width)
{
    auto* button = Place(new QToolButton(parent), name, left, 16, width, 25);
    button->setFocusPolicy(Qt::NoFocus); // pressing it leaves the focus where it was
    return button;
}

QFileDialog* SamplingDialog(QWidget* parent, const char* name, const QString& title)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QString::fromLatin1(name));
    // A start value only: SaveDialog1 replaces it with the list of all store formats.
    dialog->setNameFilter(capture::SamplingFileFilter);
    dialog->setDefaultSuffix(QString()); // a name typed without an extension is taken as it is
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    window::EndCompletionWithDialog(dialog);
    return dialog;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    // Returns at once, as the survey has its own thread, and starts no second one when a survey is
    // waiting already.
    SurveyPortsAhead(); // while the window is built, for the prompt in FormCreate
    BuildLayout();
    // Must follow BuildLayout: it needs the widgets, and the values set while they are built then
    // call no handler.
    ConnectHandlers();
    Kept = new window::HistoryBrowser(Capture, capture::CaptureHistory(capture::CaptureHistory::DefaultFolder()),
                                      capture::HistoryKeeper::KeepingOn(), this);
    connect(Kept, &window::HistoryBrowser::KeepFailed, this, &TForm1::KeepFailed);
    // A recording kept well clears the flag, so it speaks only of failures since the last success.
    connect(Kept->Keeper, &capture::HistoryKeeper::Kept, this, [this] { KeepFailureTold = false; });
    connect(Kept, &window::HistoryBrowser::Selected, this, &TForm1::ShowKept);
    FormCreate();
    // From here on every change of the capture is shown; FormCreate's are drawn once below.
    connect(&Capture, &capture::ShownCapture::Changed, this, &TForm1::ShowCapture);
    // The samples are unchanged here, so the view is drawn again as it stands, without the rest of
    // ShowCapture.
    connect(&Comparison, &capture::Comparison::Changed, this,
            [this] { DrawCapture(Capture.ViewStart(), Capture.ViewEnd()); });
    DrawCapture(Capture.ViewStart(), Capture.ViewEnd());
    RestoreWindows();
}

// Members such as Capture are destroyed after this body but before QWidget deletes the children. A
// child deleted by hand takes itself off its parent's list, so it is not deleted twice, and delete
// does nothing on a null pointer.
TForm1::~TForm1()
{
    // The decoder window and the comparison follow the capture, which goes before the window's
    // children do.
    delete Decoder;
    delete Compare;
    // Stores what is still waiting to be kept; the window that lists it goes first.
    delete Recordings;
    delete Kept;
}

void TForm1::BuildLayout()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(platform::ProgramVersion));
    // CustomizeWindowHint turns the default decorations off, leaving those listed: a title, the
    // system menu and a close button, but no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The positions below are all meant for this size. It is set before the move because the
    // placement takes size() into account.
    setFixedSize(1398, 425);
    // Without a screen the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(window::PlacedTopLeft(screen->availableGeometry(), size()));

    ButtonPanel = Place(new QFrame(this), "ButtonPanel", 0, 0, 1398, 57);
    ButtonPanel->setFrameShape(QFrame::Panel);
    ButtonPanel->setFrameShadow(QFrame::Raised);

    SampleLable = BoldLabel(ButtonPanel, "SampleLable", QStringLiteral("Abtastrate"), {24, 20, 59, 13});
    SampleRate = Place(new QComboBox(ButtonPanel), "SampleRate", 88, 17, 65, 21);
    // The font first: a font set later lays out every entry of the hidden list again.
    SampleRate->setFont(window::BoldFont());
    // The first entry added becomes the current one and signals currentIndexChanged;
    // SampleRateChange is not connected yet and so does not run.
    SampleRate->addItems(capture::SampleRateTexts());
    SampleRate->setMaxVisibleItems(16);
    SampleRate->setFocusPolicy(Qt::ClickFocus);

    TriggerMskLabel = BoldLabel(ButtonPanel, "TriggerMskLabel", QStringLiteral("Triggermaske"), {166, 20, 77, 13});
    TriggerMask = Place(new platform::MaskEdit(ButtonPanel), "TriggerMask", 248, 18, 65, 21);
    // One digit for each of the eight channels.
    TriggerMask->setText(QStringLiteral("00000000"));
    TriggerMask->setToolTip(QStringLiteral("offene Inputs auf 0 setzen!"));
    TriggerMask->setFont(window::BoldFont());
    TriggerMask->setFocusPolicy(Qt::ClickFocus);

    Startsampling = SpeedButton(ButtonPanel, "Startsampling", 328, 49);
    // The ampersand makes Alt+S press the button.
    Startsampling->setText(QStringLiteral("&Start"));
    Startsampling->setFont(window::BoldFont());
    // Off while the window is built, since the port is asked for only in FormCreate. BeginRun also
    // tests the port handle itself.
    Startsampling->setEnabled(false);

    // Shows the state of a run: lime once the request is sent, red from the first byte of the
    // answer, olive when the run has ended.
    LED1 = Place(new platform::Shape(ButtonPanel), "LED1", 384, 16, 25, 23);

    BtnStore = SpeedButton(ButtonPanel, "BtnStore", 432, 25);
    BtnStore->setIcon(window::FloppyDiskPicture());
    BtnStore->setIconSize({20, 20});
    BtnStore->setToolTip(QStringLiteral("Sampling speichern"));
    BtnLoad = SpeedButton(ButtonPanel, "BtnLoad", 456, 25);
    BtnLoad->setIcon(window::OpenFolderPicture());
    BtnLoad->setIconSize({16, 16});
    BtnLoad->setToolTip(QStringLiteral("Sampling laden"));

    Marker1 = ReadoutGroup(ButtonPanel, "Marker1", 496, 193, QColor(platform::Blue));
    // Positions inside a group count from the group's corner: 8 here is 496 + 8 = 504 in the
    // panel. The last field ends at 164 + 20 = 184, inside the group's 193.
    C1Time = ReadoutField(Marker1, "C1Time", 8, 16, 85);
    C1Byte = ReadoutField(Marker1, "C1Byte", 96, 16, 65);
    C1Chr = ReadoutField(Marker1, "C1Chr", 164, 16, 20);

    Marker2 = ReadoutGroup(ButtonPanel, "Marker2", 704, 193, QColor(platform::Green));
    C2Time = ReadoutField(Marker2, "C2Time", 8, 16, 85);
    C2Byte = ReadoutField(Marker2, "C2Byte", 96, 16, 65);
    C2Chr = ReadoutField(Marker2, "C2Chr", 164, 16, 20);

    Status = ReadoutGroup(ButtonPanel, "Status", 912, 281, palette().color(QPalette::WindowText));
    DeltaTime = ReadoutField(Status, "DeltaTime", 8, 16, 85);
    DeltaTime->setToolTip(QStringLiteral("Differenz Marker1 / Marker2"));
    Freq = ReadoutField(Status, "Freq", 96, 16, 85);
    TPos = ReadoutField(Status, "TPos", 184, 16, 85);
    TPos->setToolTip(QStringLiteral("Trigger Position"));
    // Has to come after ReadoutField, which gives the field the colour of its group.
    SetTextColour(TPos, QColor(platform::Red));

    ZoomX4 = Place(new QCheckBox(QStringLiteral("Zoom x4"), ButtonPanel), "ZoomX4", 1240, 18, 81, 17);
    ZoomX4->setFont(window::BoldFont());
    ZoomX4->setFocusPolicy(Qt::ClickFocus);
    // Read when Start is pressed and again after each capture, so clearing it during a series lets
    // the capture under way finish and then stops.
    Wiederholen = Place(new QCheckBox(QStringLiteral("Wiederholen"), ButtonPanel), "Wiederholen", 1240, 36, 81, 17);
    Wiederholen->setFont(window::BoldFont());
    Wiederholen->setFocusPolicy(Qt::ClickFocus);
    // The word is a few pixels wider than the box's place beside the indicator's usual gap.
    Wiederholen->setStyleSheet(QStringLiteral("spacing: 1px"));

    Dekoder = SpeedButton(ButtonPanel, "Dekoder", 1324, 68);
    Dekoder->setText(QStringLiteral("Dekoder"));
    Dekoder->setFont(window::BoldFont());
    Dekoder->setAutoRaise(true);

    // Under Dekoder, in what the panel leaves below it.
    Aufnahmen = Place(new QToolButton(ButtonPanel), "Aufnahmen", 1324, 41, 68, 15);
    // Set by hand because SpeedButton fixes top 16 and height 25. Dekoder ends at 16 + 25 = 41,
    // where this button begins, and 41 + 15 = 56 just stays inside the panel's 57.
    Aufnahmen->setFocusPolicy(Qt::NoFocus);
    Aufnahmen->setText(QStringLiteral("Aufnahmen"));
    Aufnahmen->setFont(window::BoldFont());
    Aufnahmen->setAutoRaise(true);
    Aufnahmen->setToolTip(QStringLiteral("Die letzten Aufnahmen (Strg+H)"));

    // Fills the gap between Status, which ends at 912 + 281 = 1193, and ZoomX4 at 1240: it runs
    // from 1196 to 1238.
    BtnPort = SpeedButton(ButtonPanel, "BtnPort", 1196, 42);
    BtnPort->setText(QStringLiteral("Port …"));
    BtnPort->setFont(window::BoldFont());
    BtnPort->setAutoRaise(true);
    // The shortcut belongs to the button, so it is dead while BeginRun has the button disabled,
    // and the port cannot be changed during a run.
    BtnPort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    BtnPort->setToolTip(QStringLiteral("Anderen Port wählen (Strg+P)"));

    PaintBox1 = Place(new window::PaintBox({display::DrawWidth, display::DigitalHeight}, this), "PaintBox1",
                      DigitalAreaLeft, 64, 1344, 197);
    PaintBox1->setToolTip(QStringLiteral("rechts/links Klick setzt Marker"));
    static constexpr int ChannelLabelLeft[capture::ChannelCount] = {1360, 1360, 1361, 1360, 1361, 1361, 1361, 1361};
    static constexpr const char* ChannelLabelName[capture::ChannelCount] = {"CH0", "CH1", "CH2", "CH3",
                                                                            "CH4", "CH5", "CH6", "CH7"};
    // The labels follow the traces 24 pixels apart: CH 0 at 72, CH 7 at 72 + 7 x 24 = 240, within
    // the digital area's 64 to 261.
    for (int k = 0; k < capture::ChannelCount; ++k)
        CH[k] = BoldLabel(this, ChannelLabelName[k], QStringLiteral("CH %1").arg(k),
                          {ChannelLabelLeft[k], 72 + 24 * k, 29, 13});

    PaintBox2 =
        Place(new window::PaintBox({display::DrawWidth, display::AnalogHeight}, this), "PaintBox2", 2, 264, 1345, 135);
    Analog = BoldLabel(this, "Analog", QStringLiteral("A N A L O G"), {1368, 288, 17, 89});
    // The blanks between the letters are the places to wrap at, so in 17 pixels of width the word
    // stands upright, a letter to a line.
    Analog->setWordWrap(true);
    Analog->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ScrollBar1 = Place(new platform::ScrollBar(Qt::Horizontal, this), "ScrollBar1", 48, 404, 1249, 16);
    // The range for the view without zoom, matching ZoomX4, which starts unchecked.
    ScrollBar1->setRange(0, capture::ScrollMaximum(false));
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);

    SRStart = ReadoutField(this, "SRStart", 0, 400, 41);
    SREnd = ReadoutField(this, "SREnd", 1304, 400, 41);
    for (QLineEdit* range : {SRStart, SREnd}) {
        range->setToolTip(QStringLiteral("SRAM Range"));
        range->setFont(window::BoldFont());
    }
    // The two ends of the first view, from sample 0 without zoom, agreeing with the scroll bar's
    // first position.
    SRStart->setText(QStringLiteral("0"));
    SREnd->setText(QString::number(capture::ViewEndFor(0, false)));

    // The range fields take the focus by click only, so Tab passes over them although they stand
    // in the order.
    setTabOrder(ScrollBar1, SRStart);
    setTabOrder(SRStart, SREnd);
    // Every text of the window sets its own font: given last, the plain face is not loaded only for
    // the line edits' first layout while they are built.
    setFont(window::RegularFont());
    // Last, so that its pictures are decoded beside the building of the rest.
    setWindowIcon(window::WindowIcon());
}

QFileDialog* TForm1::OpenDialog1()
{
    // Built once and owned by the form. The remembered folder is applied only at this first use;
    // afterwards the dialog goes on from where it was left.
    if (!OpenDialog1Built) {
        OpenDialog1Built = SamplingDialog(this, "OpenDialog1", QStringLiteral("Sampling laden"));
        OpenDialog1Built->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1Built->setFileMode(QFileDialog::AnyFile); // a name that does not exist may be typed
        if (const QString folder = window::RememberedFolder(window::LoadFolderName); !folder.isEmpty())
            OpenDialog1Built->setDirectory(folder);
    }
    return OpenDialog1Built;
}

QFileDialog* TForm1::SaveDialog1()
{
    if (!SaveDialog1Built) {
        SaveDialog1Built = SamplingDialog(this, "SaveDialog1", QStringLiteral("Sampling speichern"));
        SaveDialog1Built->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1Built->setFileMode(QFileDialog::AnyFile);
        // BtnStoreClick picks the format from the file name together with the filter selected
        // here, as no suffix is added to a typed name.
        SaveDialog1Built->setNameFilters(interchange::StoreFileFilters());
        if (const QString folder = window::RememberedFolder(window::SaveFolderName); !folder.isEmpty())
            SaveDialog1Built->setDirectory(folder);
    }
    return SaveDialog1Built;
}

void TForm1::ConnectHandlers()
{
    connect(Startsampling, &QToolButton::clicked, this, &TForm1::StartsamplingClick);
    connect(BtnStore, &QToolButton::clicked, this, &TForm1::BtnStoreClick);
    connect(BtnLoad, &QToolButton::clicked, this, &TForm1::BtnLoadClick);
    connect(TriggerMask, &platform::MaskEdit::Entered, this, &TForm1::TriggerMaskEnter);
    connect(TriggerMask, &platform::MaskEdit::Exited, this, &TForm1::TriggerMaskExit);
    // clicked comes from the user's action only; setChecked in code does not call the handler.
    connect(ZoomX4, &QCheckBox::clicked, this, &TForm1::ZoomX4Click);
    connect(Dekoder, &QToolButton::clicked, this, &TForm1::DekoderClick);
    connect(Aufnahmen, &QToolButton::clicked, this, &TForm1::AufnahmenClick);
    connect(BtnPort, &QToolButton::clicked, this, &TForm1::BtnPortClick);
    // Unlike clicked, valueChanged here and currentIndexChanged below also fire when code sets a
    // new value, so their handlers must cope with being called from the program's own updates.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(SampleRate, &QComboBox::currentIndexChanged, this, &TForm1::SampleRateChange);
    connect(PaintBox1, &window::PaintBox::MousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                // Set before the press is handled, so that PaintBox1MouseDown finds the new
                // channel. A press between or outside the traces keeps the channel marked before,
                // while the press itself is still passed on.
                if (const std::optional<int> channel = display::ChannelAtRow(pos.y()))
                    MarkedChannel = *channel;
                PaintBox1MouseDown(button, shift, pos.x(), pos.y());
            });
    // Asked with the mouse position; TraceFigures gives an empty text where there is no trace or
    // no sample.
    PaintBox1->SetHint([this](QPoint pos) { return TraceFigures(pos); });
    for (window::PaintBox* area : {PaintBox1, PaintBox2})
        connect(area, &window::PaintBox::WheelTurned, this, &TForm1::PaintBoxWheelTurned);
    ConnectShortcuts();
}
