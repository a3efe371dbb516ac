// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/DecoderWindowFixture.h"

#include "decode/AnnotationModel.h"
#include "decode/DecoderCatalog.h"
#include "sim/Answer.h"
#include "tests/support/PromptAnswer.h"
#include "window/AnnotationFinder.h"
#include "window/DecoderPanel.h"
#include "window/DecoderWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace testsupport {

// Supplies simulated input, a main window to decode it in, and readers for the table as shown. A
// test class calls PrepareProcess once, then OpenMainWindow and OpenPanel before a test and
// CloseMainWindow after it. Results arrive by signal, so a change that decodes again goes through
// WaitForResult before the table is read.
capture::SampleArray DemoCapture()
{
    return sim::TriggeredCapture(sim::SourceFor(sim::Pattern::Demo, 0), sim::TriggerSearchSamples, 0).Samples;
}

decode::DecoderStack DemoUart()
{
    return {{{QStringLiteral("uart"),
              {{QStringLiteral("rx"), 0}},
              {{QStringLiteral("baudrate"), 100000}, {QStringLiteral("format"), QStringLiteral("ascii")}}}}};
}

int ShownRows(const window::DecoderPanel& panel)
{
    return panel.Finder->Shown().rowCount();
}

QString Cell(const window::DecoderPanel& panel, int row, int column)
{
    return panel.Finder->Shown().index(row, column).data().toString();
}

// The table's text column, for the rows of one annotation class.
QString TableTexts(const window::DecoderPanel& panel, const QString& classId)
{
    QString texts;
    for (int row = 0; row < ShownRows(panel); ++row) {
        // The table can be filtered and sorted, so a shown row is no index into the annotations
        // until AnnotationOfRow maps it.
        const decode::Annotation& a = panel.Result().annotations[std::size_t(panel.Finder->AnnotationOfRow(row))];
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) == classId)
            texts += Cell(panel, row, decode::AnnotationModel::TextColumn);
    }
    return texts;
}

int RowOfText(const window::DecoderPanel& panel, const QString& text)
{
    // Whole cells are compared, and rows filtered out are not found.
    for (int row = 0; row < ShownRows(panel); ++row)
        if (Cell(panel, row, decode::AnnotationModel::TextColumn) == text)
            return row;
    return -1;
}

bool WaitForResult(window::DecoderPanel* panel, const std::function<void()>& change)
{
    // The spy listens before change runs. A result shown during change is seen by the count, which
    // wait() would miss, as it needs a new emission.
    QSignalSpy shown(panel, &window::DecoderPanel::ResultShown);
    change();
    return shown.count() > 0 || shown.wait(20000);
}

void DecoderWindowFixture::PrepareProcess()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void DecoderWindowFixture::OpenMainWindow()
{
    AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Set before NewCapture, which copies the form's rate index into the recording.
    form_->SampleRate->setCurrentIndex(0);
    NewCapture(DemoCapture());
}

void DecoderWindowFixture::CloseMainWindow()
{
    form_.reset();
}

void DecoderWindowFixture::NewCapture(const capture::SampleArray& samples)
{
    form_->Capture.SetRecording({samples, 0, form_->Capture.RateIndex(), 0});
}

window::DecoderPanel* DecoderWindowFixture::OpenPanel()
{
    form_->Dekoder->click();
    if (!form_->DecoderWindow())
        return nullptr;
    window::DecoderPanel* panel = form_->DecoderWindow()->Decoders;
    QSignalSpy listed(panel, &window::DecoderPanel::DecodersListed);
    // With a list already there the wait is skipped, since no further signal need come.
    if (!panel->HasDecoderList() && !listed.wait(20000))
        return nullptr;
    return panel;
}

} // namespace testsupport
