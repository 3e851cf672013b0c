// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A program that keeps an emergency copy as the editor does: its folder
// from the environment, one change, the copy 2 s later; then it waits to
// be ended. The state is stateNumber(N) for the N given as its argument.
#include "rescue/rescue_keeper.h"
#include "rescue/rescue_store.h"

#include "rescue_fixture.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int number = arguments.size() > 1 ? arguments.at(1).toInt() : 0;
    RescueStore store;
    const RescueState state = stateNumber(number);
    RescueKeeper keeper(store, [&state] { return std::optional<RescueState>(state); });
    keeper.changed();
    return application.exec();
}
