#include "platform/dialogs.h"

#include "platform/program.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform::dialogs {
namespace {

QString titleOr(const QString& title) {
  return title.isEmpty() ? programBaseName() : title;
}

class QtDialogs : public Backend {
 public:
  int message(const QString& text, int style, const QString& title) override {
    QMessageBox box;
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    const int buttons = style & 0x0F;
    const int icon = style & 0xF0;
    box.setIcon(icon == Critical      ? QMessageBox::Critical
                : icon == Question    ? QMessageBox::Question
                : icon == Exclamation ? QMessageBox::Warning
                : icon == Information ? QMessageBox::Information
                                      : QMessageBox::NoIcon);
    QList<QMessageBox::StandardButton> order;
    switch (buttons) {
      case OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
      case YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
      default: order = {QMessageBox::Ok}; break;
    }
    for (auto b : order) box.addButton(b);
    const int defaultIndex = (style & DefaultButton2) ? 1 : 0;
    if (defaultIndex < order.size()) box.setDefaultButton(order[defaultIndex]);
    switch (box.exec()) {
      case QMessageBox::Yes: return IdYes;
      case QMessageBox::No: return IdNo;
      case QMessageBox::Cancel: return IdCancel;
      default: return buttons == OkOnly ? IdOk : (order.contains(QMessageBox::Cancel) ? IdCancel : IdOk);
    }
  }

  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override {
    bool ok = false;
    QString answer = QInputDialog::getText(nullptr, titleOr(title), prompt, QLineEdit::Normal,
                                           defaultText, &ok);
    if (!ok) return std::nullopt;
    return answer;
  }
};

Backend*& installed() {
  static Backend* b = nullptr;
  return b;
}

}  // namespace

void setBackend(Backend* b) { installed() = b; }

Backend& backend() {
  static QtDialogs qt;
  return installed() ? *installed() : qt;
}

int msgBox(const QString& text, int style, const QString& title) {
  return backend().message(text, style, title);
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return backend().input(prompt, title, defaultText).value_or(QString());
}

int ScriptedDialogs::message(const QString& text, int style, const QString& title) {
  shown.push_back({QStringLiteral("message"), text, title, style, {}});
  if (messageAnswers.empty()) {
    const int buttons = style & 0x0F;
    if (buttons == YesNo || buttons == YesNoCancel)
      return (style & DefaultButton2) ? IdNo : IdYes;
    return IdOk;
  }
  int a = messageAnswers.front();
  messageAnswers.pop_front();
  return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText) {
  shown.push_back({QStringLiteral("input"), prompt, title, 0, defaultText});
  if (inputAnswers.empty()) return defaultText;
  const bool cancelled = !inputAnswers.front().has_value();
  const QString text = inputAnswers.front().value_or(QString());
  inputAnswers.pop_front();
  if (cancelled) return std::nullopt;
  return text;
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& s : shown) out << s.text;
  return out;
}

}  // namespace platform::dialogs
