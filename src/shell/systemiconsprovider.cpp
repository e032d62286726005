#include "shell/systemiconsprovider.h"
