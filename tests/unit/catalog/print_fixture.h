#pragma once
// Fingerprints of made-up videos without pictures: a video is a run of scenes of about two
// seconds, each with its own frame hash; a frame shows its scene's hash with a few bits
// changed, as another encoding of the same picture hashes. A copy is the same scenes seen
// through another window in time (a cut, an intro) and with its own changed bits.
#include "common/Fingerprint.h"

#include <random>

namespace printfixture {

struct Made {
  quint64 seed = 1;        // the video's scenes
  double seconds = 60;     // the length of this file
  double from = 0;         // the source's second this file starts at (a cut start)
  double intro = 0;        // seconds of other pictures before the source
  int noiseBits = 3;       // bits changed in each frame hash (the encoding)
  quint64 noiseSeed = 0;   // which bits
  qint64 size = 1000;
  quint64 ends = 0;
};

inline quint64 sceneHash(quint64 seed, int scene) {
  std::mt19937_64 rng(seed * 1000003 + quint64(scene));
  return rng() | 1;
}

inline common::fingerprint::Fingerprint made(const Made& m) {
  namespace fp = common::fingerprint;
  fp::Fingerprint p;
  p.size = m.size;
  p.ends = m.ends;
  p.frames = qint32(m.seconds * 25);
  p.millis = qint64(m.seconds * 1000);
  std::mt19937_64 noise(m.noiseSeed * 7 + m.seed * 13 + 5);
  for (double t : fp::sampleSeconds(m.seconds)) {
    const bool intro = t < m.intro;
    const double at = intro ? t : t - m.intro + m.from;
    quint64 h = sceneHash(intro ? m.seed + 999331 : m.seed, int(at / 2.1));
    for (int k = 0; k < m.noiseBits; ++k) h ^= quint64(1) << (noise() % 64);
    p.hashes << (h == fp::kBlank ? 1 : h);
  }
  return p;
}

}  // namespace printfixture
