/*
 * Turns a record into the texts of the audio and video detail panes, chooses the pane and lets a
 * pane's player supply a missing duration. The two Show functions read the record without changing
 * it: each starts from a fresh state, fills the lines, and stores an old copy beside the editable
 * texts as the baseline for edits. A null text becomes a bare label or an empty string on the way.
 * PanePlayer::attach is the one step that writes to the record, so a duration line filled before
 * it is stale when it returns true.
 */
#include "library/PaneFill.h"

#include "library/FileFacts.h"
#include "model/DateText.h"
#include "model/FileTypes.h"
#include "platform/media/MediaAsset.h"

namespace tagmoor::library {

namespace {

// A null value leaves the label alone, while a value that is merely empty still gets the
// separating blank.
QString line(const char *label, const QString &value)
{
    const QString text = QLatin1String(label);
    return value.isNull() ? text : text + QLatin1Char(' ') + value;
}

// Null is turned into an empty text that is not null, so isNull no longer tells that the record
// lacked the value.
QString orEmpty(const QString &value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

QString leadingBlank(const QString &value)
{
    return value.isNull() ? QString(QLatin1String("")) : QLatin1Char(' ') + value;
}

// The label has two spellings: labelWithBlanks carries its padding for use before a value, and
// bare stands alone when the value is null. Changing the wording means changing both.
QString labelled(const QString &labelWithBlanks, const QString &value, const char *bare)
{
    return value.isNull() ? QString(QLatin1String(bare)) : labelWithBlanks + value;
}

// The record keeps a magnitude and its sign apart. 33.8688 with sign - gives -33.868800, since %lf
// prints six decimals; a sign other than - counts as positive. Zero gives an empty text, so the
// pane shows an unset coordinate and a true zero alike.
QString signedCoordinate(double magnitude, const QString &sign)
{
    if (magnitude == 0)
        return QString(QLatin1String(""));
    const double value = sign == u"-" ? -magnitude : magnitude;
    return QString::asprintf("%lf", value);
}

double signedValue(double magnitude, const QString &sign)
{
    return sign == u"-" ? -magnitude : magnitude;
}

} // namespace

QString durationLine(const IKImageItem &record)
{
    return line("Duration:", record.fileduratStr());
}

AudioPaneState ShowAudioViewWithItem(const IKImageItem &r)
{
    AudioPaneState p;
    p.fileNameLine = line("File Name:", r.fileName());
    p.modifiedDateLine = line("Modified Date:", r.fileModifyDate().isValid() ? formatDateText(r.fileModifyDate())
                                                                             : QString());
    p.fileSizeLine = line("File Size:", r.fileSize());
    p.locationLine = line("Location:", r.filePath());
    p.kindLine = line("Kind:", r.fileType());
    p.channelsLine = line("Channels:", r.fileChannels());
    p.durationLine = durationLine(r);
    p.bitrateLine = line("Bitrate:", r.fileBitRate());
    p.sampleRateLine = line("Sample Rate:", r.fileSampleRate());

    p.title = orEmpty(r.fileTitle());
    // This baseline is taken from the pane text, so null is already empty in it. oldCommentStr and
    // oldComposerStr below copy the record directly and may be null; QString's == treats null and
    // empty as equal, but isNull does not.
    p.oldTitleStr = p.title;
    p.subtitle = orEmpty(r.fileSubTitle());
    p.oldSubtitleStr = p.subtitle;
    p.album = orEmpty(r.fileAblumName());
    p.oldAlbumStr = p.album;
    p.artist = orEmpty(r.fileArist());
    p.oldArtistStr = p.artist;
    p.albumArtist = orEmpty(r.fileAlbumArist());
    p.oldAlbumArtistStr = p.albumArtist;
    p.copyright = orEmpty(r.fileCopyright());
    p.oldCopyrightStr = p.copyright;
    p.releaseYear = orEmpty(r.fileReleasedYear());
    p.oldReleaseYearStr = p.releaseYear;
    p.comments = orEmpty(r.fileComments());
    p.oldCommentStr = r.fileComments();
    p.composer = orEmpty(r.fileComposer());
    p.oldComposerStr = r.fileComposer();

    if (r.fileImage().isNull())
        p.artworkPlaceholder = QStringLiteral("artworkimage");
    else
        p.artwork = r.fileImage();

    // The date decides the branch but the text comes from fileCreateDateStr, so the two have to be
    // set together on the record.
    if (r.fileCreateDate().isValid()) {
        p.createdDateLine = QStringLiteral("Created Date: ") + orEmpty(r.fileCreateDateStr());
        p.createdDate = orEmpty(r.fileCreateDateStr());
    } else {
        p.createdDateLine = QStringLiteral("Created Date:");
        p.createdDate = QStringLiteral("Created Date:");
    }
    p.oldCreateDateStr = p.createdDate;

    p.recordDate = orEmpty(r.shootDateStr());
    p.oldRecordDateStr = p.recordDate;
    p.publisher = orEmpty(r.filePublisher());
    p.oldPublisherStr = p.publisher;
    p.band = orEmpty(r.fileBand());
    p.oldBandStr = p.band;
    p.lyricist = orEmpty(r.fileLyricist());
    p.oldLyricStr = p.lyricist;
    p.genre = orEmpty(r.fileGenre());
    p.oldGenreStr = p.genre;
    p.disc = orEmpty(r.fileDisc());
    p.oldDiscStr = p.disc;
    p.lyrics = orEmpty(r.fileLyrics());
    p.oldLyricsStr = p.lyrics;

    p.playerPath = r.filePath();
    return p;
}

VideoPaneState ShowVideoViewWithItem(const IKImageItem &r)
{
    VideoPaneState p;
    p.recordDateLine = labelled(QStringLiteral("Record Date:         "), r.shootDateStr(), "Record Date:   ");
    p.pixelSizeLine = r.filePixWidth() > 0 ? QString::asprintf("%d x %d", r.filePixWidth(), r.filepixHeigh())
                                           : QString(QLatin1String(""));
    p.fileSizeLine = orEmpty(r.fileSize());
    p.pathLine = orEmpty(r.filePath());
    p.resolutionLine = labelled(QStringLiteral("Resolution:           "), r.videoResolutionStr(), "Resolution:");
    p.dataRateLine = leadingBlank(r.fileVideoDataRate());
    p.videoFormatLine = labelled(QStringLiteral("Video Format:        "), r.fileVideoEncodeFormat(), "Video Format:");
    p.audioFormatLine = orEmpty(r.fileAudioEncodeFormat());

    p.codecIdLine = orEmpty(r.videocodeIDStr());
    // Some record names differ from the keys their values are published under: in RecordJson.cpp
    // videoBitDepStr is rotation, videoCodePointStr is bitsPerPixel and audioTrackIDStr is
    // audioCompression.
    p.bitDepthLine = orEmpty(r.videoBitDepStr());
    p.frameRateLine = orEmpty(r.videoCodeFPSStr());
    p.trackDataRateLine = orEmpty(r.videoDataRateStr());
    p.aspectLine = orEmpty(r.videoAspectStr());
    p.scaleLine = orEmpty(r.videoCurScaleStr());
    p.transferLine = orEmpty(r.videoTransfStr());
    p.primariesLine = orEmpty(r.videoColorPrimStr());
    p.yCbCrLine = orEmpty(r.videoYCbCrStr());
    p.chromaLine = orEmpty(r.videoCodePointStr());
    p.durationLine = orEmpty(r.videoDurationStr());
    p.audioDataRateLine = orEmpty(r.audioDataRateStr());
    p.sampleRateLine = orEmpty(r.fileSampleRate());
    p.audioCodecLine = leadingBlank(r.audioCodecIDStr());
    p.audioDurationLine = leadingBlank(r.audioDurationStr());
    p.audioFrameRateLine = leadingBlank(r.audioFrameRateStr());
    p.channelsLine = leadingBlank(r.fileChannels());
    p.compressionLine = leadingBlank(r.audioTrackIDStr());

    p.deviceMake = orEmpty(r.fileMake());
    p.oldMovieDeviceMake = p.deviceMake;
    p.deviceModel = orEmpty(r.fileModel());
    p.oldMovieDeviceModel = p.deviceModel;
    p.deviceSoftware = orEmpty(r.fileSoftware());
    p.oldMovieDeviceSoftware = p.deviceSoftware;
    p.title = orEmpty(r.fileTitle());
    p.oldMovieTitle = p.title;
    p.album = orEmpty(r.fileAblumName());
    // Baselines do not all share the name of their text: oldMovieAlbumArtist belongs to album,
    // oldMovieMake to director and oldMovieModel to performer, while the device make and model use
    // the oldMovieDevice names.
    p.oldMovieAlbumArtist = p.album;
    p.artist = orEmpty(r.fileArist());
    p.oldMovieArtist = p.artist;
    p.director = orEmpty(r.fileDirector());
    p.oldMovieMake = p.director;
    p.performer = orEmpty(r.fileActor());
    p.oldMovieModel = p.performer;
    p.producer = orEmpty(r.fileproducer());
    p.oldMovieProducer = p.producer;

    if (r.fileImage().isNull())
        p.artworkPlaceholder = QStringLiteral("videoartwork");
    else
        p.artwork = r.fileImage();

    const bool hasCreated = r.fileCreateDate().isValid();
    p.createdDate = hasCreated ? orEmpty(r.fileCreateDateStr()) : QString(QLatin1String(""));
    p.createdDateLine = hasCreated ? QStringLiteral("Created Date:        ") + orEmpty(r.fileCreateDateStr())
                                   : QStringLiteral("Created Date:");
    p.oldMovieCreatedDate = p.createdDate;

    p.shootDate = orEmpty(r.shootDateStr());
    p.oldMovieShootDate = p.shootDate;
    p.publisher = orEmpty(r.filePublisher());
    p.oldMoviePublisher = p.publisher;
    p.copyright = orEmpty(r.fileCopyright());
    p.oldMovieCopyright = p.copyright;
    p.keywords = orEmpty(r.fileKeyWords());
    p.oldMovieKeywords = p.keywords;
    p.description = orEmpty(r.fileDescription());
    p.oldMovieDescription = p.description;

    p.longitude = signedCoordinate(r.filelongtitude(), r.longtitudeFormat());
    p.latitude = signedCoordinate(r.filelatitude(), r.latitudeFormat());
    p.altitude = signedCoordinate(r.fileAtitude(), r.AtitudeFormat());

    p.playerPath = r.filePath();

    // The longitude alone decides whether the map shows. A latitude of 0 still places a pin, and
    // signedValue passes it on as a number where signedCoordinate would give an empty text.
    if (r.filelongtitude() != 0) {
        p.map.visible = true;
        p.map.latitude = signedValue(r.filelatitude(), r.latitudeFormat());
        p.map.longitude = signedValue(r.filelongtitude(), r.longtitudeFormat());
        p.map.pinCount = 1;
    }
    return p;
}

PaneKind paneForRecord(const IKImageItem &record)
{
    switch (mediaKindOfPath(record.filePath())) {
    case MediaKind::Audio: return PaneKind::Audio;
    case MediaKind::Video: return PaneKind::Video;
    case MediaKind::Other: break;
    }
    return PaneKind::None;
}

PanePlayer::PanePlayer(DurationSource durationOf)
    : m_durationOf(std::move(durationOf))
{
}

bool PanePlayer::attach(IKImageItem &record)
{
    bool filled = false;
    // m_hasPlayer is still false for the first record, so no duration is asked for then.
    // m_durationOf is tested before the call because calling an empty std::function throws. A
    // record whose text is empty but not null counts as having one.
    if (m_hasPlayer && record.fileduratStr().isNull() && m_durationOf) {
        if (const auto seconds = m_durationOf(record.filePath())) {
            setDuration(record, float(*seconds));
            filled = true;
        }
    }
    // Set only after the test above; set earlier, the first record would be filled as well.
    m_hasPlayer = true;
    m_path = record.filePath();
    return filled;
}

std::optional<double> assetDurationSeconds(const QString &path)
{
    const media::MediaTime duration = media::MediaAsset::open(path)->duration();
    // An invalid time becomes nullopt, so attach leaves the record's duration untouched instead of
    // writing a zero.
    if (!duration.isValid())
        return std::nullopt;
    return duration.seconds();
}

} // namespace tagmoor::library
