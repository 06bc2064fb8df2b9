#pragma once
// A fake MCI device for a player session: records every command string and answers the status
// queries from its fields; the clock only moves when the MCI routines wait.
#include "player/engine/MCI_Sub.h"

#include <QStringList>

namespace playertest {

struct FakeMci {
  QStringList commands;
  qint64 tick = 0;             // ms, advanced by waits
  int waits = 0;               // waits for a change of the device
  QString mode = QStringLiteral("stopped");
  QString modeOnPlay = QStringLiteral("playing");
  qint32 position = 0;
  QString whereSource = QStringLiteral("0 0 320 240");
  QStringList failing;         // command prefixes that fail

  player::MciBackend backend() {
    player::MciBackend b;
    b.send = [this](const QString& command, QString* reply) { return answer(command, *reply); };
    b.errorString = [](unsigned code) { return QStringLiteral("error %1").arg(code); };
    b.tickMs = [this] { return tick; };
    b.waitForChange = [this](const QString&, int ms) {
      ++waits;
      tick += ms;
    };
    b.timeOfDay = [] { return QTime(21, 35, 4); };
    return b;
  }

  // Commands other than status queries, in order.
  QStringList actions() const {
    QStringList out;
    for (const QString& c : commands)
      if (!c.startsWith(u"status")) out << c;
    return out;
  }

  unsigned answer(const QString& command, QString& reply) {
    commands << command;
    for (const QString& f : failing)
      if (command.startsWith(f)) return 263;
    if (command.startsWith(u"play")) mode = modeOnPlay;
    if (command.startsWith(u"pause")) mode = QStringLiteral("paused");
    if (command.startsWith(u"seek")) {
      position = command.section(u' ', -1).toInt();
      mode = QStringLiteral("stopped");
    }
    if (command.endsWith(u" position")) reply = QString::number(position);
    if (command.endsWith(u" mode")) reply = mode;
    if (command.startsWith(u"where")) reply = whereSource;
    return 0;
  }
};

}  // namespace playertest
