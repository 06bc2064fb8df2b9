#pragma once
// The programs' log: one category per area, named qo.<area>, for what is worth a bug report.
// Quiet unless the user turns it on: QT_LOGGING_RULES='qo.*=true' (or 'qo.mci=true',
// 'qo.*.critical=true;qo.*.warning=true', ...) prints each message on standard error after its
// category name.
// An area's category lives here; another area adds one line below and one in log.cpp.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(qoMci)      // the media device, FFmpeg's own messages included
Q_DECLARE_LOGGING_CATEGORY(qoPlayer)   // the player
Q_DECLARE_LOGGING_CATEGORY(qoCatalog)  // the catalog

// Defines a category of the log: QO_LOG_CATEGORY(qoArea, "area") names it "qo.area", silent
// by default.
#define QO_LOG_CATEGORY(name, area) Q_LOGGING_CATEGORY(name, "qo." area, QtFatalMsg)
