/*
 * Holds the single definition of each log category that log.h declares.
 */
#include "platform/log.h"

QO_LOG_CATEGORY(qoMci, "mci")
QO_LOG_CATEGORY(qoPlayer, "player")
QO_LOG_CATEGORY(qoCatalog, "catalog")
