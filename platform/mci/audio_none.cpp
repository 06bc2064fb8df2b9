// The sound of the media interface built without a sound library (mci_headless): no file
// has sound to play, so a device plays by its own clock and never opens a sound device.
#include "platform/mci/audio.h"

namespace platform::mci {

struct AudioOutput::Impl {};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;
bool AudioOutput::open(const QString&) { return false; }
void AudioOutput::start(double) {}
void AudioOutput::stop() {}
void AudioOutput::setPaused(bool) {}
void AudioOutput::setVolume(int volume) { volume_ = volume; }
double AudioOutput::clock() const { return -1; }
qint64 AudioOutput::queuedSamples() const { return 0; }
bool AudioOutput::reachedEnd() const { return true; }
int AudioOutput::sampleRate() const { return 0; }

}  // namespace platform::mci
