// From the port prompt being accepted to the first picture on screen, and the memory the window
// then holds, against the simulated device.
#include "link/PortDevice.h"
#include "platform/PaintBox.h"
#include "sim/Device.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

double ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : -1;
}

void BM_PromptToFirstPicture(benchmark::State& state)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    sim::Device device;
    QDir().mkpath(devlink::PortLinkFolder());
    QFile::link(device.SlavePath(), devlink::PortLinkFolder() + QStringLiteral("/COM6"));

    for (auto _ : state) {
        QElapsedTimer sinceAccept;
        QTimer::singleShot(0, [&sinceAccept] {
            if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                sinceAccept.start();
                prompt->accept();
            }
        });
        TForm1 form;
        bool painted = false;
        QObject::connect(form.PaintBox1, &platform::PaintBox::Painting, [&painted] { painted = true; });
        form.show();
        while (!painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(sinceAccept.nsecsElapsed()) / 1e9);
    }
    state.counters["resident_MiB"] = ResidentMiB();
}

} // namespace

BENCHMARK(BM_PromptToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
