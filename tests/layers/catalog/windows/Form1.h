/*
 * Declares a widget window with a click handler, a replaceable drag callback and a self-clearing
 * window pointer.
 */
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;

class Form1 : public QWidget {
 public:
  Form1();
  void Combo1_Click();
  std::function<void()> runDrag;
  QPointer<QWidget> infoWindow;
  QComboBox* Combo1 = nullptr;
  static constexpr int kStep = 4;
  int currentIndex = -1;

 private:
  int busy_ = 0;
};
