// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Form1;
class PortListing;
class PortThread;

// The port's commands run the port library on the port's own thread
// (PortThread), so that the window goes on answering while bytes go out.

// Command4, "OPEN  COM": opens the window's port choice (what Text1 shows)
// at 9600 baud, 8N1, raises DTR and RTS and reports "COM <Text1>
// geöffnet." in Label1. A port
// that cannot be opened is reported by the message box "Schnittstelle nicht
// verfügbar", which says below why, with the ports that `found` lists, and
// by one line on stderr; Label1 then keeps its text. Should the port's device
// go away later, Label1 reports "COM <name> geschlossen" with the name the
// port was opened under. Waits for the frames queued before it. A port that
// opens is remembered as the last one (LastPort).
void openPort(Form1 &form, PortThread &port, const PortListing &found);

// Command5, "CLOSE COM": once the queued frames are out, drops DTR, closes
// the port and reports "COM <Text1> geschlossen" in Label1.
void closePort(Form1 &form, PortThread &port);

// Command3, "Muster an Controller übertragen": queues entries 1 to 24 of the
// byte list as it stands at the click, one byte each, with a short pause
// after each, and returns at once.
void transmitPattern(Form1 &form, PortThread &port);

// Tells over the window that the line took no data, so that a frame was
// dropped (PortThread::lineStalled).
void reportStalledLine(Form1 &form);
