#pragma once
// What the video detail pane shows for a record: information and technical
// lines, editable field texts, artwork, coordinates, the map, the file to play,
// and the old-value strings captured when it was filled.

#include <QImage>
#include <QPointF>
#include <QString>

namespace tagmoor::library {

struct MapState {
    bool visible = false;
    double latitude = 0, longitude = 0;  // centre and the one pin
    double latitudeSpan = 0.1255, longitudeSpan = 0.234;
    int pinCount = 0;
};

struct VideoPaneState {
    // A pane never filled: its fields and old-value strings hold the empty text,
    // not an absent one (see AudioPaneState).
    VideoPaneState()
    {
        for (QString *text : {&deviceMake, &deviceModel, &deviceSoftware, &title, &album, &artist, &director,
                              &performer, &producer, &createdDate, &shootDate, &publisher, &copyright, &keywords,
                              &description, &oldMovieDeviceMake, &oldMovieDeviceModel, &oldMovieDeviceSoftware,
                              &oldMovieTitle, &oldMovieAlbumArtist, &oldMovieArtist, &oldMovieMake, &oldMovieModel,
                              &oldMovieProducer, &oldMovieCreatedDate, &oldMovieShootDate, &oldMoviePublisher,
                              &oldMovieCopyright, &oldMovieKeywords, &oldMovieDescription})
            *text = QString(QLatin1String(""));
    }

    // Information lines.
    QString recordDateLine, pixelSizeLine, fileSizeLine, pathLine, resolutionLine, dataRateLine,
        videoFormatLine, audioFormatLine, createdDateLine;
    // Technical lines.
    QString codecIdLine, bitDepthLine /* the rotation */, frameRateLine, trackDataRateLine,
        aspectLine, scaleLine, transferLine, primariesLine, yCbCrLine, chromaLine, durationLine,
        audioDataRateLine, sampleRateLine, audioCodecLine, audioDurationLine, audioFrameRateLine,
        channelsLine, compressionLine;

    // Editable fields.
    QString deviceMake, deviceModel, deviceSoftware, title, album, artist, director, performer,
        producer, createdDate, shootDate, publisher, copyright, keywords, description;
    QString longitude, latitude, altitude;  // signed, "%lf"; empty when 0

    QImage artwork;
    QString artworkPlaceholder;  // "videoartwork" when there is no artwork
    bool artworkReplaced = false; // a picture was dropped on the well since the pane was filled
    QString playerPath;
    MapState map;

    // Old-value strings; album, director and performer pair with names of other
    // fields (oldMovieAlbumArtist, oldMovieMake, oldMovieModel), as the save compares them.
    QString oldMovieDeviceMake, oldMovieDeviceModel, oldMovieDeviceSoftware, oldMovieTitle,
        oldMovieAlbumArtist, oldMovieArtist, oldMovieMake, oldMovieModel, oldMovieProducer,
        oldMovieCreatedDate, oldMovieShootDate, oldMoviePublisher, oldMovieCopyright,
        oldMovieKeywords, oldMovieDescription;
};

// Copies the information and technical lines (nothing the user edits).
inline void copyPaneLines(const VideoPaneState &from, VideoPaneState &to)
{
    for (QString VideoPaneState::*line : {
             &VideoPaneState::recordDateLine, &VideoPaneState::pixelSizeLine, &VideoPaneState::fileSizeLine,
             &VideoPaneState::pathLine, &VideoPaneState::resolutionLine, &VideoPaneState::dataRateLine,
             &VideoPaneState::videoFormatLine, &VideoPaneState::audioFormatLine,
             &VideoPaneState::createdDateLine, &VideoPaneState::codecIdLine, &VideoPaneState::bitDepthLine,
             &VideoPaneState::frameRateLine, &VideoPaneState::trackDataRateLine, &VideoPaneState::aspectLine,
             &VideoPaneState::scaleLine, &VideoPaneState::transferLine, &VideoPaneState::primariesLine,
             &VideoPaneState::yCbCrLine, &VideoPaneState::chromaLine, &VideoPaneState::durationLine,
             &VideoPaneState::audioDataRateLine, &VideoPaneState::sampleRateLine,
             &VideoPaneState::audioCodecLine, &VideoPaneState::audioDurationLine,
             &VideoPaneState::audioFrameRateLine, &VideoPaneState::channelsLine, &VideoPaneState::compressionLine
         })
        to.*line = from.*line;
}

// Copies the captured old-value strings into the controller's edit state.
template <class EditState>
void copyVideoOldValues(const VideoPaneState &pane, EditState &edit)
{
    edit.oldMovieDeviceMake = pane.oldMovieDeviceMake;
    edit.oldMovieDeviceModel = pane.oldMovieDeviceModel;
    edit.oldMovieDeviceSoftware = pane.oldMovieDeviceSoftware;
    edit.oldMovieTitle = pane.oldMovieTitle;
    edit.oldMovieAlbumArtist = pane.oldMovieAlbumArtist;
    edit.oldMovieArtist = pane.oldMovieArtist;
    edit.oldMovieMake = pane.oldMovieMake;
    edit.oldMovieModel = pane.oldMovieModel;
    edit.oldMovieProducer = pane.oldMovieProducer;
    edit.oldMovieCreatedDate = pane.oldMovieCreatedDate;
    edit.oldMovieShootDate = pane.oldMovieShootDate;
    edit.oldMoviePublisher = pane.oldMoviePublisher;
    edit.oldMovieCopyright = pane.oldMovieCopyright;
    edit.oldMovieKeywords = pane.oldMovieKeywords;
    edit.oldMovieDescription = pane.oldMovieDescription;
}

} // namespace tagmoor::library
