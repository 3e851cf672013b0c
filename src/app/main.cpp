// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"
#include "app/create_form1.h"
#include "app/ending_signals.h"
#include "app/export_mode.h"
#include "app/program_start.h"
#include "app/qt_arguments.h"
#include "app/qt_notices.h"
#include "app/send_mode.h"
#include "app/standard_streams.h"
#include "app/stderr_complaint.h"
#include "app/virtual_board_mode.h"
#include "commands/picture_reading.h"
#include "picture/picture_frames.h"
#include "rescue/rescue_store.h"
#include "window/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything opens a descriptor: a closed stdin, stdout or stderr
    // would lend its number to the next one opened.
    StandardStreams::openClosedOnes();
    // Before any application object: Qt's notice of an unset
    // XDG_RUNTIME_DIR comes as one is made, in every mode.
    dropRuntimeFolderNotice();
    // Before any thread reads a picture (the window's reading, --send).
    PictureFrames::limitReadersMemory();

    // --help, --version and wrong arguments are answered before the
    // application object exists: they need no display.
    const CommandLine commandLine = parseCommandLine(commandLineArguments(argc, argv));
    if (commandLine.exits)
        return finishCommandLine(commandLine);
    // A mode that reads stdin or writes its result to stdout needs it open.
    if (const std::optional<QString> closed = StandardStreams::closedStreamProblem(commandLine)) {
        complainOnStderr(*closed);
        return 1;
    }
    // Sending from the command line needs no window and no display.
    if (commandLine.send)
        return runSendMode(argc, argv, *commandLine.send);
    // So does writing the frames as source code.
    if (commandLine.exportCode)
        return runExportMode(argc, argv, *commandLine.exportCode);
    if (commandLine.virtualBoard)
        return runVirtualBoardMode(argc, argv, commandLine.printFrames);

    // Declared before the application object, so that it outlives it.
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    prepareProgram();

    // Logout, shutdown, a closed terminal or Ctrl+C end the event loop
    // without closing the window: closing it could ask a question that
    // nobody is there to answer. Unsaved work stays in the emergency copy,
    // written at once, and is offered at the next start.
    EndingSignals endingSignals;
    QObject::connect(&endingSignals, &EndingSignals::endRequested, &app,
                     [] { QCoreApplication::exit(); });

    // The editor's mode alone keeps emergency copies.
    RescueStore rescueStore;
    EditorStart start;
    start.patternFile = commandLine.patternFile;
    start.portName = commandLine.portName;
    start.rescueStore = &rescueStore;
    start.endingSignals = &endingSignals;
    auto form = createForm1(start);
    form->show();
    const int status = QApplication::exec();

    // The window takes the port layer with it: the port closes, its line
    // settings come back and its lock goes.
    form.reset();
    // A picture whose reading was cancelled may still be being read: its
    // thread is waited for while Qt's image readers are still loaded.
    PictureReading::waitForAll();
    endingSignals.endAsSignalled();
    return status;
}
