#pragma once

#include <QtGlobal>

#include <functional>

// The few system calls of the camera worker thread.

// Blocks the calling thread.
void sleepMs(int ms);

// Milliseconds since program start as a wrapping 32-bit count; compare with unsigned subtraction.
quint32 tickCountMs();

// Replaces the clock behind tickCountMs (tests); an empty function restores the real one.
void setTickCountSource(std::function<quint32()> source);

// Delivers the camera SDK's pending callbacks on the calling thread, waiting at most `timeoutMs`
// for one to arrive. Returns whether any was delivered.
bool pumpMessages(int timeoutMs);
