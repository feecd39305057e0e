#pragma once

#include "model/Artwork.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <type_traits>

namespace tagmoor {

// An item of a connected camera; defined and owned by the camera browser.
class CameraDeviceItem;

// How an image browser should draw an item (see IKImageItem::imageRepresentationType).
enum class ImageRepresentationType {
    Path,          // a picture file, drawn from the file itself
    MoviePath,     // a movie file, drawn from a frame of the movie
    QuickLookPath, // any other file, drawn from a preview of the file
};
inline constexpr ImageRepresentationType IKImageBrowserPathRepresentationType = ImageRepresentationType::Path;
inline constexpr ImageRepresentationType IKImageBrowserQTMoviePathRepresentationType = ImageRepresentationType::MoviePath;
inline constexpr ImageRepresentationType IKImageBrowserQuickLookPathRepresentationType =
    ImageRepresentationType::QuickLookPath;

// The record's fields in declared order: X(type, getter, setter).
// Texts are absent (null QString) until set; an empty text is a set value.
// Dates are absent as an invalid QDateTime, the image as a null Artwork.
#define TAGMOOR_IKIMAGEITEM_FIELDS(X)                                                                   \
    X(Artwork, fileImage, setFileImage)                  /* artwork, or a camera item's thumbnail */ \
    X(QString, filePath, setFilePath)                    /* absolute path */                         \
    X(QString, fileType, setFileType)                    /* "Image", "Movie", "Audio" or a kind text */ \
    X(QString, fileName, setFileName)                    /* last path component */                   \
    X(QString, fileSize, setFileSize)                    /* size_to_unit text */                     \
    X(QString, shootDateStr, setShootDateStr)            /* capture date as found */                 \
    X(QDateTime, shootDate, setShootDate)                /* shootDateStr parsed */                   \
    X(QDateTime, fileCreateDate, setFileCreateDate)                                                  \
    X(QDateTime, fileModifyDate, setFileModifyDate)                                                  \
    X(QString, fileCreateDateStr, setFileCreateDateStr)  /* "yyyy:MM:dd HH:mm:ss" */                 \
    X(QString, fileReleasedYear, setFileReleasedYear)                                                \
    X(QString, fileAblumName, setFileAblumName)          /* album name */                            \
    X(double, fileduration, setFileduration)             /* seconds */                               \
    X(QString, fileduratStr, setFileduratStr)            /* getMediaDuration text */                 \
    X(int, filePixWidth, setFilePixWidth)                                                            \
    X(int, filepixHeigh, setFilepixHeigh)                                                            \
    X(QString, fileArist, setFileArist)                  /* artist */                                \
    X(QString, fileCopyright, setFileCopyright)                                                      \
    X(QString, fileTitle, setFileTitle)                                                              \
    X(QString, fileMake, setFileMake)                                                                \
    X(QString, fileModel, setFileModel)                                                              \
    X(QString, fileSoftware, setFileSoftware)                                                        \
    X(QString, fileKeyWords, setFileKeyWords)                                                        \
    X(QString, filePublisher, setFilePublisher)                                                      \
    X(QString, fileDescription, setFileDescription)                                                  \
    X(QString, fileBitRate, setFileBitRate)              /* "%@ bps" */                              \
    X(QString, fileSampleRate, setFileSampleRate)        /* "%@ Hz" or a track text */               \
    X(QString, fileChannels, setFileChannels)            /* channel count as decimal text */         \
    X(QString, fileVideoEncodeFormat, setFileVideoEncodeFormat)                                      \
    X(QString, fileAudioEncodeFormat, setFileAudioEncodeFormat)                                      \
    X(QString, fileVideoDataRate, setFileVideoDataRate)  /* "%.2f Mbit/s" */                         \
    X(QString, latitudeFormat, setLatitudeFormat)        /* sign "+" or "-"; absent: no location */  \
    X(QString, longtitudeFormat, setLongtitudeFormat)                                                \
    X(QString, AtitudeFormat, setAtitudeFormat)                                                      \
    X(double, filelatitude, setFilelatitude)             /* magnitude, decimal degrees */            \
    X(double, filelongtitude, setFilelongtitude)                                                     \
    X(double, fileAtitude, setFileAtitude)               /* magnitude, metres */                     \
    X(CameraDeviceItem*, cameraItem, setCameraItem)      /* not owned */                             \
    X(QString, fileComments, setFileComments)                                                        \
    X(QString, fileSubTitle, setFileSubTitle)                                                        \
    X(QString, fileBand, setFileBand)                                                                \
    X(QString, fileComposer, setFileComposer)                                                        \
    X(QString, fileLyricist, setFileLyricist)                                                        \
    X(QString, fileGenre, setFileGenre)                                                              \
    X(QString, fileDisc, setFileDisc)                    /* "1/2" */                                 \
    X(QString, fileLyrics, setFileLyrics)                /* the words (ID3 USLT, iTunes lyrics) */  \
    X(QString, fileAlbumArist, setFileAlbumArist)        /* audio: the track number text */          \
    X(QString, fileDirector, setFileDirector)                                                        \
    X(QString, fileActor, setFileActor)                                                              \
    X(QString, fileproducer, setFileproducer)                                                        \
    X(QString, videoResolutionStr, setVideoResolutionStr)                                            \
    X(QString, videocodeIDStr, setVideocodeIDStr)                                                    \
    X(QString, videoBitDepStr, setVideoBitDepStr)        /* holds the rotation, "%d°" */             \
    X(QString, videoCodeFPSStr, setVideoCodeFPSStr)                                                  \
    X(QString, videoDataRateStr, setVideoDataRateStr)                                                \
    X(QString, videoAspectStr, setVideoAspectStr)                                                    \
    X(QString, videoCurScaleStr, setVideoCurScaleStr)                                                \
    X(QString, videoColorPrimStr, setVideoColorPrimStr)                                              \
    X(QString, videoTransfStr, setVideoTransfStr)                                                    \
    X(QString, videoYCbCrStr, setVideoYCbCrStr)                                                      \
    X(QString, videoCodePointStr, setVideoCodePointStr)  /* bits per pixel and frame */              \
    X(QString, videoDurationStr, setVideoDurationStr)                                                \
    X(QString, audioCodecIDStr, setAudioCodecIDStr)                                                  \
    X(QString, audioDurationStr, setAudioDurationStr)                                                \
    X(QString, audioDataRateStr, setAudioDataRateStr)                                                \
    X(QString, audioFrameRateStr, setAudioFrameRateStr)                                              \
    X(QString, audioTrackIDStr, setAudioTrackIDStr)      /* "Lossy" or "Lossless" */

// The record of one imported file or camera item: a plain value holder.
// Several lists share one record, so records live in IKImageItemPtr.
class IKImageItem {
    // Scalars and pointers by value, everything else by const reference.
    template <class T>
    using Arg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

public:
    // Every text, date, image and reference absent, every number 0, fileType "Image".
    IKImageItem();

#define TAGMOOR_IKIMAGEITEM_ACCESSORS(Type, name, setter)         \
    Arg<Type> name() const { return m_##name; }                 \
    void setter(Arg<Type> value) { m_##name = value; }
    TAGMOOR_IKIMAGEITEM_FIELDS(TAGMOOR_IKIMAGEITEM_ACCESSORS)
#undef TAGMOOR_IKIMAGEITEM_ACCESSORS

    // Image-browser answers.
    // Path for fileType "Image", MoviePath for "Movie", QuickLookPath for any other text.
    ImageRepresentationType imageRepresentationType() const;
    // The file to draw: filePath.
    const QString& imageRepresentation() const { return m_filePath; }
    // The item's identity in the browser: filePath (same path, same identity).
    const QString& imageUID() const { return m_filePath; }
    // The tile's caption: fileName.
    const QString& imageTitle() const { return m_fileName; }

private:
#define TAGMOOR_IKIMAGEITEM_MEMBER(Type, name, setter) Type m_##name{};
    TAGMOOR_IKIMAGEITEM_FIELDS(TAGMOOR_IKIMAGEITEM_MEMBER)
#undef TAGMOOR_IKIMAGEITEM_MEMBER
};

using IKImageItemPtr = std::shared_ptr<IKImageItem>;

// A fresh record held for sharing between lists.
inline IKImageItemPtr makeImageItem() { return std::make_shared<IKImageItem>(); }

} // namespace tagmoor
