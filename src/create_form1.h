#pragma once

#include <memory>

class Form1;

// Builds the program's window and connects every button to its command.
// main() and the tests build the window through this one function.
std::unique_ptr<Form1> createForm1();
