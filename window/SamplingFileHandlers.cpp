// SPDX-License-Identifier: GPL-3.0-or-later
// Storing and loading the capture through the file dialogs.
#include "window/Unit1.h"

#include "capture/FileStore.h"
#include "capture/SampleRates.h"
#include "capture/SamplingFile.h"
#include "interchange/CaptureFileBytes.h"
#include "interchange/CaptureLoad.h"
#include "interchange/StoreFormat.h"
#include "platform/ErrorBox.h"
#include "window/PaintBox.h"
#include "window/Remembered.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSignalBlocker>

namespace {

// The dialog's folder is kept for the next session under its name.
QString ChosenFile(QFileDialog* dialog, const QString& remembered)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QString path = dialog->selectedFiles().value(0);
    if (!path.isEmpty())
        window::RememberFolderOf(remembered, path);
    return path;
}

// The capture as it was shown when Store was pressed; a run may end while the dialog is open.
struct StoredCapture {
    capture::Recording recording;
    QImage picture;
};

// The client area as shown: the areas give their kept pictures, their paint handler draws nothing anew.
QImage ShownPicture(TForm1& form)
{
    const QSignalBlocker digital(form.PaintBox1);
    const QSignalBlocker analog(form.PaintBox2);
    return form.grab().toImage();
}

QByteArray PngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray FileContent(interchange::StoreFormat format, const StoredCapture& shown)
{
    if (format == interchange::StoreFormat::Png)
        return PngBytes(shown.picture);
    const capture::Recording& r = shown.recording;
    return interchange::CaptureFileBytes(format, r.Samples, r.TriggerPos, r.RateIndex, QDateTime::currentDateTime());
}

} // namespace

void TForm1::BtnStoreClick()
{
    const StoredCapture shown{Capture.Whole(), ShownPicture(*this)};
    const QString path = ChosenFile(SaveDialog1(), window::SaveFolderName);
    if (path.isEmpty())
        return;

    const auto format = interchange::StoreFormatFor(path, SaveDialog1()->selectedNameFilter());
    if (const auto error = capture::StoreFile(path, FileContent(format, shown)))
        platform::ShowIoError(this, *error);
}

void TForm1::BtnLoadClick()
{
    if (RunInProgress())
        return;
    const QString path = ChosenFile(OpenDialog1(), window::LoadFolderName);
    if (path.isEmpty())
        return;

    const interchange::CaptureLoad read = interchange::LoadCaptureFile(path);
    if (read.error) {
        platform::ShowIoError(this, *read.error);
        return;
    }
    if (read.refused) {
        platform::ShowErrorText(this, interchange::LoadRefusalText(*read.refused));
        return;
    }
    Capture.SetRecording(
        {read.record.samples, read.record.triggerPos, capture::RateSelection(read.record.rateIndex), 0});
    // A file has no trigger mask.
    KeepShown(QFileInfo(path).fileName(), 0);
}
