// Ten minutes into a clip with variable-bit-rate MP3 sound, stored regularly or far from the
// pictures it plays with: the sound the device plays from there (it seeks its own reader of
// the file to the picture's time and goes by the decoded frames' times) is the sound of that
// moment, within one frame interval.
#include <gtest/gtest.h>

#include <cstdint>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QMap>
#include <cmath>

#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

using fixtures::AudioKind;
using fixtures::VideoCodec;

namespace {

struct Reader {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  AVStream* st = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();

  explicit Reader(const QString& path) {
    const QByteArray url = "file:" + QFile::encodeName(path);
    if (avformat_open_input(&fmt, url.constData(), nullptr, nullptr) < 0) return;
    if (avformat_find_stream_info(fmt, nullptr) < 0) return;
    const int si = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (si < 0) return;
    st = fmt->streams[si];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, st->codecpar);
    dec->pkt_timebase = st->time_base;
    if (avcodec_open2(dec, codec, nullptr) < 0) avcodec_free_context(&dec);
  }
  ~Reader() {
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
  }
  bool ok() const { return dec; }

  // The next decoded sound frame into `frame`; false at the end.
  bool next() {
    for (;;) {
      av_frame_unref(frame);
      if (avcodec_receive_frame(dec, frame) == 0) return true;
      if (av_read_frame(fmt, pkt) < 0) return false;
      if (pkt->stream_index == st->index) avcodec_send_packet(dec, pkt);
      av_packet_unref(pkt);
    }
  }
  double stamped() const {
    return frame->best_effort_timestamp == AV_NOPTS_VALUE
               ? -1 : frame->best_effort_timestamp * av_q2d(st->time_base);
  }
};

TEST(SoundTiming, TenMinutesInSoundIsWithinOneFrameOfThePicture) {
  const struct {
    const char* name;
    double lead;
  } cases[] = {{"interleaved", 0}, {"sound-ahead", 2.5}, {"sound-behind", -1.5}};
  constexpr double kFps = 25, kAt = 600;  // seconds into the clip
  testsupport::SandBoxDir box;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::ClipSpec params{VideoCodec::Divx, 160, 120, {25, 1}, int((kAt + 4) * kFps),
                              AudioKind::Mp3Vbr};
    params.audioLead = c.lead;
    if (const QString why = fixtures::checkSpec(params); !why.isEmpty())
      GTEST_SKIP() << why.toStdString();
    const QString path = box.file(QLatin1String(c.name) + ".avi");
    QString error;
    ASSERT_TRUE(fixtures::writeClip(path, params, &error)) << error.toStdString();

    // The truth: samples counted from the start, by the position of the chunk they came from.
    QMap<int64_t, double> truthAt;  // chunk position -> seconds of its first sample
    QList<int> sizes;
    {
      Reader all(path);
      ASSERT_TRUE(all.ok());
      int64_t samples = 0;
      double first = -1;
      while (all.next()) {
        if (first < 0) first = all.stamped();
        truthAt.insert(all.frame->pkt_pos, first + double(samples) / all.frame->sample_rate);
        samples += all.frame->nb_samples;
        sizes << all.frame->pkt_size;
      }
      ASSERT_GT(double(samples) / 44100, kAt);
    }
    // Variable bit rate: the chunks are not all of a size.
    EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()),
              *std::min_element(sizes.begin(), sizes.end()) + 16);

    // As the device's sound does on play from frame 15000.
    Reader seek(path);
    ASSERT_TRUE(seek.ok());
    const int64_t ts = int64_t(kAt / av_q2d(seek.st->time_base));
    ASSERT_GE(avformat_seek_file(seek.fmt, seek.st->index, INT64_MIN, ts, ts, 0), 0);
    ASSERT_TRUE(seek.next());
    ASSERT_TRUE(truthAt.contains(seek.frame->pkt_pos));
    const double truth = truthAt.value(seek.frame->pkt_pos);
    EXPECT_NEAR(seek.stamped(), truth, 1 / kFps);
    EXPECT_NEAR(truth, kAt, 1.0);  // the seek landed near the picture's time
  }
}

}  // namespace
