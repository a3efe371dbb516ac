// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DecoderPanel.h"

#include "decode/DecoderCatalog.h"
#include "decode/InstanceNames.h"
#include "decode/RadixTexts.h"
#include "display/ViewGeometry.h"
#include "measure/MeasureRange.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/DecoderSettings.h"
#include "window/StripLayout.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

namespace window {
namespace {

// Turns edits of the decoder stacks and changes of the capture into decode requests, and hands the
// results to the strip and the finder. Stacks is the model: the layer list is rebuilt from it, and
// its items carry the indices that lead back into it. Edits by the user pass through Edited, which
// decodes and emits StacksEdited; SetConfig and changes of the capture decode without that signal.
// The worker answers later, so ShowResult reads a result with the configuration, rate and trigger
// saved when it was requested. Until ListDecoders succeeds, Listed is false and the buttons stay
// off.
constexpr int StackRole = Qt::UserRole;
constexpr int LayerRole = Qt::UserRole + 1;

} // namespace

DecoderPanel::DecoderPanel(capture::ShownCapture& shown, int stripIndent, QWidget* parent, decode::RunFunction run)
    : QWidget(parent), Capture(shown), StripIndent(stripIndent), Worker(new decode::DecodeWorker(this, std::move(run)))
{
    setObjectName(QStringLiteral("DecoderPanel"));
    // Comes first, because the lines below already use the child widgets.
    BuildLayout();
    // The decoders load on the worker's thread; the window is usable meanwhile.
    Available->addItem(QStringLiteral("Dekoder werden geladen …"));
    // Without flags the placeholder cannot be chosen, and AddSingleMatch passes over it.
    Available->item(0)->setFlags(Qt::NoItemFlags);
    connect(Worker, &decode::DecodeWorker::CatalogReady, this, &DecoderPanel::ListDecoders);
    // Started only after CatalogReady is connected, so the signal cannot be missed.
    Worker->Start();
    connect(Filter, &QLineEdit::textChanged, this, &DecoderPanel::FilterDecoders);
    connect(Filter, &QLineEdit::returnPressed, this, &DecoderPanel::AddSingleMatch);
    connect(Available, &QListWidget::currentRowChanged, this, &DecoderPanel::UpdateButtons);
    connect(Available, &QListWidget::itemDoubleClicked, this, &DecoderPanel::AddDecoder);
    connect(AddButton, &QPushButton::clicked, this, &DecoderPanel::AddDecoder);
    connect(StackButton, &QPushButton::clicked, this, &DecoderPanel::StackDecoder);
    connect(RemoveButton, &QPushButton::clicked, this, &DecoderPanel::RemoveLayer);
    connect(Layers, &QListWidget::currentRowChanged, this, &DecoderPanel::ShowChosenLayer);
    // The whole setup of the chosen layer is replaced. The list is not rebuilt, so the selection
    // and the settings being edited stay as they are.
    connect(Settings, &DecoderSettings::Changed, this, [this](const decode::DecoderSetup& setup) {
        const QListWidgetItem* item = Layers->currentItem();
        if (!item)
            return;
        Stacks[item->data(StackRole).toUInt()].layers[item->data(LayerRole).toUInt()] = setup;
        Edited();
    });
    // Only where the list has the focus: elsewhere Entf edits text.
    connect(new QShortcut(QKeySequence::Delete, Layers, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, &DecoderPanel::RemoveLayer);
    connect(Finder, &AnnotationFinder::AnnotationWanted, this, &DecoderPanel::ShowAnnotation);
    connect(Finder, &AnnotationFinder::AnnotationChosen, Strip, &AnnotationStrip::SetChosen);
    // The choice runs through the finder: the strip hands its clicks to Choose and takes its
    // outline from AnnotationChosen.
    connect(Strip, &AnnotationStrip::AnnotationClicked, Finder, &AnnotationFinder::Choose);
    connect(Worker, &decode::DecodeWorker::ResultReady, this, &DecoderPanel::ShowResult);

    connect(&Capture, &capture::ShownCapture::Changed, this, &DecoderPanel::FollowCapture);
    RequestedRate = Capture.RateIndex();
    RequestedTrigger = Capture.TriggerPos();
    Finder->SetResult({}, {}, RequestedRate, RequestedTrigger);
    // Changed reports later changes only, so view, markers and buttons are brought up to date by
    // hand once.
    FollowView();
    FollowMarkers();
    UpdateButtons();
}

void DecoderPanel::ListDecoders()
{
    Available->clear();
    if (const auto& failure = Worker->StartFailure()) {
        Available->addItem(QStringLiteral("Dekoder nicht verfügbar: %1").arg(*failure));
        Available->item(0)->setFlags(Qt::NoItemFlags);
        // Listed stays false, which keeps the three buttons disabled and the settings empty.
        return;
    }
    for (const decode::DecoderInfo& info : decode::InstalledDecoders()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 – %2").arg(info.id, info.longName), Available);
        item->setData(Qt::UserRole, info.id);
        item->setToolTip(info.description);
    }
    // Set before the calls below, since ShowChosenLayer and UpdateButtons treat false as having no
    // decoders. The signal goes out last, so a receiver can call SetConfig at once.
    Listed = true;
    // Applies what was typed into the filter while the decoders were loading.
    FilterDecoders(Filter->text());
    ShowChosenLayer();
    emit DecodersListed();
}

void DecoderPanel::FilterDecoders(const QString& text)
{
    for (int i = 0; i < Available->count(); ++i)
        Available->item(i)->setHidden(!Available->item(i)->text().contains(text, Qt::CaseInsensitive));
}

// Acts only when exactly one enabled decoder passes the filter; a second match ends it without a
// choice.
void DecoderPanel::AddSingleMatch()
{
    QListWidgetItem* single = nullptr;
    for (int i = 0; i < Available->count(); ++i) {
        QListWidgetItem* item = Available->item(i);
        if (item->isHidden() || !(item->flags() & Qt::ItemIsEnabled))
            continue;
        if (single)
            return;
        single = item;
    }
    if (!single)
        return;
    // A change of the current row runs UpdateButtons at once, so the button tested next already
    // speaks for this decoder.
    Available->setCurrentItem(single);
    if (AddButton->isEnabled())
        AddDecoder();
}

void DecoderPanel::SetConfig(const decode::DecodeConfig& config)
{
    Stacks = config;
    ListLayers(0, 0);
    Redecode();
}

void DecoderPanel::AddDecoder()
{
    const QListWidgetItem* chosen = Available->currentItem();
    // The filter can hide the current item without deselecting it; a decoder out of sight is not
    // added.
    if (!Listed || !chosen || chosen->isHidden())
        return;
    Stacks.push_back({{{chosen->data(Qt::UserRole).toString(), {}, {}}}});
    ListLayers(int(Stacks.size()) - 1, 0);
    Edited();
}

void DecoderPanel::StackDecoder()
{
    const QListWidgetItem* chosen = Available->currentItem();
    const QListWidgetItem* layer = Layers->currentItem();
    if (!Listed || !chosen || !layer)
        return;
    const int stack = layer->data(StackRole).toInt();
    auto& layers = Stacks[std::size_t(stack)].layers;
    // The new layer goes on top of the stack whichever of its layers is chosen: with layer 0 of
    // three chosen, it becomes layer 3.
    layers.push_back({chosen->data(Qt::UserRole).toString(), {}, {}});
    ListLayers(stack, int(layers.size()) - 1);
    Edited();
}

void DecoderPanel::RemoveLayer()
{
    const QListWidgetItem* layer = Layers->currentItem();
    if (!layer)
        return;
    // What sat on the layer reads nothing any more and goes with it.
    const auto stack = layer->data(StackRole).toUInt();
    const auto index = layer->data(LayerRole).toUInt();
    auto& layers = Stacks[stack].layers;
    // Removing layer 1 of three leaves layer 0 alone. Removing layer 0 empties the stack, which
    // then goes too, because UpdateButtons takes back() of a stack's layers.
    layers.erase(layers.begin() + index, layers.end());
    if (layers.empty())
        Stacks.erase(Stacks.begin() + stack);
    ListLayers(0, 0);
    Edited();
}

void DecoderPanel::ListLayers(int selectStack, int selectLayer)
{
    // Clearing and selecting would otherwise run ShowChosenLayer on a half-built list; it is
    // called once at the end instead.
    const QSignalBlocker blocker(Layers);
    Layers->clear();
    const decode::InstanceNameList names = decode::InstanceNames(Stacks);
    for (std::size_t s = 0; s < Stacks.size(); ++s)
        for (std::size_t l = 0; l < Stacks[s].layers.size(); ++l) {
            const QString indent(int(l) * 3, u' ');
            auto* item =
                new QListWidgetItem(indent + (l ? QStringLiteral("↳ ") : QString()) + names[s][l].name, Layers);
            // These indices hold only while Stacks keeps its shape, so adding or removing layers
            // must be followed by ListLayers before an item is read again.
            item->setData(StackRole, int(s));
            item->setData(LayerRole, int(l));
            if (int(s) == selectStack && int(l) == selectLayer)
                Layers->setCurrentItem(item);
        }
    ShowChosenLayer();
}

void DecoderPanel::ShowChosenLayer()
{
    const QListWidgetItem* item = Layers->currentItem();
    if (!item || !Listed) {
        Settings->Show(nullptr, {}, false);
    } else {
        const int layer = item->data(LayerRole).toInt();
        const decode::DecoderSetup& setup = Stacks[item->data(StackRole).toUInt()].layers[std::size_t(layer)];
        Settings->Show(decode::FindDecoder(setup.id), setup, layer == 0);
    }
    UpdateButtons();
}

void DecoderPanel::UpdateButtons()
{
    if (!Listed) {
        for (QPushButton* button : {AddButton, StackButton, RemoveButton})
            button->setEnabled(false);
        return;
    }
    const QListWidgetItem* chosen = Available->currentItem();
    const decode::DecoderInfo* candidate =
        chosen ? decode::FindDecoder(chosen->data(Qt::UserRole).toString()) : nullptr;
    // A new stack starts from the capture's samples, so its first decoder has to take "logic" as
    // input.
    AddButton->setEnabled(candidate && candidate->inputs.contains(QStringLiteral("logic")));
    const QListWidgetItem* layer = Layers->currentItem();
    const decode::DecoderInfo* top = nullptr;
    if (layer)
        top = decode::FindDecoder(Stacks[layer->data(StackRole).toUInt()].layers.back().id);
    // Tested against the top layer, not the chosen one, since StackDecoder appends there.
    StackButton->setEnabled(candidate && top && decode::CanStack(*top, *candidate));
    RemoveButton->setEnabled(layer != nullptr);
}

void DecoderPanel::FollowCapture(capture::ShownCapture::Changes what)
{
    using Change = capture::ShownCapture::Change;
    using Changes = capture::ShownCapture::Changes;
    if (what & (Changes(Change::Samples) | Change::Rate | Change::Trigger))
        Redecode();
    if (what & (Changes(Change::View) | Change::Zoom))
        FollowView();
    // Markers are kept as columns, so scrolling or zooming puts other samples under them even when
    // they stand still.
    if (what & (Changes(Change::View) | Change::Zoom | Change::Markers))
        FollowMarkers();
}

void DecoderPanel::Edited()
{
    Redecode();
    emit StacksEdited();
}

void DecoderPanel::Redecode()
{
    // Stacks may be edited before the answer arrives; the copy still names the layers the result
    // was made from.
    RequestedConfig = Stacks;
    RequestedRate = Capture.RateIndex();
    RequestedTrigger = Capture.TriggerPos();
    Worker->Request(Stacks, Capture.Samples(), RequestedRate);
}

void DecoderPanel::ShowResult(quint64, const decode::DecodeResult& result)
{
    Shown = decode::InRadixes(result, RequestedConfig);
    const decode::InstanceNameList names = decode::InstanceNames(RequestedConfig);
    Strip->SetResult(Shown, names);
    // The height depends on the rows just set, so it follows SetResult.
    StripArea->setFixedHeight(Strip->ShownHeight());
    Finder->SetResult(Shown, names, RequestedRate, RequestedTrigger);
    UpdateButtons();
    emit ResultShown();
}

void DecoderPanel::FollowView()
{
    Strip->SetView(Capture.ViewStart(), display::PixelsPerSample(Capture.Zoom()));
}

void DecoderPanel::FollowMarkers()
{
    // The samples under the markers, as the measurements take them.
    const auto underMarker = [&](int x) {
        return display::SampleAtColumn(Capture.ViewStart(), display::PixelsPerSample(Capture.Zoom()), x);
    };
    const measure::SampleRange range =
        measure::RangeBetweenMarkers(underMarker(Capture.Marker1X()), underMarker(Capture.Marker2X()));
    Finder->SetMarkerSpan({range.First, range.Last});
}

void DecoderPanel::ShowAnnotation(int annotation)
{
    // Catches -1 for none and an index beyond the result now shown.
    if (annotation < 0 || std::size_t(annotation) >= Shown.annotations.size())
        return;
    const decode::Annotation& a = Shown.annotations[std::size_t(annotation)];
    const ViewChoice view = ViewForAnnotation(a.start, a.end, Capture.ViewStart(), Capture.Zoom());
    Capture.SetViewAndMarkers(view.viewStart, view.marker1X, view.marker2X);
}

} // namespace window
