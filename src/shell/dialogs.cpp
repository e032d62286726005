/*
 * Gives the abstract dialog interface its one out-of-line member, the virtual destructor.
 */
#include "shell/dialogs.h"

Dialogs::~Dialogs() = default;
