// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder part's controls and where they sit.
#include "window/DecoderPanel.h"

#include "display/ViewGeometry.h"
#include "window/AnnotationFinder.h"
#include "window/AnnotationStrip.h"
#include "window/CaptureOverview.h"
#include "window/DecoderSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace window {

// Creates the decoder part's controls and arranges them in two bands: filter, decoder lists,
// settings and finder side by side on top, the annotation strip with the overview below. The
// controls are kept in members for the panel's other code, while the layouts and the settings'
// scroll area are only local, since Qt's parent ownership keeps them alive. It connects no
// signals. Capture and StripIndent must be set before the call, and it may run only once per
// panel, because a widget takes just one top-level layout.
void DecoderPanel::BuildLayout()
{
    Filter = new QLineEdit(this);
    Filter->setObjectName(QStringLiteral("Filter"));
    Filter->setPlaceholderText(QStringLiteral("Filter"));
    Filter->setClearButtonEnabled(true);
    Available = new QListWidget(this);
    Available->setObjectName(QStringLiteral("Available"));
    AddButton = new QPushButton(QStringLiteral("Hinzufügen"), this);
    StackButton = new QPushButton(QStringLiteral("Aufsetzen"), this);
    StackButton->setToolTip(QStringLiteral("Auf den gewählten Dekoder setzen"));
    RemoveButton = new QPushButton(QStringLiteral("Entfernen"), this);
    Layers = new QListWidget(this);
    Layers->setObjectName(QStringLiteral("Layers"));
    Settings = new DecoderSettings(this);
    Strip = new AnnotationStrip(this);
    Finder = new AnnotationFinder(this);
    Overview = new CaptureOverview(Capture, display::DrawWidth, this);

    auto* choose = new QVBoxLayout;
    choose->addWidget(Filter);
    choose->addWidget(Available);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {AddButton, StackButton, RemoveButton})
        buttons->addWidget(button);
    choose->addLayout(buttons);

    auto* used = new QVBoxLayout;
    used->addWidget(new QLabel(QStringLiteral("Dekoder"), this));
    used->addWidget(Layers);

    auto* settingsArea = new QScrollArea(this);
    // The scroll area takes over Settings as its child. Being resizable, it fits the form to its
    // size again whenever DecoderSettings::Show rebuilds the rows; otherwise the form would keep
    // its old size.
    settingsArea->setWidget(Settings);
    settingsArea->setWidgetResizable(true);

    auto* top = new QHBoxLayout;
    // The stretches 3, 2, 3 and 8 share out the width: of 1600 pixels the finder gets about 800
    // and the list of used decoders about 200, before spacing and least sizes.
    top->addLayout(choose, 3);
    top->addLayout(used, 2);
    top->addWidget(settingsArea, 3);
    top->addWidget(Finder, 8);

    StripArea = new QScrollArea(this);
    StripArea->setObjectName(QStringLiteral("StripArea"));
    // Not made resizable, unlike the settings' area, so the strip keeps its own width and its
    // columns are not stretched.
    StripArea->setWidget(Strip);
    // The height is read from the strip at this point, so the strip must exist already.
    StripArea->setFixedHeight(Strip->ShownHeight());
    StripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StripArea->setFrameShape(QFrame::NoFrame);

    // The strip starts where the digital area starts in the main window, so that a window
    // straight below it shows each sample in the same screen column.
    auto* stripColumn = new QVBoxLayout;
    stripColumn->addWidget(StripArea);
    // Aligned left without stretch, the overview keeps its own width and begins at the same column
    // as the strip above it.
    stripColumn->addWidget(Overview, 0, Qt::AlignLeft);
    auto* stripRow = new QHBoxLayout;
    stripRow->addSpacing(StripIndent);
    stripRow->addLayout(stripColumn);

    // The side margins belong to the top band alone. A left margin on the whole layout would add
    // to StripIndent and shift the strip off its column.
    top->setContentsMargins(6, 0, 6, 0);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 6, 0, 0);
    // The top band takes all spare height; the strip row gets only what it needs.
    whole->addLayout(top, 1);
    whole->addLayout(stripRow);
}

} // namespace window
