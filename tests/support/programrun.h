#pragma once

#include <functional>

class MainWindow;

// For the tests that run the whole program in a child process of themselves.

// The program's main window once its start-up has made it; null before.
MainWindow *programWindow();

// Runs the program as its start-up does (Startup::run) and, once its event loop runs and its
// window is exposed, `user` inside it: a QtTest run, given the program's name as its only
// argument, that acts as the user. A failed user run ends the program with its result, which is
// then returned; else the program's own.
int runProgramWithUser(int argc, char **argv, const std::function<int(int argc, char **argv)> &user);
