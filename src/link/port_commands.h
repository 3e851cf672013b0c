#pragma once

class Form1;
class PortLibrary;
class PortListing;

// Command4, "OPEN  COM": opens the port named by Text1 at 9600 baud, 8N1,
// raises DTR and RTS and reports "COM <Text1> geöffnet." in Label1. A port
// that cannot be opened is reported by the message box "Schnittstelle nicht
// verfügbar", which says below why, with the ports that `found` lists, and
// by one line on stderr; Label1 then keeps its text. Should the port's device
// go away later, Label1 reports "COM <Text1> geschlossen".
void openPort(Form1 &form, PortLibrary &port, const PortListing &found);

// Command5, "CLOSE COM": drops DTR, closes the port and reports
// "COM <Text1> geschlossen" in Label1.
void closePort(Form1 &form, PortLibrary &port);

// Command3, "Muster an Controller übertragen": sends entries 1 to 24 of the
// byte list, one byte each, with a short pause after each.
void transmitPattern(Form1 &form, PortLibrary &port);
