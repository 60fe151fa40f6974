/*
 * Encodes a numbered test movie from a description. WriteTestMovie checks the description, then a
 * Writer opens the encoders, adds their streams and writes the header, and its Run encodes the
 * frames one by one. Pictures and sound both go through Encode, which shares one packet and feeds
 * the one container. The order is fixed: streams before the header, both encoders drained before
 * the trailer.
 */
#include "platform/video/testing/TestMovieWriter.h"

#include "platform/video/testing/FrameNumber.h"

#include "platform/video/ffmpeg/FfmpegOwners.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <memory>

namespace platform::video::testing {
namespace {

constexpr int kSoundRate = 22050;

// FFmpeg calls report failure as a negative number, so zero and positive results pass. The number
// goes into the message for lookup.
void Check(int result, const char* what)
{
    if (result < 0)
        throw TestMovieError(std::string("test movie: ") + what + " failed (" + std::to_string(result) + ")");
}

class Writer {
public:
    // If a step throws, the members already built still free the container and encoders, but a
    // file already created stays on disk.
    Writer(const std::string& path, const TestMovieDescription& description) : mDescription(description)
    {
        AVFormatContext* raw = nullptr;
        Check(avformat_alloc_output_context2(&raw, nullptr, "mov", path.c_str()), "making the container");
        mOut.reset(raw);
        mPacket.reset(av_packet_alloc());
        OpenVideo();
        if (description.sound)
            OpenSound();
        Check(avio_open(&mOut->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the file");
        // The muxer may replace the streams' time bases here, which is why Encode rescales each
        // packet.
        Check(avformat_write_header(mOut.get(), nullptr), "writing the header");
    }

    void Run()
    {
        for (int n = 0; n < mDescription.frames; ++n) {
            WritePicture(n);
            if (mDescription.sound)
                WriteSound(n);
        }
        // Encoders can hold back pictures, as they do with B-frames; without draining, the last
        // ones would be missing from the file.
        Drain(mVideo.get(), mVideoStream);
        if (mDescription.sound)
            Drain(mSound.get(), mSoundStream);
        Check(av_write_trailer(mOut.get()), "writing the trailer");
    }

private:
    void OpenVideo()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec)
            throw TestMovieError("test movie: no MPEG-4 encoder");
        mVideo.reset(avcodec_alloc_context3(codec));
        mVideo->width = mDescription.width;
        mVideo->height = mDescription.height;
        mVideo->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one picture, so the frame number serves directly as the timestamp.
        mVideo->time_base = AVRational{1, mDescription.rate};
        mVideo->framerate = AVRational{mDescription.rate, 1};
        mVideo->gop_size = mDescription.keyInterval;
        mVideo->max_b_frames = mDescription.bFrames;
        // A low quantiser range keeps the coding loss small, so the cells stay close to pure black
        // and white.
        mVideo->qmin = 2;
        mVideo->qmax = 4;
        mVideo->bit_rate = 4000000;
        // Such a container keeps the codec headers in its own header, not in the packets. The flag
        // must be set before the encoder is opened.
        if (mOut->oformat->flags & AVFMT_GLOBALHEADER)
            mVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(mVideo.get(), codec, nullptr), "opening the picture encoder");
        mVideoStream = avformat_new_stream(mOut.get(), nullptr);
        mVideoStream->time_base = mVideo->time_base;
        mVideoStream->avg_frame_rate = mVideo->framerate;
        // Copied only after opening, because opening fills in the encoder's header data.
        Check(avcodec_parameters_from_context(mVideoStream->codecpar, mVideo.get()), "describing the pictures");
        mPicture.reset(av_frame_alloc());
        mPicture->format = AV_PIX_FMT_YUV420P;
        mPicture->width = mDescription.width;
        mPicture->height = mDescription.height;
        Check(av_frame_get_buffer(mPicture.get(), 0), "allocating a picture");
    }

    void OpenSound()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!codec)
            throw TestMovieError("test movie: no PCM encoder");
        mSound.reset(avcodec_alloc_context3(codec));
        mSound->sample_fmt = AV_SAMPLE_FMT_S16;
        mSound->sample_rate = kSoundRate;
        mSound->ch_layout = AV_CHANNEL_LAYOUT_MONO;
        mSound->time_base = AVRational{1, kSoundRate};
        Check(avcodec_open2(mSound.get(), codec, nullptr), "opening the sound encoder");
        mSoundStream = avformat_new_stream(mOut.get(), nullptr);
        mSoundStream->time_base = mSound->time_base;
        Check(avcodec_parameters_from_context(mSoundStream->codecpar, mSound.get()), "describing the sound");
    }

    void WritePicture(int n)
    {
        // The encoder may still hold a reference to the last picture; this gives the frame a fresh
        // buffer in that case, so the earlier picture isn't overwritten.
        Check(av_frame_make_writable(mPicture.get()), "reusing a picture");
        MovieFrame pattern;
        pattern.width = mDescription.width;
        pattern.height = mDescription.height;
        DrawFrameNumber(n, pattern);
        // Grey levels only: luma from the pattern, neutral chroma.
        for (int y = 0; y < mDescription.height; ++y)
            for (int x = 0; x < mDescription.width; ++x) {
                // The pattern is grey, so its low byte stands for the whole pixel. Luma is
                // squeezed into the video range: 0 becomes 16, 128 becomes 125 and 255 becomes
                // 235.
                const int level = static_cast<int>(pattern.Pixel(x, y) & 0xFF);
                mPicture->data[0][y * mPicture->linesize[0] + x] = static_cast<uint8_t>(16 + level * 219 / 255);
            }
        // The two chroma planes have half the size each way, rounded up for odd sizes.
        for (int plane = 1; plane <= 2; ++plane)
            for (int y = 0; y < (mDescription.height + 1) / 2; ++y)
                for (int x = 0; x < (mDescription.width + 1) / 2; ++x)
                    mPicture->data[plane][y * mPicture->linesize[plane] + x] = 128;
        mPicture->pts = n;
        Encode(mVideo.get(), mVideoStream, mPicture.get());
    }

    void WriteSound(int n)
    {
        // The samples that fall within frame n.
        const int64_t first = static_cast<int64_t>(n) * kSoundRate / mDescription.rate;
        // Both ends use the same rounding, so frames meet without gap or overlap. At 30 pictures a
        // second each gets 735 samples; at 24, frame 0 gets 918 and frame 1 gets 919.
        const int64_t last = static_cast<int64_t>(n + 1) * kSoundRate / mDescription.rate;
        ffmpeg::FramePtr frame(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = kSoundRate;
        frame->ch_layout = AV_CHANNEL_LAYOUT_MONO;
        frame->nb_samples = static_cast<int>(last - first);
        Check(av_frame_get_buffer(frame.get(), 0), "allocating sound");
        auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i)
            samples[i] = FrameSoundLevel(n);
        // Sound timestamps count samples, matching the encoder's time base.
        frame->pts = first;
        Encode(mSound.get(), mSoundStream, frame.get());
    }

    // Sends one frame, then takes packets until the encoder wants more input or has ended. One
    // frame may yield no packet or several.
    void Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame)
    {
        Check(avcodec_send_frame(codec, frame), "encoding");
        for (;;) {
            const int got = avcodec_receive_packet(codec, mPacket.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            Check(got, "taking a packet");
            // Picture 3 at 1/30 becomes 60 in a stream that counts in 1/600.
            av_packet_rescale_ts(mPacket.get(), codec->time_base, stream->time_base);
            mPacket->stream_index = stream->index;
            // The call takes over the packet's data and leaves it blank, so the same packet can be
            // filled again.
            Check(av_interleaved_write_frame(mOut.get(), mPacket.get()), "writing a packet");
        }
    }

    // A null frame tells the encoder that the input has ended; it takes no further frames
    // afterwards.
    void Drain(AVCodecContext* codec, AVStream* stream) { Encode(codec, stream, nullptr); }

    TestMovieDescription mDescription;
    ffmpeg::OutputPtr mOut;
    ffmpeg::CodecPtr mVideo;
    ffmpeg::CodecPtr mSound;
    ffmpeg::FramePtr mPicture;
    ffmpeg::PacketPtr mPacket;
    // Both streams belong to mOut and are not freed separately.
    AVStream* mVideoStream = nullptr;
    AVStream* mSoundStream = nullptr;
};

}  // namespace

void WriteTestMovie(const std::string& path, const TestMovieDescription& description)
{
    if (description.width < 160 || description.height < 64 || description.frames <= 0 || description.rate <= 0 ||
        description.keyInterval <= 0 || description.bFrames < 0)
        throw TestMovieError("test movie: size, frames, rate or key interval out of range");
    Writer writer(path, description);
    writer.Run();
}

}  // namespace platform::video::testing
