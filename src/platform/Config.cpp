#include "platform/Config.h"
