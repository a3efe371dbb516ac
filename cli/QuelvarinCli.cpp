// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli: captures, conversions and analysis without the window, for scripts and test rigs.
#include "cli/CaptureCommand.h"
#include "cli/CliArguments.h"
#include "cli/CompareCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/DecodeCommand.h"
#include "cli/DecodersCommand.h"
#include "cli/MeasureCommand.h"
#include "cli/PortsCommand.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Parses the command line into one of several argument types and runs the command that belongs to
// it, whose result becomes the exit code. Dispatch joins the lambdas into one object with an
// overload for each argument type, and std::visit picks the overload by the type held.
template <class... Handlers>
struct Dispatch : Handlers... {
    using Handlers::operator()...;
};

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before arguments() is called, which reads the command line from it.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelvarin-cli"));
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(QCoreApplication::arguments());
    // Without a command there is only text to print: requested help goes to standard output with
    // code 0, bad usage to standard error with code 2.
    if (!parsed.Run) {
        std::fputs(qPrintable(parsed.Usage), parsed.BadUsage ? stderr : stdout);
        return parsed.BadUsage ? 2 : 0;
    }
    // A command type added to the variant without a handler here does not compile.
    return std::visit(Dispatch{
                          [](const cli::CaptureArguments& arguments) { return cli::RunCapture(arguments); },
                          [](const cli::ConvertArguments& arguments) { return cli::RunConvert(arguments); },
                          [](const cli::MeasureArguments& arguments) { return cli::RunMeasure(arguments); },
                          [](const cli::DecodeArguments& arguments) { return cli::RunDecode(arguments); },
                          [](const cli::PortsArguments& arguments) { return cli::RunPorts(arguments); },
                          [](const cli::DecodersArguments& arguments) { return cli::RunDecoders(arguments); },
                          [](const cli::CompareArguments& arguments) { return cli::RunCompare(arguments); },
                      },
                      *parsed.Run);
}
