#pragma once

// Makes the running test function fail on any warning of the QML engine or of the program's QML
// files (a module that is not installed among them), as the smoke test does. Call it from init():
// the check lasts for one test function.
void failOnQmlWarnings();
