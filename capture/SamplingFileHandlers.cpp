// Storing and loading the capture through the file dialogs.
#include "window/Unit1.h"

#include "capture/SampleRates.h"
#include "capture/SamplingFile.h"
#include "capture/VcdExport.h"
#include "platform/IoError.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>

namespace {

// Moves the capture between the window's state and a file the user picks; an empty path means the
// dialog was cancelled and nothing happens. Storing builds the whole content in memory first and
// then hands it over for writing in one call. Loading reads a complete record first and changes
// the window only when no error came back, so a failed read leaves the shown capture as it was.
QString ChosenFile(QFileDialog* dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

} // namespace

void TForm1::BtnStoreClick()
{
    const QString path = ChosenFile(SaveDialog1());
    if (path.isEmpty())
        return;

    const int rateIndex = SampleRate->currentIndex();
    QByteArray content;
    // The chosen name filter decides the format, not the path's extension: with any other filter a
    // sampling file is written.
    if (SaveDialog1()->selectedNameFilter() == capture::VcdFileFilter) {
        content = capture::WriteVcd(Capture.Samples, Capture.TriggerPos, rateIndex, QDateTime::currentDateTime());
    } else {
        content = capture::ToByteArray(capture::EncodeSamplingFile(rateIndex, Capture.TriggerPos, Capture.Samples));
    }
    if (const auto error = capture::StoreFile(path, content))
        platform::ShowIoError(this, *error);
}

void TForm1::BtnLoadClick()
{
    if (RunInProgress())
        return;
    const QString path = ChosenFile(OpenDialog1());
    if (path.isEmpty())
        return;

    const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
    if (read.error) {
        platform::ShowIoError(this, *read.error);
        return;
    }
    const int rateIndex = read.record.rateIndex;
    // A stored 255, which is what a selection of -1 turns into, fails the test and becomes -1
    // again.
    SampleRate->setCurrentIndex(rateIndex < capture::SampleRateCount ? rateIndex : -1);
    Capture.TriggerPos = read.record.triggerPos;
    Capture.Samples = read.record.samples;
    DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}
