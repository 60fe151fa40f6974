#include "platform/video/ffmpeg/FfmpegMovieSource.h"

#include "platform/video/ffmpeg/FfmpegOwners.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::video {
namespace {

using ffmpeg::CodecPtr;
using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;
using ffmpeg::ResamplerPtr;
using ffmpeg::ScalerPtr;
using FormatPtr = ffmpeg::InputPtr;

constexpr AVRational kMovieBase{1, static_cast<int>(kMovieTimeScale)};
constexpr int kSoundRate = 22050;
// Limits on what a file may claim, so that time sums cannot overflow: a picture lasts at most an
// hour, a movie at most a year.
constexpr int64_t kLongestFrame = kMovieTimeScale * 3600;
constexpr int64_t kLongestMovie = kMovieTimeScale * 3600 * 24 * 365;

// Timestamps come from the file: sums and differences of them saturate instead of overflowing.
int64_t Add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}
int64_t Sub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return difference;
}

// A title's movie is a local file, and so is everything it leads to: the file is named through
// the "file" protocol (a name with a colon is not taken for another protocol), and no other
// protocol may be opened on its behalf, whatever a playlist or reference inside it names.
FormatPtr OpenFormat(const std::string& path)
{
    if (path.empty())
        return nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    FormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return nullptr;
    return format;
}

CodecPtr OpenDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// One stream's decoder fed from its own reader: frames come out in order, until the end.
class StreamDecoder {
public:
    bool Open(const std::string& path, AVMediaType type)
    {
        mFormat = OpenFormat(path);
        if (!mFormat)
            return false;
        mIndex = av_find_best_stream(mFormat.get(), type, -1, -1, nullptr, 0);
        if (mIndex < 0)
            return false;
        mCodec = OpenDecoder(Stream());
        mPacket.reset(av_packet_alloc());
        return mCodec && mPacket;
    }

    AVStream* Stream() const { return mFormat->streams[mIndex]; }
    AVCodecContext* Codec() const { return mCodec.get(); }
    AVFormatContext* Format() const { return mFormat.get(); }
    int64_t StartPts() const { return Stream()->start_time == AV_NOPTS_VALUE ? 0 : Stream()->start_time; }

    // Seeks to the key frame at or before `pts` (the stream's start when there is none).
    void Seek(int64_t pts)
    {
        if (av_seek_frame(mFormat.get(), mIndex, pts, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(mFormat.get(), mIndex, StartPts(), AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(mCodec.get());
        mDraining = false;
        mEnded = false;
    }

    // The next decoded frame; false at the end of the stream or on a failure.
    bool Next(AVFrame* frame)
    {
        for (;;) {
            const int got = avcodec_receive_frame(mCodec.get(), frame);
            if (got == 0)
                return true;
            if (got != AVERROR(EAGAIN) || mDraining) {
                mEnded = true;
                return false;
            }
            if (av_read_frame(mFormat.get(), mPacket.get()) < 0) {
                // The end of the file: the decoder gives up the frames it still holds.
                avcodec_send_packet(mCodec.get(), nullptr);
                mDraining = true;
                continue;
            }
            if (mPacket->stream_index == mIndex)
                avcodec_send_packet(mCodec.get(), mPacket.get());
            av_packet_unref(mPacket.get());
        }
    }

    bool Ended() const { return mEnded; }

private:
    FormatPtr mFormat;
    CodecPtr mCodec;
    PacketPtr mPacket;
    int mIndex = -1;
    bool mDraining = false;
    bool mEnded = false;
};

class FfmpegMovieSource : public MovieSource {
public:
    explicit FfmpegMovieSource(std::string path) : mPath(std::move(path)) {}

    bool Open()
    {
        if (!mVideo.Open(mPath, AVMEDIA_TYPE_VIDEO))
            return false;
        const AVStream* stream = mVideo.Stream();
        mBase = stream->time_base;
        mWidth = stream->codecpar->width;
        mHeight = stream->codecpar->height;
        if (mWidth <= 0 || mHeight <= 0)
            return false;
        AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                           : stream->r_frame_rate;
        mFrameLength = rate.num > 0 && rate.den > 0 ? av_rescale(kMovieTimeScale, rate.den, rate.num) : 20;
        mFrameLength = std::clamp<int64_t>(mFrameLength, 1, kLongestFrame);
        if (stream->duration > 0)
            mDuration = av_rescale_q(stream->duration, mBase, kMovieBase);
        else if (mVideo.Format()->duration > 0)
            mDuration = av_rescale_q(mVideo.Format()->duration, AV_TIME_BASE_Q, kMovieBase);
        mDuration = std::clamp<int64_t>(mDuration, 0, kLongestMovie);
        mCurrent.reset(av_frame_alloc());
        mAhead.reset(av_frame_alloc());
        // A movie with no stream of sound plays silent.
        mHasSound = av_find_best_stream(mVideo.Format(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
        return mCurrent && mAhead;
    }

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    int64_t Duration() const override { return mDuration; }
    int64_t FrameLength() const override { return mFrameLength; }

    bool PictureAt(int64_t time, MovieFrame& frame, int64_t& frameStart) override
    {
        const int64_t target = Add(mVideo.StartPts(), av_rescale_q_rnd(time, kMovieBase, mBase, AV_ROUND_DOWN));
        if (!Holds(target)) {
            if (CanDecodeForwardTo(target))
                DecodeTo(target);
            else
                SeekAndDecodeTo(target);
        }
        if (!mHaveCurrent)
            return false;
        // Rounded up, so that the start converted back lands on this picture.
        frameStart = std::clamp<int64_t>(
            av_rescale_q_rnd(Sub(mCurrentPts, mVideo.StartPts()), mBase, kMovieBase, AV_ROUND_UP), 0, kLongestMovie);
        return Convert(frame);
    }

    bool SoundOf(int64_t start, int64_t end, MovieSound& sound) override;

private:
    int64_t PtsOf(const AVFrame* f, int64_t previous) const
    {
        if (f->best_effort_timestamp != AV_NOPTS_VALUE)
            return f->best_effort_timestamp;
        return Add(previous, av_rescale_q(mFrameLength, kMovieBase, mBase));
    }

    // The current picture is the one for `target`: nothing to decode.
    bool Holds(int64_t target) const
    {
        if (!mHaveCurrent || mCurrentPts > target)
            return false;
        return mHaveAhead ? mAheadPts > target : mVideo.Ended();
    }

    // Decoding on from the current picture reaches `target` without passing a key frame that a
    // seek could start from.
    bool CanDecodeForwardTo(int64_t target) const
    {
        if (!mHaveCurrent || target < mCurrentPts)
            return false;
        AVStream* stream = mVideo.Stream();
        const int entry = av_index_search_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
        if (entry < 0)
            return Sub(target, mCurrentPts) <= av_rescale_q(kMovieTimeScale, kMovieBase, mBase);
        const AVIndexEntry* key = avformat_index_get_entry(stream, entry);
        return key && key->timestamp <= mCurrentPts;
    }

    // Seeks to the key frame before `target` and decodes to it. Where pictures are stored out of
    // order, a container may seek by decoding time and land on a key frame shown after the
    // target; then it seeks again from further back, twice as far each time.
    void SeekAndDecodeTo(int64_t target)
    {
        int64_t back = av_rescale_q(kMovieTimeScale, kMovieBase, mBase);
        for (int64_t from = target;; from = Sub(from, back), back = Add(back, back)) {
            mVideo.Seek(from);
            mHaveCurrent = false;
            mHaveAhead = false;
            DecodeTo(target);
            if (!mHaveCurrent || mCurrentPts <= target || from <= mVideo.StartPts())
                return;
        }
    }

    void DecodeTo(int64_t target)
    {
        for (;;) {
            if (!mHaveAhead) {
                if (!mVideo.Next(mAhead.get()))
                    return;
                mHaveAhead = true;
                mAheadPts = PtsOf(mAhead.get(), mCurrentPts);
            }
            if (mHaveCurrent && mAheadPts > target)
                return;
            std::swap(mCurrent, mAhead);
            mCurrentPts = mAheadPts;
            mHaveCurrent = true;
            mHaveAhead = false;
            mConverted = false;
        }
    }

    bool Convert(MovieFrame& frame)
    {
        if (mConverted && frame.width == mWidth && frame.height == mHeight && !frame.pixels.empty())
            return true;
        const AVFrame* f = mCurrent.get();
        mScaler.reset(sws_getCachedContext(mScaler.release(), f->width, f->height,
                                           static_cast<AVPixelFormat>(f->format), mWidth, mHeight, AV_PIX_FMT_BGR0,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!mScaler)
            return false;
        // The scaler writes whole blocks of pixels and may run past a row's last pixel, and past the
        // last row: it scales into a picture of FFmpeg's own, whose rows and end are padded for
        // that, and the rows are copied out.
        if (!mScaled) {
            mScaled.reset(av_frame_alloc());
            if (!mScaled)
                return false;
            mScaled->format = AV_PIX_FMT_BGR0;
            mScaled->width = mWidth;
            mScaled->height = mHeight;
            if (av_frame_get_buffer(mScaled.get(), 0) < 0) {
                mScaled.reset();
                return false;
            }
        }
        // Rows the scaler leaves out stay black.
        std::memset(mScaled->data[0], 0, static_cast<size_t>(mScaled->linesize[0]) * mHeight);
        sws_scale(mScaler.get(), f->data, f->linesize, 0, f->height, mScaled->data, mScaled->linesize);
        frame.width = mWidth;
        frame.height = mHeight;
        frame.pixels.resize(static_cast<size_t>(mWidth) * mHeight);
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(frame.pixels.data() + static_cast<size_t>(y) * mWidth,
                        mScaled->data[0] + static_cast<size_t>(y) * mScaled->linesize[0],
                        static_cast<size_t>(mWidth) * 4);
        mConverted = true;
        return true;
    }

    std::string mPath;
    StreamDecoder mVideo;
    AVRational mBase{1, 1};
    int mWidth = 0;
    int mHeight = 0;
    int64_t mDuration = 0;
    int64_t mFrameLength = 20;
    FramePtr mCurrent;
    FramePtr mAhead;
    int64_t mCurrentPts = 0;
    int64_t mAheadPts = 0;
    bool mHaveCurrent = false;
    bool mHaveAhead = false;
    bool mConverted = false;
    ScalerPtr mScaler;
    FramePtr mScaled;  // the scaler's padded output, the movie's size
    bool mHasSound = false;
    // The sound is read by a reader of its own, made on first use.
    std::unique_ptr<StreamDecoder> mAudio;
};

bool FfmpegMovieSource::SoundOf(int64_t start, int64_t end, MovieSound& sound)
{
    sound.rate = kSoundRate;
    sound.samples.clear();
    if (!mHasSound || end <= start)
        return true;
    if (!mAudio) {
        auto audio = std::make_unique<StreamDecoder>();
        if (!audio->Open(mPath, AVMEDIA_TYPE_AUDIO))
            return false;
        mAudio = std::move(audio);
    }
    AVCodecContext* codec = mAudio->Codec();
    const AVRational base = mAudio->Stream()->time_base;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_S16, kSoundRate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0)
        return false;
    ResamplerPtr resampler(raw);
    if (swr_init(resampler.get()) < 0)
        return false;

    const int64_t startPts = Add(mAudio->StartPts(), av_rescale_q(start, kMovieBase, base));
    const int64_t endPts = Add(mAudio->StartPts(), av_rescale_q(end, kMovieBase, base));
    mAudio->Seek(startPts);
    FramePtr frame(av_frame_alloc());
    std::vector<int16_t> out;
    int64_t firstPts = AV_NOPTS_VALUE;
    while (mAudio->Next(frame.get())) {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE && pts >= endPts)
            break;
        if (firstPts == AV_NOPTS_VALUE)
            firstPts = pts == AV_NOPTS_VALUE ? startPts : pts;
        const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
        if (room <= 0)
            continue;
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(room));
        uint8_t* target[1] = {reinterpret_cast<uint8_t*>(out.data() + at)};
        const int made = swr_convert(resampler.get(), target, room, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        out.resize(at + static_cast<size_t>(std::max(made, 0)));
    }
    if (firstPts == AV_NOPTS_VALUE)
        return true;
    // Cut the decoded run to the stretch asked for.
    const int64_t skip = std::max<int64_t>(av_rescale_q(Sub(startPts, firstPts), base, AVRational{1, kSoundRate}), 0);
    const int64_t wanted = av_rescale(end - start, kSoundRate, kMovieTimeScale);
    if (skip >= static_cast<int64_t>(out.size()))
        return true;
    const int64_t take = std::min<int64_t>(wanted, static_cast<int64_t>(out.size()) - skip);
    sound.samples.assign(out.begin() + skip, out.begin() + skip + take);
    return true;
}

}  // namespace

std::unique_ptr<MovieSource> FfmpegMovieEngine::Open(const std::string& path)
{
    // The program keeps no log: a file that is no movie is reported by the result, not on stderr.
    [[maybe_unused]] static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    auto source = std::make_unique<FfmpegMovieSource>(path);
    if (!source->Open())
        return nullptr;
    return source;
}

}  // namespace platform::video
