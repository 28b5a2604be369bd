#include "StorageLogging.h"

Q_LOGGING_CATEGORY(lcStorage, "kalo.storage")
