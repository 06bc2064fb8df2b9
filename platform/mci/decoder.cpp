#include "platform/mci/decoder.h"

#include <cstdint>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/mci/avinput.h"
#include "platform/mci/errors.h"
#include "platform/mci/mediainfo.h"

namespace platform::mci {

namespace {
// After a seek, pictures before the first real key frame are dropped (an MPEG program
// stream index marks every packet as a key frame). Past this many, take what comes.
constexpr int kMaxDroppedAfterSeek = 300;
// Above this a stream's finest time step is no frame rate (a time base of milliseconds).
constexpr double kMaxNominalRate = 240;
// Video packets looked at for the usual step between pictures of a clip without a rate.
constexpr int kRatePackets = 120;
// Pictures up to this size (PAL's 720x576 and a little more) are decoded on one thread.
constexpr qint64 kOneThreadPixels = 1024 * 576;

bool plausibleRate(AVRational r) {
  return r.num > 0 && r.den > 0 && av_q2d(r) <= kMaxNominalRate;
}

// A measured rate as the rate it was meant to be (29.97 rather than 29.971).
AVRational snapRate(double rate) {
  static const AVRational common[] = {{24000, 1001}, {24, 1},         {25, 1},  {30000, 1001},
                                      {30, 1},       {48, 1},         {50, 1},  {60000, 1001},
                                      {60, 1},       {15, 1},         {12, 1},  {10, 1},
                                      {120, 1},      {120000, 1001}};
  for (const AVRational& c : common)
    if (std::abs(rate / av_q2d(c) - 1) < 0.005) return c;
  AVRational q = av_d2q(rate, 1000000);
  return plausibleRate(q) ? q : AVRational{25, 1};
}

// Where the payload of the program stream packet (PES) that starts at `header` begins, or -1
// when the bytes are no video PES header (MPEG-1 and MPEG-2 forms).
int pesPayloadStart(const QByteArray& header) {
  const auto b = [&](int i) { return i < header.size() ? uint8_t(header[i]) : 0; };
  if (header.size() < 9 || b(0) != 0 || b(1) != 0 || b(2) != 1 || (b(3) & 0xf0) != 0xe0)
    return -1;
  if ((b(6) >> 6) == 2) return 9 + b(8);  // MPEG-2: its header length says it
  int i = 6;
  while (b(i) == 0xff && i < 6 + 16) ++i;  // stuffing
  if ((b(i) >> 6) == 1) i += 2;             // buffer size
  if ((b(i) >> 4) == 2) return i + 5;       // a presentation time
  if ((b(i) >> 4) == 3) return i + 10;      // and a decode time
  return b(i) == 0x0f ? i + 1 : -1;
}

// The offset of the first picture start code in an MPEG-1/2 video packet; -1 without one.
int pictureStartOffset(const uint8_t* data, int size) {
  for (int i = 0; i + 3 < size; ++i)
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0) return i;
  return -1;
}
using Core = VideoDecoder::Impl;

// How a container numbers its pictures, chosen once at open by the demuxer's name: where a
// picture's number comes from, where a seek starts, how the length is found. The decode core
// (Impl) does the reading, decoding and holding of pictures and asks its rule.
class Numbering {
 public:
  virtual ~Numbering() = default;
  // Before the stream is read: flags of the demuxer, files on the side.
  virtual void prepare(Core&, const QString& /*hostPath*/, AVCodecID) {}
  // The nominal rate, from the stream's own.
  virtual AVRational rate(Core&, AVRational nominal) { return nominal; }
  // Frame 0 is the stream's start time (false: the first index entry).
  virtual bool fromStreamStart() const { return true; }

  // -- where a picture's number comes from
  // The frame of a decoded picture; lastNumber + 1 where it carries no time.
  virtual int numberOf(const Core& c, const AVFrame* f) const;
  // Of the pictures that fall on one frame the last is shown (true); or each is a frame of its
  // own and one that falls on a frame taken counts on (false).
  virtual bool sharesFrames() const { return false; }
  // A packet of the stream on its way to the decoder: a time not to be used is taken off.
  virtual void take(Core&, AVPacket*) {}

  // -- where a seek starts
  // Positions the demuxer at a key frame at or before ts; negative when it cannot.
  virtual int seekDemuxer(Core& c, int64_t ts) const;
  // The start of the stream is its first byte (MPEG: a seek by time may land past it).
  virtual bool rewindsByByte() const { return false; }
  // Key pictures that come out before pictures are given out, after a seek by time or to the
  // start; and whether a picture must carry a time of its own before it is.
  virtual int keysToSkip(bool /*byTime*/) const { return 1; }
  virtual bool waitsForTime() const { return false; }
  // A seek lands on the key picture of a frame and gives out from it exactly as from the start
  // (checked by keyStartHolds); keyTargets are the frames tried, in order.
  virtual bool startsAtKey() const { return false; }
  virtual bool keyStartHolds(Core&, int64_t /*from*/, int /*n*/) { return false; }
  virtual std::pair<int, int> keyTargets(int n, int early) const { return {early, n}; }
  // Frames before the target a seek starts from at first (pictures not given out after it).
  virtual int64_t earlyFrames(const Core&) const { return 0; }
  // Added to a seek's target frame (where the container's frames are not the pictures').
  virtual int64_t seekOffset(const Core&) const { return 0; }
  // Frame before which pictures nothing refers to are not decoded on the way to n; -1: none.
  virtual int skipBefore(const Core&, int /*n*/) const { return -1; }
  virtual int keyFrameAtOrBefore(const Core&, int /*n*/) const { return -1; }

  // -- how the length is found: from the header's estimate, at open.
  virtual int64_t length(Core& c, int64_t estimate) = 0;
};

// AVI: frames are the index's chunks, counted from the first. A picture's number is its
// chunk's (the decode time it comes out with, less the decoder's reorder delay and an
// encoder's delay written as empty chunks); a chunk without a picture repeats the one before.
// Seeks go by the index to the key chunk at or before; the length is the index's.
class AviNumbering final : public Numbering {
 public:
  bool fromStreamStart() const override { return false; }
  int numberOf(const Core& c, const AVFrame* f) const override;
  int seekDemuxer(Core& c, int64_t ts) const override;
  int64_t seekOffset(const Core& c) const override;
  int skipBefore(const Core& c, int n) const override;
  int keyFrameAtOrBefore(const Core& c, int n) const override;
  int64_t length(Core& c, int64_t estimate) override;
};

// MPEG program stream: every picture is a frame of its own; one the file gives a time t falls
// on frame round((t - t0) x rate), t0 the file's first time, the others count on from the one
// before. The demuxer invents no times; after a seek no picture is given out before one with
// a time of its own. The length is the last picture's number + 1, found by decoding the end.
class ProgramStreamNumbering final : public Numbering {
 public:
  void prepare(Core& c, const QString& hostPath, AVCodecID id) override;
  void take(Core& c, AVPacket* p) override;
  bool rewindsByByte() const override { return true; }
  int keysToSkip(bool) const override { return recovers_ ? 0 : 1; }
  bool waitsForTime() const override { return true; }
  int64_t earlyFrames(const Core& c) const override;
  int64_t length(Core& c, int64_t estimate) override;

 private:
  bool ambiguousTime(const Core& c, const AVPacket* p, bool first);
  // MPEG-1/2 video: the file read on the side, for the times of packets whose headers begin
  // in one PES and whose picture begins in the next.
  QFile sideFile_;
  bool mpegVideo_ = false;
  bool recovers_ = false;
};

// MPEG transport stream: a picture at time t falls on frame round((t - t0) x rate), t0 the
// first picture shown; one that falls on a frame taken counts on. Codecs that hold back what
// they cannot show (H.264, HEVC, ...) start at a key picture after a seek as at the start,
// where the packets prove it; others give out from the second key picture after a seek. The
// length is the last picture's number + 1, found by decoding the end.
class TransportStreamNumbering final : public Numbering {
 public:
  // measuresStart: frame 0 is the first picture shown (a transport stream may begin inside a
  // group of pictures); a bare MPEG video stream starts at its first.
  explicit TransportStreamNumbering(bool measuresStart) : measuresStart_(measuresStart) {}
  void prepare(Core&, const QString&, AVCodecID id) override;
  bool rewindsByByte() const override { return true; }
  int keysToSkip(bool byTime) const override { return recovers_ ? 0 : byTime ? 2 : 1; }
  bool startsAtKey() const override { return recovers_; }
  bool keyStartHolds(Core& c, int64_t from, int n) override;
  int64_t earlyFrames(const Core& c) const override;
  int64_t length(Core& c, int64_t estimate) override;

 private:
  bool measuresStart_;
  bool recovers_ = false;
};

// Pictures with their own times (MP4, MOV, MKV, WebM, ...): frame n is the picture on show at
// t0 + n / rate, t0 the first picture shown, as FFmpeg's fps filter gives it; of pictures on
// one frame the last is shown, a frame none falls on repeats the one before. A seek starts at
// the key picture at or before the target, found by its time; the length is the frame of the
// last picture's time + 1, from the packets at the end.
class TimestampedNumbering final : public Numbering {
 public:
  AVRational rate(Core& c, AVRational nominal) override;
  bool sharesFrames() const override { return true; }
  int keysToSkip(bool) const override { return 0; }  // an edit list may drop the first key
  bool startsAtKey() const override { return true; }
  bool keyStartHolds(Core&, int64_t, int) override { return true; }
  std::pair<int, int> keyTargets(int n, int early) const override { return {n, early}; }
  int64_t length(Core& c, int64_t estimate) override;
};

std::unique_ptr<Numbering> numberingFor(const QByteArray& format) {
  if (format == "avi") return std::make_unique<AviNumbering>();
  if (format == "mpeg") return std::make_unique<ProgramStreamNumbering>();
  if (format.startsWith("mpeg"))
    return std::make_unique<TransportStreamNumbering>(format == "mpegts");
  return std::make_unique<TimestampedNumbering>();
}
}  // namespace

struct VideoDecoder::Impl {
  MediaKind kind = MediaKind::Avi;
  QByteArray format;  // FFmpeg's demuxer name
  std::unique_ptr<Numbering> rule;
  bool firstPacket = true;  // no packet of the stream read since the last seek
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  AVStream* st = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;    // scratch for receive
  AVFrame* held = nullptr;     // the last picture given out (or chosen for the target)
  AVFrame* pending = nullptr;  // decoded one beyond the target, not yet given out
  AVFrame* ahead = nullptr;    // shared frames: the picture after `frame`, to know its frame
  int aheadNumber = -1;
  SwsContext* sws = nullptr;
  // What sws was made for. sws_getCachedContext cannot be used: for the full-range formats
  // (MJPEG's yuvj*) it compares against the format the context rewrote and so rebuilds the
  // context for every picture.
  int swsKey[5] = {-1, -1, -1, -1, -1};
  int heldNumber = -1;
  int pendingNumber = -1;
  int lastNumber = -1;   // number of the last picture out of the decoder since the seek
  bool positioned = false;
  // Key pictures still to come before pictures are given out after a seek (the rule's).
  int keysToSkip = 0;
  // After a seek no picture with a time of its own has come yet, where the rule waits for
  // one: none has a number; pictures are not given out until one has.
  bool untimed = false;
  int keysSeen = 0;
  int skipBefore = -1;  // frame number before which unreferenced pictures are skipped
  // When set, of the pictures nothing refers to only the one with this time is decoded.
  int64_t onlyUnreferenced = AV_NOPTS_VALUE;
  int dropped = 0;
  bool demuxEnd = false;
  bool decoderEnd = false;
  int length = 0;
  // AVI: the decoder gives a picture out with the dts of a later chunk (its reorder delay,
  // and an encoder's delay written as empty chunks after the first picture). The first
  // picture is frame 0: `outDelay` is the chunk its dts names; `lead` is the part of it
  // that is not the decoder's own reorder delay (chunk of key picture k = k + lead).
  int outDelay = 0;
  int lead = 0;
  AVRational fps{25, 1};
  int64_t startTs = 0;   // stream time base

  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_frame_free(&held);
    av_frame_free(&pending);
    av_frame_free(&ahead);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
  }

  int toFrame(int64_t ts) const {
    return static_cast<int>(av_rescale_q_rnd(ts - startTs, st->time_base, av_inv_q(fps),
                                             AV_ROUND_NEAR_INF));
  }
  int64_t toTs(int64_t n) const { return av_rescale_q(n, av_inv_q(fps), st->time_base) + startTs; }

  bool feed() {  // one packet of our stream into the decoder; false when nothing more
    while (!demuxEnd) {
      const int r = av_read_frame(fmt, pkt);
      if (r < 0) {
        demuxEnd = true;
        if (r != AVERROR_EOF) qCInfo(qoMci) << "reading stopped:" << ffmpegError(r);
        const int s = avcodec_send_packet(dec, nullptr);  // drain
        if (s < 0 && s != AVERROR_EOF) qCInfo(qoMci) << "draining the decoder:" << ffmpegError(s);
        return true;
      }
      const bool ours = pkt->stream_index == st->index && pkt->size > 0;
      if (ours) {
        // Far before the target, pictures nothing refers to need not be decoded at all.
        const bool far = skipBefore >= 0 && pkt->dts != AV_NOPTS_VALUE &&
                         toFrame(pkt->dts) - lead < skipBefore;
        const bool other = onlyUnreferenced != AV_NOPTS_VALUE && pkt->pts != onlyUnreferenced;
        dec->skip_frame = far || other ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        rule->take(*this, pkt);
        firstPacket = false;
        const int s = avcodec_send_packet(dec, pkt);
        // (EAGAIN cannot come after receive drained the decoder.) A damaged packet is skipped
        // by the decoder.
        if (s < 0)
          qCDebug(qoMci) << "packet at" << pkt->pos << "refused:" << ffmpegError(s);
        av_packet_unref(pkt);
        return true;
      }
      av_packet_unref(pkt);
    }
    return false;
  }

  // Next picture in presentation order into `frame`; its number, or -1 at the end.
  int decodeNext() {
    if (pending->buf[0]) {
      av_frame_unref(frame);
      av_frame_move_ref(frame, pending);
      return std::exchange(pendingNumber, -1);
    }
    int m;
    if (ahead->buf[0]) {
      av_frame_unref(frame);
      av_frame_move_ref(frame, ahead);
      m = std::exchange(aheadNumber, -1);
    } else {
      m = receiveNext(frame);
    }
    if (m < 0 || !rule->sharesFrames()) return m;
    // The frame is the last picture that falls on it: look one picture ahead.
    for (int k; (k = receiveNext(ahead)) >= 0;) {
      if (k > m) {
        aheadNumber = k;
        break;
      }
      av_frame_unref(frame);
      av_frame_move_ref(frame, ahead);
    }
    return m;
  }

  // Next picture out of the decoder into `into`; its number, or -1 at the end.
  int receiveNext(AVFrame* into) {
    while (!decoderEnd) {
      const int r = avcodec_receive_frame(dec, into);
      if (r == 0) {
        const bool key = into->key_frame || into->pict_type == AV_PICTURE_TYPE_I;
        if (key && keysToSkip > 0) --keysToSkip;
        if (untimed && keysToSkip == 0 && into->best_effort_timestamp != AV_NOPTS_VALUE)
          untimed = false;
        if (untimed && ++dropped < kMaxDroppedAfterSeek) {
          av_frame_unref(into);
          continue;
        }
        untimed = false;
        int n = rule->numberOf(*this, into);
        // Never backwards within one run: a picture that falls on the frame before takes that
        // frame where pictures share frames, else it counts on.
        const bool shares = rule->sharesFrames();
        if (n <= lastNumber) n = shares ? lastNumber : lastNumber + 1;
        if (shares && n < 0) n = 0;  // nothing before the first picture shown
        lastNumber = n;
        if (keysToSkip > 0 && ++dropped < kMaxDroppedAfterSeek) {
          av_frame_unref(into);
          continue;
        }
        keysToSkip = 0;
        ++keysSeen;
        return n;
      }
      if (r == AVERROR_EOF) {
        decoderEnd = true;
        break;
      }
      if (r != AVERROR(EAGAIN)) {  // a broken stream: treat as its end
        qCWarning(qoMci) << "decoding stopped:" << ffmpegError(r);
        decoderEnd = true;
        break;
      }
      if (!feed()) {
        decoderEnd = true;
        break;
      }
    }
    return -1;
  }

  void resetAfterSeek() {
    avcodec_flush_buffers(dec);
    av_frame_unref(held);
    av_frame_unref(pending);
    av_frame_unref(ahead);
    heldNumber = pendingNumber = aheadNumber = lastNumber = -1;
    positioned = true;
    keysToSkip = rule->keysToSkip(false);
    untimed = rule->waitsForTime();
    keysSeen = 0;
    dropped = 0;
    demuxEnd = decoderEnd = false;
    firstPacket = true;
  }

  void rewind() {
    const int64_t s = fmt->start_time == AV_NOPTS_VALUE ? 0 : fmt->start_time;
    // An MPEG stream sought by time may land past its first picture: its start is its first
    // byte.
    if (!rule->rewindsByByte() || av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0) {
      const int r = avformat_seek_file(fmt, -1, INT64_MIN, s, s, 0);
      if (r < 0) qCInfo(qoMci) << "no seek to the start:" << ffmpegError(r);
    }
    resetAfterSeek();
    untimed = false;  // from the file's first picture on, pictures count on from frame 0
  }

  // Seeks so that decoding starts at a key frame at or before timestamp ts.
  void seekTs(int64_t ts) {
    int r = -1;
    if (ts > startTs) r = rule->seekDemuxer(*this, ts);
    if (r < 0) {
      if (ts > startTs) qCDebug(qoMci) << "no seek to" << ts << ", from the start:" << ffmpegError(r);
      return rewind();
    }
    resetAfterSeek();
    keysToSkip = rule->keysToSkip(true);
  }

  // After a seek: reads to the first packet of our stream and hands it to the decoder when it
  // is a key picture with a time on or before frame n (and not one an edit list leaves out);
  // false when it is not, and nothing is handed over.
  bool keyPictureFirst(int n, int64_t pts = AV_NOPTS_VALUE) {
    while (av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index != st->index || pkt->size <= 0) {
        av_packet_unref(pkt);
        continue;
      }
      const bool key = (pkt->flags & AV_PKT_FLAG_KEY) && !(pkt->flags & AV_PKT_FLAG_DISCARD) &&
                       pkt->pts != AV_NOPTS_VALUE && toFrame(pkt->pts) <= n &&
                       (pts == AV_NOPTS_VALUE || pkt->pts == pts);
      if (key) {
        dec->skip_frame = AVDISCARD_DEFAULT;
        const int s = avcodec_send_packet(dec, pkt);
        if (s < 0) qCDebug(qoMci) << "key packet at" << pkt->pos << "refused:" << ffmpegError(s);
      }
      av_packet_unref(pkt);
      return key;
    }
    return false;
  }

  // MPEG-TS numbers a picture that falls on the frame of the one before by counting on from
  // it, so numbers after a seek could depend on where decoding starts. They do not where every
  // picture from `from` to frame n + 1 has its times and a frame of its own: then a start at any
  // key picture in between numbers them as a start at `from` does.
  bool ownFramesFrom(int64_t from, int n) {
    if (from <= 0) rewind(); else seekTs(toTs(from));
    std::vector<int> frames;
    while (av_read_frame(fmt, pkt) >= 0) {
      const bool ours = pkt->stream_index == st->index && pkt->size > 0;
      const bool known = pkt->pts != AV_NOPTS_VALUE && pkt->dts != AV_NOPTS_VALUE;
      const int shown = known ? toFrame(pkt->pts) : 0;
      if (ours && known && shown <= n + 1) frames.push_back(shown);
      // Decode times only grow: past n + 1 nothing shown up to it follows.
      const bool past = ours && known && toFrame(pkt->dts) > n + 1;
      av_packet_unref(pkt);
      if (ours && !known) return false;
      if (past) break;
    }
    std::sort(frames.begin(), frames.end());
    return std::adjacent_find(frames.begin(), frames.end()) == frames.end();
  }

  // MPEG-TS of a codec that holds back what it cannot show: positions the decoder on the last
  // key picture of the stream, found from the packets alone (the same last three seconds, then
  // six, twelve, ... that the decoding of the end below starts from; each stretch read once),
  // where the packets from the stretch it is in to the end prove that decoding from it gives
  // the last picture the number decoding the stretch gives: every packet has its times, their
  // pictures fall on frames of their own (none counts on from the one before), and no packet
  // before the key picture is shown after it. False when there is none or it is not proven:
  // nothing is positioned then. *latestOfAll gets the latest time of those packets.
  bool startAtLastKey(int64_t estimate, int64_t* latestOfAll) {
    const int64_t second = std::max<int64_t>(1, av_q2d(fps) + 0.5);
    std::vector<int> frames;
    int64_t until = -1;  // where the stretch read before begins in the file
    *latestOfAll = INT64_MIN;
    for (int64_t back = 3 * second; estimate - back > 0; back *= 2) {
      seekTs(toTs(estimate - back));
      int64_t keyDts = AV_NOPTS_VALUE, keyPts = AV_NOPTS_VALUE, latest = INT64_MIN, first = -1;
      while (av_read_frame(fmt, pkt) >= 0) {
        const bool ours = pkt->stream_index == st->index && pkt->size > 0;
        const bool known = pkt->pts != AV_NOPTS_VALUE && pkt->dts != AV_NOPTS_VALUE && pkt->pos >= 0;
        const bool readBefore = ours && known && until >= 0 && pkt->pos >= until;
        if (ours && known && !readBefore) {
          if (first < 0) first = pkt->pos;
          frames.push_back(toFrame(pkt->pts));
          // (Pictures after it in the file but shown before it do not matter.)
          if (pkt->flags & AV_PKT_FLAG_KEY)
            keyDts = pkt->pts > latest ? pkt->dts : AV_NOPTS_VALUE, keyPts = pkt->pts;
          latest = std::max(latest, pkt->pts);
          *latestOfAll = std::max(*latestOfAll, pkt->pts);
        }
        av_packet_unref(pkt);
        if (ours && !known) return false;
        if (readBefore) break;
      }
      if (keyPts == AV_NOPTS_VALUE) {  // no key picture in this stretch: the one before it
        if (first >= 0) until = first;
        continue;
      }
      std::sort(frames.begin(), frames.end());
      if (keyDts == AV_NOPTS_VALUE || std::adjacent_find(frames.begin(), frames.end()) != frames.end())
        return false;
      seekTs(keyDts);
      return keyPictureFirst(INT_MAX, keyPts);
    }
    return false;
  }

  // MPEG: the number of the last picture, found by decoding the end of the file (the
  // duration the demuxer estimates may be short by several pictures). -1 when none.
  int lastPictureNumber(int64_t estimate) {
    const int64_t second = std::max<int64_t>(1, av_q2d(fps) + 0.5);
    // Only the times matter here: skip the costly part of decoding the pictures.
    dec->skip_idct = AVDISCARD_ALL;
    dec->skip_loop_filter = AVDISCARD_ALL;
    int last = -1;
    const auto decodeToEnd = [&] {
      for (int m; (m = decodeNext()) >= 0;) {
        last = m;
        av_frame_unref(frame);
      }
    };
    // From the last key picture on, the pictures others refer to and the last one are enough:
    // each picture is numbered by its own time there, so the last is the latest time's; where
    // that one does not come out, everything is decoded.
    int64_t latest = AV_NOPTS_VALUE;
    if (rule->startsAtKey() && startAtLastKey(estimate, &latest)) {
      onlyUnreferenced = latest;
      decodeToEnd();
      onlyUnreferenced = AV_NOPTS_VALUE;
      if (last != toFrame(latest)) last = -1;
    }
    for (int64_t back = 3 * second; last < 0; back *= 2) {
      const int64_t target = estimate - back;
      if (target <= 0) rewind(); else seekTs(toTs(target));
      decodeToEnd();
      if (target <= 0) break;
    }
    dec->skip_idct = AVDISCARD_DEFAULT;
    dec->skip_loop_filter = AVDISCARD_DEFAULT;
    positioned = false;  // the pictures decoded here are not fit to show
    return last;
  }

  // Pictures with their own times: the time of the last one (stream time base), from the
  // packets near the end; nothing is decoded and nothing before them read. AV_NOPTS_VALUE
  // when none.
  int64_t lastPictureTime(int64_t estimate) {
    const int64_t second = std::max<int64_t>(1, av_q2d(fps) + 0.5);
    int64_t last = AV_NOPTS_VALUE;
    for (int64_t back = 3 * second;; back *= 2) {
      const int64_t target = estimate - back;
      if (target <= 0) rewind(); else seekTs(toTs(target));
      while (av_read_frame(fmt, pkt) >= 0) {
        // Packets an edit list leaves out are decoded for others but never shown.
        if (pkt->stream_index == st->index && pkt->pts != AV_NOPTS_VALUE &&
            !(pkt->flags & AV_PKT_FLAG_DISCARD))
          last = last == AV_NOPTS_VALUE ? pkt->pts : std::max(last, pkt->pts);
        av_packet_unref(pkt);
      }
      if (last != AV_NOPTS_VALUE || target <= 0) break;
    }
    positioned = false;
    return last;
  }

  // The rate of a clip whose finest time step is no frame rate: the usual step between its
  // first pictures (packets only, nothing decoded).
  AVRational measuredRate() {
    std::vector<int64_t> times;
    while (int(times.size()) < kRatePackets && av_read_frame(fmt, pkt) >= 0) {
      if (pkt->stream_index == st->index && pkt->pts != AV_NOPTS_VALUE) times.push_back(pkt->pts);
      av_packet_unref(pkt);
    }
    std::sort(times.begin(), times.end());
    std::vector<int64_t> steps;
    for (size_t i = 1; i < times.size(); ++i)
      if (times[i] > times[i - 1]) steps.push_back(times[i] - times[i - 1]);
    if (steps.empty()) return {25, 1};
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return snapRate(1.0 / (steps[steps.size() / 2] * av_q2d(st->time_base)));
  }

  // Timestamped and MPEG-TS: frame 0 is the first picture shown, which comes later than the
  // stream's start where the file begins inside a group of pictures (a recording joined late).
  // The picture stays held as frame 0 when the numbers so far need no change.
  void measureStart() {
    rewind();
    const int m = decodeNext();
    const int64_t ts = m >= 0 ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
    if (ts != AV_NOPTS_VALUE && ts == startTs && m == 0) {
      av_frame_unref(held);
      av_frame_move_ref(held, frame);
      heldNumber = 0;
      return;
    }
    if (ts != AV_NOPTS_VALUE) startTs = ts;
    av_frame_unref(frame);
    positioned = false;
  }

  // AVI: the chunk whose dts the first picture comes out with (see outDelay).
  void measureOutDelay() {
    rewind();
    if (decodeNext() >= 0 && frame->pkt_dts != AV_NOPTS_VALUE) {
      outDelay = std::max(0, toFrame(frame->pkt_dts));
      lead = std::max(0, outDelay - dec->has_b_frames);
    }
    av_frame_unref(frame);
    positioned = false;
  }

  // Decodes forward until the picture for n is held: the last one numbered <= n.
  void decodeTo(int n) {
    skipBefore = rule->skipBefore(*this, n);
    decodeToTarget(n);
    skipBefore = -1;
  }

  void decodeToTarget(int n) {
    while (heldNumber < n) {
      const int m = decodeNext();
      if (m < 0) return;
      if (m > n) {
        av_frame_move_ref(pending, frame);
        pendingNumber = m;
        return;
      }
      av_frame_unref(held);
      av_frame_move_ref(held, frame);
      heldNumber = m;
    }
  }

  bool reach(int n) {
    const bool ahead = positioned && n >= heldNumber && heldNumber >= 0 &&
                       n - heldNumber <= std::max(50, 2 * fps.num / std::max(fps.den, 1));
    if (ahead) {
      decodeTo(n);
      if (heldNumber >= 0) return true;
    }
    const int delay = std::max(dec->has_b_frames, 2);
    int64_t back = rule->earlyFrames(*this);  // frames
    if (rule->startsAtKey() && n > 0 && rule->keyStartHolds(*this, n - delay - back, n)) {
      // The seek by time lands on the key picture of frame n itself where one is there (MP4,
      // MKV and WebM find it by its time; a transport stream's search by decode time finds it
      // a reorder delay earlier, or at its time without reordering). Anything else is left to
      // the seeks below.
      const auto [first, second] = rule->keyTargets(n, n - delay);
      for (const int target : {first, second}) {
        if (target <= 0) continue;
        seekTs(toTs(target));
        if (!keyPictureFirst(n)) continue;
        decodeTo(n);
        if (heldNumber >= 0) return true;
        break;
      }
    }
    for (;;) {
      const int64_t target = n - delay - back;
      if (target <= 0) rewind(); else seekTs(toTs(target + rule->seekOffset(*this)));
      decodeTo(n);
      if (heldNumber >= 0 || target <= 0) break;
      // Landed past the target: back off 1, 2, 4 s.
      back = back == 0 ? std::max<int64_t>(1, av_q2d(fps) + 0.5) : back * 2;
    }
    if (heldNumber < 0 && pending->buf[0]) {  // nothing at or before n exists: use the first
      av_frame_move_ref(held, pending);
      heldNumber = std::exchange(pendingNumber, -1);
    }
    return heldNumber >= 0;
  }

  bool convert(const AVFrame* f, QImage* out) {
    if (!out) return true;
    const int w = dec->width, h = dec->height;
    const int key[5] = {f->width, f->height, f->format, w, h};
    if (!sws || !std::equal(std::begin(key), std::end(key), std::begin(swsKey))) {
      sws_freeContext(sws);
      sws = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                           AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
      std::copy(std::begin(key), std::end(key), std::begin(swsKey));
    }
    if (!sws) {
      qCWarning(qoMci) << "no conversion from pixel format" << f->format;
      return false;
    }
    QImage img(w, h, QImage::Format_RGB32);
    uint8_t* dst[4] = {img.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {static_cast<int>(img.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    if (rows <= 0) {
      qCWarning(qoMci) << "picture not converted:" << ffmpegError(rows);
      return false;
    }
    *out = img;
    return true;
  }
};

namespace {

// The codec holds back by itself what it cannot show after a seek (H.264, HEVC, VP9, AV1):
// no key pictures need be waited for.
bool holdsBack(AVCodecID id) {
  return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_HEVC || id == AV_CODEC_ID_VP9 ||
         id == AV_CODEC_ID_AV1;
}

int64_t aSecond(const Core& c) { return std::max<int64_t>(1, av_q2d(c.fps) + 0.5); }

int Numbering::numberOf(const Core& c, const AVFrame* f) const {
  if (f->best_effort_timestamp != AV_NOPTS_VALUE) return c.toFrame(f->best_effort_timestamp);
  return c.lastNumber + 1;  // flushed at the end without a timestamp: count on
}

int Numbering::seekDemuxer(Core& c, int64_t ts) const {
  return avformat_seek_file(c.fmt, c.st->index, INT64_MIN, ts, ts, 0);
}

// ---- AVI ----

int AviNumbering::numberOf(const Core& c, const AVFrame* f) const {
  // AVI timestamps are decode order: the decoder's reorder delay turns them into display order.
  if (f->pkt_dts != AV_NOPTS_VALUE) return c.toFrame(f->pkt_dts) - c.outDelay;
  return c.lastNumber + 1;
}

int AviNumbering::seekDemuxer(Core& c, int64_t ts) const {
  return av_seek_frame(c.fmt, c.st->index, ts, AVSEEK_FLAG_BACKWARD);
}

int64_t AviNumbering::seekOffset(const Core& c) const { return c.lead; }

// AVI timestamps are exact index positions: safe to judge "far" by them.
int AviNumbering::skipBefore(const Core& c, int n) const {
  return n - 2 * (c.dec->has_b_frames + 2);
}

// Only an AVI index is exact.
int AviNumbering::keyFrameAtOrBefore(const Core& c, int n) const {
  const int i = av_index_search_timestamp(c.st, c.toTs(n + c.lead), AVSEEK_FLAG_BACKWARD);
  const AVIndexEntry* e = i < 0 ? nullptr : avformat_index_get_entry(c.st, i);
  return e ? std::clamp(c.toFrame(e->timestamp) - c.lead, 0, n) : -1;
}

int64_t AviNumbering::length(Core& c, int64_t estimate) {
  c.measureOutDelay();
  return estimate;
}

// ---- MPEG program stream ----

void ProgramStreamNumbering::prepare(Core& c, const QString& hostPath, AVCodecID id) {
  // A program stream carries times for some pictures only (those its packets start with).
  // The demuxer is told to invent none: the times it would guess after a seek start from
  // where the seek landed and stay off by a picture or half of one until the file's next own
  // time, which comes long after the next key picture where pictures are small.
  c.fmt->flags |= AVFMT_FLAG_NOFILLIN;
  recovers_ = holdsBack(id);
  mpegVideo_ = id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO;
  if (mpegVideo_) {
    sideFile_.setFileName(hostPath);
    if (!sideFile_.open(QIODevice::ReadOnly)) mpegVideo_ = false;
  }
}

// A PES's time belongs to the first picture that begins in it. Muxers disagree on where a
// picture begins when the PES begins inside the sequence or group header in front of the
// picture's start code, or right at that start code with the headers in the PES before: by
// the standard the picture begins at its start code (FFmpeg's demuxer reads it so), FFmpeg's
// own muxer counts the headers and so gives the time to the picture after. Which one is meant
// cannot be told from the packets, so such a time is not used: the picture counts on from
// the one before, as an untimed one does. (FFmpeg's encoders on many threads cut pictures
// into more slices; the PES boundaries then fall there now and then.) The first packet after
// a seek begins where the PES does; what lay in front of it is not known: its time is used
// only where the packet begins with the headers or with a picture that has none in front.
bool ProgramStreamNumbering::ambiguousTime(const Core&, const AVPacket* p, bool first) {
  if (!mpegVideo_ || p->pts == AV_NOPTS_VALUE) return false;
  const int picture = pictureStartOffset(p->data, p->size);
  if (picture < 0) return false;
  const auto startCode = [&](int at, uint8_t code) {
    return at + 3 < p->size && p->data[at] == 0 && p->data[at + 1] == 0 &&
           p->data[at + 2] == 1 && p->data[at + 3] == code;
  };
  if (first) {
    if (startCode(0, 0xb3) || startCode(0, 0xb8)) return false;  // the headers are here
    const bool intra = picture == 0 && picture + 5 < p->size &&
                       ((p->data[picture + 5] >> 3) & 7) == 1;
    return picture > 0 || intra;  // I pictures come after headers
  }
  if (picture == 0 || p->pos < 0 || !sideFile_.isOpen() || !sideFile_.seek(p->pos)) return false;
  const QByteArray header = sideFile_.read(64);
  const int payload = pesPayloadStart(header);
  if (payload < 0 || payload >= header.size()) return false;
  const int n = std::min<int>(16, header.size() - payload);
  const char* begin = header.constData() + payload;
  for (int o = 1; o <= picture && o + n <= p->size; ++o)
    if (std::memcmp(p->data + o, begin, size_t(n)) == 0) return true;
  return false;
}

void ProgramStreamNumbering::take(Core& c, AVPacket* p) {
  if (ambiguousTime(c, p, c.firstPacket)) p->pts = p->dts = AV_NOPTS_VALUE;
}

// The first pictures after a seek are not given out: start a second early.
int64_t ProgramStreamNumbering::earlyFrames(const Core& c) const { return aSecond(c); }

// The number of the last picture, counted from the file's start (its first group's times are
// not to be trusted).
int64_t ProgramStreamNumbering::length(Core& c, int64_t estimate) {
  const int last = c.lastPictureNumber(estimate);
  return last >= 0 ? last + 1 : estimate;
}

// ---- MPEG transport stream ----

void TransportStreamNumbering::prepare(Core&, const QString&, AVCodecID id) {
  recovers_ = holdsBack(id);
}

bool TransportStreamNumbering::keyStartHolds(Core& c, int64_t from, int n) {
  return c.ownFramesFrom(from, n);
}

int64_t TransportStreamNumbering::earlyFrames(const Core& c) const { return aSecond(c); }

// The number of the last picture from the stream's own start, and once more in the rare
// stream whose first picture shown comes later (a recording joined late).
int64_t TransportStreamNumbering::length(Core& c, int64_t estimate) {
  int last = c.lastPictureNumber(estimate);
  if (measuresStart_) {
    const int64_t streamStart = c.startTs;
    c.measureStart();
    if (c.startTs != streamStart) last = c.lastPictureNumber(estimate);
  }
  return last >= 0 ? last + 1 : estimate;
}

// ---- pictures with their own times ----

// The nominal rate is the stream's rate, or for a clip whose times are finer than any frame
// rate (milliseconds), the usual step between its pictures.
AVRational TimestampedNumbering::rate(Core& c, AVRational nominal) {
  if (plausibleRate(c.st->r_frame_rate)) return nominal;
  return plausibleRate(c.st->avg_frame_rate) ? c.st->avg_frame_rate : c.measuredRate();
}

int64_t TimestampedNumbering::length(Core& c, int64_t estimate) {
  const int64_t lastTime = c.lastPictureTime(estimate);
  c.measureStart();  // frame 0: the first picture shown
  const int last = lastTime == AV_NOPTS_VALUE ? -1 : std::max(0, c.toFrame(lastTime));
  return last >= 0 ? last + 1 : estimate;
}

}  // namespace

VideoDecoder::VideoDecoder() : d(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

unsigned VideoDecoder::open(const QString& hostPath, MediaKind kind) {
  d = std::make_unique<Impl>();
  d->kind = kind;
  const auto fail = [&](unsigned code, const char* why, int r = 0) {
    qCInfo(qoMci).noquote() << hostPath << ":" << why << (r < 0 ? ffmpegError(r) : QString());
    return code;
  };
  if (!QFileInfo(hostPath).isFile()) return fail(ErrFileNotFound, "no such file");
  if (openMediaFile(&d->fmt, hostPath) < 0) return ErrInvalidFile;  // (said there)
  if (const int r = avformat_find_stream_info(d->fmt, nullptr); r < 0)
    return fail(ErrInvalidFile, "streams not found", r);
  rememberProbedStreams(hostPath, d->fmt);  // the technical data needs the same probe
  const int si = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (si < 0) return fail(ErrInvalidFile, "no video stream", si);
  d->st = d->fmt->streams[si];
  const QByteArray format = d->fmt->iformat->name;
  d->format = format;
  d->rule = numberingFor(format);
  const AVCodec* codec = avcodec_find_decoder(d->st->codecpar->codec_id);
  d->rule->prepare(*d, hostPath, d->st->codecpar->codec_id);
  if (!codec) return fail(ErrInvalidFile, "no decoder for the video codec");
  if (d->st->codecpar->width <= 0 || d->st->codecpar->height <= 0)
    return fail(ErrInvalidFile, "no picture size");
  d->dec = avcodec_alloc_context3(codec);
  if (!d->dec) return fail(ErrInternal, "no decoder context");
  if (const int r = avcodec_parameters_to_context(d->dec, d->st->codecpar); r < 0)
    return fail(ErrInternal, "decoder not set up", r);
  // A standard-definition picture decodes in a few milliseconds, well inside one frame time;
  // helper threads would only add waking and handing over for each picture. Larger pictures
  // get as many as the machine has.
  const qint64 pixels = qint64(d->st->codecpar->width) * d->st->codecpar->height;
  d->dec->thread_count = pixels <= kOneThreadPixels ? 1 : 0;
  d->dec->thread_type = FF_THREAD_SLICE;  // frame threads would delay pictures further
  if (const int r = avcodec_open2(d->dec, codec, nullptr); r < 0)
    return fail(ErrInvalidFile, "decoder not opened", r);
  d->pkt = av_packet_alloc();
  d->frame = av_frame_alloc();
  d->held = av_frame_alloc();
  d->pending = av_frame_alloc();
  d->ahead = av_frame_alloc();
  if (!d->pkt || !d->frame || !d->held || !d->pending || !d->ahead)
    return fail(ErrInternal, "out of memory");

  AVRational fps = d->st->r_frame_rate;
  if (fps.num <= 0 || fps.den <= 0) fps = d->st->avg_frame_rate;
  if (fps.num <= 0 || fps.den <= 0) fps = {25, 1};
  fps = d->rule->rate(*d, fps);
  d->fps = fps;
  if (d->rule->fromStreamStart() && d->st->start_time != AV_NOPTS_VALUE)
    d->startTs = d->st->start_time;

  int64_t frames = 0;
  if (!d->rule->fromStreamStart() && d->st->nb_frames > 0) frames = d->st->nb_frames;
  if (frames <= 0 && d->st->duration > 0 && d->st->duration != AV_NOPTS_VALUE)
    frames = av_rescale_q_rnd(d->st->duration, d->st->time_base, av_inv_q(fps), AV_ROUND_NEAR_INF);
  if (frames <= 0 && d->fmt->duration > 0)
    frames = av_rescale_q_rnd(d->fmt->duration, AV_TIME_BASE_Q, av_inv_q(fps), AV_ROUND_NEAR_INF);
  d->length = static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));

  // The end first: finding frame 0 then leaves its picture ready to be shown.
  frames = d->rule->length(*d, frames);
  d->length = static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));
  // A file that yields no picture at all is not a video the device can play.
  if (!d->reach(0)) return fail(ErrInvalidFile, "no picture decoded");
  if (d->length <= 0) return fail(ErrInvalidFile, "no frames");
  qCDebug(qoMci).noquote() << hostPath << ":" << format << codec->name << d->length << "frames at"
                           << av_q2d(d->fps) << "per second";
  return NoError;
}

int VideoDecoder::length() const { return d->length; }
double VideoDecoder::startSeconds() const {
  return d->st ? d->startTs * av_q2d(d->st->time_base) : 0;
}
double VideoDecoder::frameRate() const { return av_q2d(d->fps); }
QSize VideoDecoder::size() const {
  return d->dec ? QSize(d->dec->width, d->dec->height) : QSize();
}
int VideoDecoder::bitsPerPel() const {
  const int b = d->st ? d->st->codecpar->bits_per_coded_sample : 0;
  return b > 0 ? b : 24;
}
MediaKind VideoDecoder::kind() const { return d->kind; }

bool VideoDecoder::positionAt(int n) { return d->dec && d->reach(n); }

bool VideoDecoder::pictureAt(int n, QImage* out, int* shown) {
  if (!positionAt(n)) return false;
  if (shown) *shown = d->heldNumber;
  return d->convert(d->held, out);
}

int VideoDecoder::keyFrameAtOrBefore(int n) const {
  return d->st && d->rule ? d->rule->keyFrameAtOrBefore(*d, n) : -1;
}

bool VideoDecoder::convertLast(QImage* out) {
  return d->heldNumber >= 0 && d->convert(d->held, out);
}

bool VideoDecoder::next(QImage* out, int* number) {
  if (!d->dec) return false;
  const int m = d->decodeNext();
  if (m < 0) return false;
  av_frame_unref(d->held);
  av_frame_move_ref(d->held, d->frame);
  d->heldNumber = m;
  if (number) *number = m;
  return d->convert(d->held, out);
}

}  // namespace platform::mci
