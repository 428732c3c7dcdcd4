#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every FFmpeg function the movie decoder calls, with the library it comes from.
#define PHONICS_MOVIE_CODEC_FUNCTIONS(X)      \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_dict_free)                   \
    X(avutil, av_dict_set)                    \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_copy_props)            \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_get_buffer)            \
    X(avutil, av_frame_move_ref)              \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_free)                        \
    X(avutil, av_freep)                       \
    X(avutil, av_log_format_line2)            \
    X(avutil, av_log_set_callback)            \
    X(avutil, av_malloc)                      \
    X(avutil, av_rescale_q)                   \
    X(avutil, av_strerror)                    \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_guess_frame_rate)          \
    X(avformat, av_read_frame)                \
    X(avformat, av_seek_frame)                \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_open_input)          \
    X(avformat, avio_alloc_context)           \
    X(avformat, avio_context_free)            \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_convert)                \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_init)                   \
    X(swscale, sws_freeContext)               \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)

// FFmpeg's libraries, opened while the program runs instead of linked to it. Linked, they and their
// hundred-odd dependencies were loaded and relocated before main() on every start of the launcher (about 50
// ms here, all of it before the first frame), though only a video needs them. preload() opens them on a
// thread of their own while the launcher starts; the decoder's thread takes them with get(), which waits for
// that thread if it has not finished.
class MovieCodecs {
public:
    // Starts opening the libraries on a thread of its own; later calls do nothing.
    static void preload();
    // The libraries' functions, opening them first if nothing did; null when a library or one of its
    // functions is missing (logged once; failure() says which).
    static const MovieCodecs* get();
    static std::string failure();

#define PHONICS_MOVIE_CODEC_POINTER(library, name) decltype(&::name) name = nullptr;
    PHONICS_MOVIE_CODEC_FUNCTIONS(PHONICS_MOVIE_CODEC_POINTER)
#undef PHONICS_MOVIE_CODEC_POINTER
};
