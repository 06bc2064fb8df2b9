// The windows of the media interface built without a window system (mci_headless): there
// are none, as in a program without a widget application.
#include "platform/mci/views.h"

#include "platform/mci/errors.h"

namespace platform::mci {

struct DeviceWindows::Impl {};

bool DeviceWindows::available() { return false; }
DeviceWindows::DeviceWindows(std::shared_ptr<Screen>, const QString&) {}
DeviceWindows::~DeviceWindows() = default;
unsigned DeviceWindows::open(const QString& style, quint64, QSize) {
  return style.isEmpty() ? NoError : ErrNoWindow;
}
unsigned DeviceWindows::attach(quint64, QSize) { return ErrNoWindow; }
void DeviceWindows::close() {}
bool DeviceWindows::hasView() const { return false; }
quint64 DeviceWindows::viewHandle() const { return 0; }
void DeviceWindows::setViewState(State) {}
void DeviceWindows::setViewText(const QString&) {}
void DeviceWindows::repaint() {}
void DeviceWindows::showFullScreen(quint64, std::function<void()>) {}
void DeviceWindows::hideFullScreen() {}

}  // namespace platform::mci
