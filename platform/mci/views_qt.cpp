// The windows of the media interface built with widgets (mci).
#include "platform/mci/views.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/mci/errors.h"
#include "platform/mci/window.h"
#include "platform/windows.h"

namespace platform::mci {

// Both views draw from the one Screen. The QPointers do not own: Qt deletes a child view along
// with its parent widget and the pointer then turns null, so the methods test it before use.
struct DeviceWindows::Impl {
  std::shared_ptr<Screen> screen;
  QString title;  // file-name part of the path as the open command gave it
  QPointer<VideoView> view;
  QPointer<VideoView> fullView;
};

bool DeviceWindows::available() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

DeviceWindows::DeviceWindows(std::shared_ptr<Screen> screen, const QString& title)
    : d(std::make_unique<Impl>(Impl{std::move(screen), title, {}, {}})) {}

DeviceWindows::~DeviceWindows() = default;

unsigned DeviceWindows::open(const QString& style, quint64 parentHandle, QSize size) {
  // Opening with no style needs no window, so it succeeds even without a widget application.
  if (!available()) return style.isEmpty() ? NoError : ErrNoWindow;
  QWidget* parent = nullptr;
  // QWidget::find knows only this process's widgets; for a handle of another program parent stays
  // null and "child" fails below.
  if (parentHandle) parent = QWidget::find(static_cast<WId>(parentHandle));
  if (style == u"child") {
    if (!parent) return ErrNoWindow;
    d->view = new VideoView(d->screen, parent);
    d->view->setGeometry(QRect(QPoint(0, 0), size));
    d->view->show();
  } else if (style == u"overlapped" || style == u"popup") {
    d->view = new VideoView(d->screen, nullptr);
    // Closing the window by hand then only hides it, so a later Show brings the same view back.
    d->view->setAttribute(Qt::WA_DeleteOnClose, false);
    d->view->setWindowTitle(d->title);
    if (style == u"popup") d->view->setWindowFlag(Qt::FramelessWindowHint);
    d->view->resize(size);
  }
  return NoError;
}

unsigned DeviceWindows::attach(quint64 parentHandle, QSize size) {
  if (!available()) return ErrNoWindow;
  QWidget* parent = QWidget::find(static_cast<WId>(parentHandle));
  if (!parent) return ErrNoWindow;
  if (!d->view) d->view = new VideoView(d->screen, parent);
  // An overlapped or popup view becomes a child here. Changing the parent hides the widget, so
  // geometry and show must follow; a view just made has this parent already.
  d->view->setParent(parent);
  d->view->setGeometry(QRect(QPoint(0, 0), size));
  d->view->show();
  return NoError;
}

void DeviceWindows::close() {
  delete d->view.data();
  delete d->fullView.data();
}

bool DeviceWindows::hasView() const { return d->view; }

// winId makes the native window if there is none yet, so a view still hidden has a handle too.
quint64 DeviceWindows::viewHandle() const { return d->view ? quint64(d->view->winId()) : 0; }

void DeviceWindows::setViewState(State state) {
  if (!d->view) return;
  switch (state) {
    case State::Show: d->view->show(); break;
    case State::Hide: d->view->hide(); break;
    case State::Maximized: d->view->showMaximized(); break;
    case State::Minimized: d->view->showMinimized(); break;
    case State::Restore: d->view->showNormal(); break;
  }
}

void DeviceWindows::setViewText(const QString& text) {
  if (d->view) d->view->setWindowTitle(text);
}

void DeviceWindows::repaint() {
  if (d->view) d->view->update();
  if (d->fullView) d->fullView->update();
}

void DeviceWindows::showFullScreen(quint64 host, std::function<void()> onClick) {
  if (!available()) return;
  if (!d->fullView) {
    d->fullView = new VideoView(d->screen, nullptr);
    d->fullView->setWindowTitle(d->title);
    d->fullView->onClick = std::move(onClick);
  }
  const auto handle = static_cast<platform::windows::Handle>(host);
  const auto rect = handle ? platform::windows::windowRect(handle) : std::nullopt;
  if (rect) {
    // Called for its effect: it creates the native window, without which windowHandle would be
    // null on the next line.
    d->fullView->winId();
    d->fullView->windowHandle()->setParent(QWindow::fromWinId(host));
    // Positions count from the host's corner, hence 0, 0; a host from x 100 to 740 gives a width
    // of 640.
    d->fullView->setGeometry(0, 0, rect->right - rect->left, rect->bottom - rect->top);
    d->fullView->show();
    d->fullView->raise();
    return;
  }
  d->fullView->showFullScreen();
  d->fullView->raise();
}

void DeviceWindows::hideFullScreen() {
  if (d->fullView) d->fullView->hide();
}

}  // namespace platform::mci
